#include "measure/histogram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "measure/number_text.h"

namespace particulas {

VelocityCounts count_velocities(const Gas& gas) {
    VelocityCounts counts{};
    // One pass: a velocity in (-100, 100] belongs to bin ceil(Vy) + 99.  The
    // edges are whole numbers, exact in every precision, so this is the same
    // count as testing velo < Vy <= velo + 1 bin by bin.
    for (int i = 0; i < kParticles; ++i) {
        const float v = gas.Vy[i];
        if (v > -100.0f && v <= 100.0f) {
            const int bin = static_cast<int>(std::ceil(v)) + 99;
            ++counts[static_cast<std::size_t>(bin)];
        }
    }
    return counts;
}

void count_histogram(Gas& gas) {
    const VelocityCounts counts = count_velocities(gas);
    std::copy(counts.begin(), counts.end(), gas.histo);
    gas.velo = 100;
}

std::string histogram_name(std::int16_t index) { return "VEL_" + gcvt_text(index, kDigitsHistogram) + ".DAT"; }

namespace {

using Counts = std::array<std::int16_t, kBins>;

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

void histograma(Gas& gas, DataFiles& files, std::int16_t index) {
    count_histogram(gas);
    Counts histo;
    std::copy(std::begin(gas.histo), std::end(gas.histo), histo.begin());
    write_or_hold(files, [&files, index, histo] { write_histogram(files, index, histo); });
}

}  // namespace particulas
