#include "6-run/histogram_file.h"

#include <cstring>

#include "1-num/number_text.h"
#include "2-sim/data_format.h"

namespace particulas {

namespace {

// A line: the label ("-100" the longest), " ; ", the count, "\n"; room
// for gcvt's longest text at the count (its zero included).
constexpr std::size_t kLongestHistogramLine = 4 + 3 + text_capacity(kDigitsHistogram) + 1;

// gcvt() at `out`, which it returns moved past the text: found a byte at a
// time, as it was just written (strlen's wider reads of bytes still on
// their way to memory would wait for them, some 6 ns a number).
char* put_count(char* out, double value) {
    gcvt(value, kDigitsHistogram, out);
    while (*out != '\0') ++out;
    return out;
}

}  // namespace

std::string histogram_name(std::int16_t index) { return "VEL_" + gcvt_text(index, kDigitsHistogram) + ".DAT"; }

void write_histogram(HistogramFiles& histograms, LineBuffers& lines, FileFaults& faults, std::int16_t index,
                     const VelocityCounts& histo) {
    lines.txtaux[0] = '\0';
    lines.texto[0] = '\0';
    append(lines.txtaux, "VEL_");
    gcvt(index, kDigitsHistogram, lines.texto);
    append(lines.txtaux, lines.texto);
    append(lines.txtaux, ".DAT");

    // The file's whole text in one write, over what the file held: a
    // fraction of the cost of 200 writes of a line after emptying it
    // (5-os/text_file.h).
    TextFile file;
    file.open(lines.txtaux, TextFile::Emptying::by_first_record);
    char text[kBins * kLongestHistogramLine];
    char* end = text;
    for (int j = 0; j < kBins; ++j) {
        end = put_count(end, j - 100);
        std::memcpy(end, kSeparator, std::strlen(kSeparator));
        end = put_count(end + std::strlen(kSeparator), histo[static_cast<std::size_t>(j)]);
        *end++ = '\n';
    }
    file.write(text, static_cast<std::size_t>(end - text));
    // Written whole or not at all: a histogram short of lines would pass
    // for a histogram of fewer particles.
    const bool opened = file.is_open();
    if (file.failed() && opened) file.discard();
    file.close();
    if (!file.failed()) ++histograms.written;
    // Opened, it was emptied: whatever an earlier run left there is gone.
    if (opened) earlier_histogram_replaced(histograms.earlier, faults, index);
    report_failure(faults, file, opened ? "the unfinished file is removed" : kGoesOnWithout);
    if (file.failed()) {
        histograms.failing = file.name();
    } else {
        histograms.last = file.name();
        histograms.failing.clear();
    }
}

std::string histogram_files_text(std::int64_t written, std::int64_t pressed) {
    if (written <= 0) return "";
    std::string names;
    if (pressed <= 3) {
        for (std::int64_t n = 0; n < pressed; ++n) {
            if (n > 0) names += ' ';
            names += histogram_name(static_cast<std::int16_t>(n));
        }
    } else if (pressed <= 32768) {
        names = histogram_name(0) + " ... " + histogram_name(static_cast<std::int16_t>(pressed - 1));
    } else {
        names = "VEL_n.DAT";
    }
    constexpr std::int64_t kNumbers = 65536;
    if (written == pressed && pressed <= kNumbers) return names;
    const std::string count = written == pressed ? std::to_string(pressed) + " histograms "
                                                 : std::to_string(written) + " of the " + std::to_string(pressed) +
                                                       " histograms ";
    if (pressed <= kNumbers) return count + names;
    return count + names + " (the numbers come round again after 65536: each file holds the last of its number)";
}

}  // namespace particulas
