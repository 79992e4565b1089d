/*
 * Turns the gas's latest measurement into one line of text in each of two files, built in the line
 * buffers that DataFiles carries. Opening, writing and closing each end in the same check, which
 * turns a file's recorded error into a message and a failed run without stopping the caller.
 */
#include "measure/data_files.h"

#include <algorithm>
#include <cstring>

#include "measure/number_text.h"

namespace particulas {

// The buffer must already hold a terminated string. Text that does not fit is cut: with
// kLineBuffer - 3 characters used, room is 2 and "abc" adds "ab".
void append(char (&buffer)[kLineBuffer], const char* text) {
    const std::size_t used = std::strlen(buffer);
    const std::size_t room = kLineBuffer - 1 - used;
    const std::size_t length = std::min(room, std::strlen(text));
    std::memcpy(buffer + used, text, length);
    buffer[used + length] = '\0';
}

void report_failure(DataFiles& files, const TextFile& file, bool& reported) {
    if (!file.failed() || reported) return;
    reported = true;
    files.failed = true;
    if (files.messages != nullptr) {
        std::fprintf(files.messages, "particulas: cannot write %s: %s; the run goes on without it\n",
                     file.name().c_str(), std::strerror(file.error()));
        std::fflush(files.messages);
    }
}

namespace {

void check(DataFiles& files) {
    report_failure(files, files.arquivo, files.pressure_reported);
    report_failure(files, files.arqPVT, files.pvt_reported);
}

void write_line(TextFile& file, const char* line) {
    file.write(line, std::strlen(line));
    // On disk at once: a run can be plotted while it goes on, and a full
    // disk is noticed at the record that meets it.
    file.flush();
}

}  // namespace

void open_data_files(DataFiles& files) {
    files.arquivo.open(kPressureFile);
    files.arqPVT.open(kPvtFile);
    check(files);
}

void write_records(const Gas& gas, DataFiles& files) {
    files.txtaux[0] = '\0';
    files.texto[0] = '\0';
    gcvt(static_cast<double>(gas.k), kDigitsNumber, files.texto);
    append(files.texto, kSeparator);
    const float pressures[] = {gas.Pre_x, gas.Pre_y, gas.Pre_z};
    // gcvt overwrites txtaux from its start, so each separator is appended after the number; the
    // last wall gets none.
    for (int wall = 0; wall < 3; ++wall) {
        gcvt(static_cast<double>(pressures[wall]), kDigitsPressure, files.txtaux);
        if (wall < 2) append(files.txtaux, kSeparator);
        append(files.texto, files.txtaux);
    }
    append(files.texto, "\n");
    write_line(files.arquivo, files.texto);

    files.texto[0] = '\0';
    gcvt(gas.PVT, kDigitsPvt, files.texto);
    append(files.texto, "\n");
    write_line(files.arqPVT, files.texto);
    check(files);
}

void close_data_files(DataFiles& files) {
    files.arquivo.close();
    files.arqPVT.close();
    // Checked after both closes, so that an error met while closing still counts.
    check(files);
}

}  // namespace particulas
