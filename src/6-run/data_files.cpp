#include "6-run/data_files.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "1-num/number_text.h"
#include "2-sim/data_format.h"
#include "6-run/earlier_histograms.h"

namespace particulas {

void append(char (&buffer)[kLineBuffer], const char* text) {
    const std::size_t used = std::strlen(buffer);
    const std::size_t room = kLineBuffer - 1 - used;
    const std::size_t length = std::min(room, std::strlen(text));
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

bool is_data_file_name(std::string_view name) {
    return name == kPressureFile || name == kPvtFile || name == kEarlierHistogramsFile ||
           histogram_number(name).has_value();
}

namespace {

void check(DataFiles& files, FileFaults& faults) {
    report_failure(faults, RunFile::pressure, files.arquivo);
    report_failure(faults, RunFile::pvt, files.arqPVT);
}

void write_line(TextFile& file, const char* line) {
    // On disk at once (a file has no buffer): a run can be plotted while it
    // goes on, and a full disk is noticed at the record that meets it.
    file.write(line, std::strlen(line));
    // A file deleted or replaced under the run would take every further
    // record with it, unseen.  Looked at once a tick of the clock, not after
    // every record: the records of a few milliseconds at most go to the
    // file that is gone before the run says so, and closing looks again.
    file.check_in_place_once_a_tick();
}

}  // namespace

std::vector<std::string> data_files_with_records() {
    std::vector<std::string> names;
    for (const char* name : {kPressureFile, kPvtFile}) {
        struct stat st {};
        if (::stat(name, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) names.emplace_back(name);
    }
    return names;
}

std::string emptied_note(const std::vector<std::string>& names) {
    std::string which;
    for (std::size_t n = 0; n < names.size(); ++n) which += (n == 0 ? "" : " and ") + names[n];
    return "held " + which + " of an earlier run, now emptied for this run's records, as every run does; " +
           "--output DIR keeps each run's files apart";
}

bool open_data_files(DataFiles& files, FileFaults& faults) {
    // The folder's lock first: a run that still writes here may have lost
    // its pressao.dat, and with it that file's lock.
    if (!files.folder.take(".")) return false;
    if (files.arquivo.open_locked(kPressureFile) == TextFile::Opened::locked) {
        files.folder.release();
        return false;
    }
    files.arqPVT.open(kPvtFile);
    check(files, faults);
    return true;
}

void build_records(const Gas& gas, LineBuffers& lines) {
    lines.txtaux[0] = '\0';
    lines.texto[0] = '\0';
    gcvt(static_cast<double>(gas.k), kDigitsNumber, lines.texto);
    append(lines.texto, kSeparator);
    const float pressures[] = {gas.Pre_x, gas.Pre_y, gas.Pre_z};
    for (int wall = 0; wall < 3; ++wall) {
        gcvt(static_cast<double>(pressures[wall]), kDigitsPressure, lines.txtaux);
        if (wall < 2) append(lines.txtaux, kSeparator);
        append(lines.texto, lines.txtaux);
    }
    append(lines.texto, "\n");

    // pvt.dat's line beside it, in the buffer the pressures are done with.
    lines.txtaux[0] = '\0';
    gcvt(gas.PVT, kDigitsPvt, lines.txtaux);
    append(lines.txtaux, "\n");
}

void write_records(DataFiles& files, FileFaults& faults, const LineBuffers& lines) {
    write_line(files.arquivo, lines.texto);
    write_line(files.arqPVT, lines.txtaux);
    check(files, faults);
}

void close_data_files(DataFiles& files, FileFaults& faults) {
    files.arquivo.check_in_place();
    files.arqPVT.check_in_place();
    files.arquivo.close();
    files.arqPVT.close();
    check(files, faults);
}

void release_folder(DataFiles& files) { files.folder.release(); }

}  // namespace particulas
