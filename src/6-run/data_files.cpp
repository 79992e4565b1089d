#include "6-run/data_files.h"

#include <algorithm>
#include <cstring>

#include "1-num/number_text.h"

namespace particulas {

void append(char (&buffer)[kLineBuffer], const char* text) {
    const std::size_t used = std::strlen(buffer);
    const std::size_t room = kLineBuffer - 1 - used;
    const std::size_t length = std::min(room, std::strlen(text));
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

void report_failure(DataFiles& files, const TextFile& file, bool& reported, const char* outcome) {
    if (!file.failed() || reported) return;
    reported = true;
    files.failed = true;
    if (files.messages != nullptr) {
        if (files.before_message) files.before_message();
        const bool relative = file.name().empty() || file.name()[0] != '/';
        std::fprintf(files.messages, "particulas: cannot write %s%s: %s; %s\n", relative ? files.folder.c_str() : "",
                     file.name().c_str(), file.reason().c_str(), outcome);
        std::fflush(files.messages);
    }
}

bool is_data_file_name(std::string_view name) {
    return name == kPressureFile || name == kPvtFile || name == kEarlierHistogramsFile ||
           histogram_number(name).has_value();
}

std::vector<std::string> failing_files(const DataFiles& files) {
    std::vector<std::string> names;
    for (const TextFile* file : {&files.arquivo, &files.arqPVT}) {
        if (file->failed()) names.push_back(file->name());
    }
    for (const TextFile* file : files.others) {
        if (file->failed()) names.push_back(file->name());
    }
    if (!files.failing_histogram.empty()) names.push_back(files.failing_histogram);
    return names;
}

namespace {

void check(DataFiles& files) {
    report_failure(files, files.arquivo, files.pressure_reported);
    report_failure(files, files.arqPVT, files.pvt_reported);
}

void write_line(TextFile& file, const char* line) {
    // On disk at once (a file has no buffer): a run can be plotted while it
    // goes on, and a full disk is noticed at the record that meets it.
    file.write(line, std::strlen(line));
    // A file deleted or replaced under the run would take every further
    // record with it, unseen.
    file.check_in_place();
}

void write_record_lines(DataFiles& files, const char* pressure, const char* pvt) {
    write_line(files.arquivo, pressure);
    write_line(files.arqPVT, pvt);
    check(files);
}

}  // namespace

bool open_data_files(DataFiles& files) {
    if (files.arquivo.open_locked(kPressureFile) == TextFile::Opened::locked) return false;
    files.arqPVT.open(kPvtFile);
    check(files);
    return true;
}

void write_held(DataFiles& files) {
    files.holding = false;
    for (const auto& write : files.held) write();
    files.held.clear();
}

void write_records(const Gas& gas, DataFiles& files) {
    files.txtaux[0] = '\0';
    files.texto[0] = '\0';
    gcvt(static_cast<double>(gas.k), kDigitsNumber, files.texto);
    append(files.texto, kSeparator);
    const float pressures[] = {gas.Pre_x, gas.Pre_y, gas.Pre_z};
    for (int wall = 0; wall < 3; ++wall) {
        gcvt(static_cast<double>(pressures[wall]), kDigitsPressure, files.txtaux);
        if (wall < 2) append(files.txtaux, kSeparator);
        append(files.texto, files.txtaux);
    }
    append(files.texto, "\n");

    // pvt.dat's line beside it, in the buffer the pressures are done with.
    files.txtaux[0] = '\0';
    gcvt(gas.PVT, kDigitsPvt, files.txtaux);
    append(files.txtaux, "\n");
    // Held, the lines are copied out of the buffers, which the next record
    // fills again.
    if (files.holding) {
        files.held.emplace_back([&files, pressure = std::string(files.texto), pvt = std::string(files.txtaux)] {
            write_record_lines(files, pressure.c_str(), pvt.c_str());
        });
    } else {
        write_record_lines(files, files.texto, files.txtaux);
    }
}

void close_data_files(DataFiles& files) {
    files.arquivo.check_in_place();
    files.arqPVT.check_in_place();
    files.arquivo.close();
    files.arqPVT.close();
    check(files);
}

}  // namespace particulas
