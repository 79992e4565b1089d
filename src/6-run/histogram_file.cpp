#include "6-run/histogram_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "1-num/number_text.h"
#include "2-sim/histogram.h"

namespace particulas {

std::string histogram_name(std::int16_t index) { return "VEL_" + gcvt_text(index, kDigitsHistogram) + ".DAT"; }

namespace {

using Counts = VelocityCounts;

void write_histogram(DataFiles& files, std::int16_t index, const Counts& histo) {
    files.txtaux[0] = '\0';
    files.texto[0] = '\0';
    append(files.txtaux, "VEL_");
    gcvt(index, kDigitsHistogram, files.texto);
    append(files.txtaux, files.texto);
    append(files.txtaux, ".DAT");

    TextFile file;
    file.open(files.txtaux);
    for (int j = 0; j < kBins; ++j) {
        files.txtaux[0] = '\0';
        files.texto[0] = '\0';
        gcvt(j - 100, kDigitsHistogram, files.txtaux);
        gcvt(histo[static_cast<std::size_t>(j)], kDigitsHistogram, files.texto);
        append(files.txtaux, kSeparator);
        append(files.txtaux, files.texto);
        append(files.txtaux, "\n");
        file.write(files.txtaux, std::strlen(files.txtaux));
    }
    // Written whole or not at all: a histogram short of lines would pass
    // for a histogram of fewer particles.
    const bool opened = file.is_open();
    if (file.failed() && opened) file.discard();
    file.close();
    if (!file.failed()) ++files.histograms;
    // Opened, it was emptied: whatever an earlier run left there is gone.
    if (opened) earlier_histogram_replaced(files, index);
    bool reported = false;
    report_failure(files, file, reported, opened ? "the unfinished file is removed" : "the run goes on without it");
    if (file.failed()) {
        files.failing_histogram = file.name();
    } else {
        files.last_histogram = file.name();
        files.failing_histogram.clear();
    }
}

}  // namespace

std::string histogram_files_text(std::int32_t written, std::int32_t pressed) {
    if (written <= 0) return "";
    std::string names;
    if (pressed <= 3) {
        for (std::int32_t n = 0; n < pressed; ++n) {
            if (n > 0) names += ' ';
            names += histogram_name(static_cast<std::int16_t>(n));
        }
    } else if (pressed <= 32768) {
        names = histogram_name(0) + " ... " + histogram_name(static_cast<std::int16_t>(pressed - 1));
    } else {
        names = "VEL_n.DAT";
    }
    if (written == pressed) return names;
    return std::to_string(written) + " of the " + std::to_string(pressed) + " histograms " + names;
}

void histograma(Gas& gas, DataFiles& files, std::int16_t index) {
    count_histogram(gas);
    Counts histo;
    std::copy(std::begin(gas.histo), std::end(gas.histo), histo.begin());
    write_or_hold(files, [&files, index, histo] { write_histogram(files, index, histo); });
}

}  // namespace particulas
