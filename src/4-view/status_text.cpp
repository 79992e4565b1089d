/*
 * Formats a run's progress as one line that fits the terminal, and its result as a few lines of
 * text. status_line_text builds the head and the tail first, gives the space between them to a
 * progress bar, and cuts the whole if it is still too long. summary_text has no width limit and
 * words its P.V/T line by the number of measurements. Widths are counted in bytes, which equal
 * columns only while the text is ASCII.
 */
#include "4-view/status_text.h"

#include <algorithm>

#include "2-sim/data_format.h"
#include "1-num/number_text.h"

namespace particulas {

namespace {

std::string number(double value) { return gcvt_text(value, kDigitsPressure); }

// The status line's figures.
constexpr int kStatusDigits = 4;

}  // namespace

std::string status_line_text(const RunStatus& status, const Readings& readings, int width) {
    // The line may take at most width - 1 characters, so below 2 there is no room for any.
    if (width < 2) return "";
    std::string head = std::string("pass ") + std::to_string(status.pass);
    if (status.last_pass > 0) head += std::string(1, '/') + std::to_string(status.last_pass);
    if (status.paused) head += " paused";

    std::string tail = "Ly " + gcvt_text(status.Ly, kStatusDigits) + "  ";
    if (readings.count == 0) {
        tail += std::string("first measurement at pass ") + std::to_string(status.measure_every);
    } else {
        const Reading& r = readings.last;
        tail += "P " + gcvt_text(r.P, kStatusDigits) + "  T " + gcvt_text(r.T, kStatusDigits) + "  P.V/T " +
                gcvt_text(r.PVT, kStatusDigits);
    }

    // The bar takes what room is left, from 10 to 30 characters; without
    // room for 10 it is left out, and the percentage says it alone.
    std::string progress;
    if (status.last_pass > 0) {
        // Capped at 1 so that a pass beyond last_pass cannot make filled exceed bar, whose
        // difference is cast to an unsigned length. The percentage is cut, not rounded: 19999 of
        // 20000 shows 99%.
        const double done = std::min(1.0, static_cast<double>(status.pass) / static_cast<double>(status.last_pass));
        const std::string percent = std::to_string(static_cast<int>(done * 100)) + "%";
        // The 6 are the space before the bar, its two brackets, the space after it and the two
        // spaces before the tail. At width 80 a paused head of 23, a percentage of 3 and a tail of
        // 41 leave 80 - 1 - 67 - 6 = 6, too few for a bar.
        const int room = width - 1 - static_cast<int>(head.size() + percent.size() + tail.size()) - 6;
        if (room >= 10) {
            const int bar = std::min(room, 30);
            const int filled = static_cast<int>(done * bar);
            progress = std::string("[") + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(bar - filled), '.') + "] ";
        }
        progress += percent;
    }

    std::string line = head + (progress.empty() ? "" : " " + progress) + "  " + tail;
    // Never as wide as the terminal: a line that reaches its last column
    // wraps on some terminals, and the carriage return would not undo it.
    if (static_cast<int>(line.size()) > width - 1) line.resize(static_cast<std::size_t>(width - 1));
    return line;
}

std::string summary_text(const RunSummary& s) {
    // readings is null by default and must be set by the caller before this.
    const Readings& readings = *s.readings;
    std::string text = std::string("particulas: ") + std::to_string(s.passes) +
                       (s.passes == 1 ? " pass" : " passes") + " (ended by " + s.ended_by + "), " +
                       std::to_string(readings.count) + (readings.count == 1 ? " measurement\n" : " measurements\n");
    if (readings.count == 0) {
        text += std::string("  P.V/T  none: a measurement is made every ") +
                std::to_string(s.measure_every) + " sweeps\n";
    } else if (readings.count == 1) {
        // A single value has no spread to show, so only the value is given.
        text += std::string("  P.V/T  ") + number(readings.pvt_mean) + " (one measurement)\n";
    } else {
        text += std::string("  P.V/T  mean ") + number(readings.pvt_mean) + ", standard deviation " +
                number(pvt_spread(readings)) + " (an ideal gas of " + std::to_string(s.particles) +
                (s.particles == 1 ? " particle: " : " particles: ") + std::to_string(s.particles) + ")\n";
    }
    text += std::string("  seed   ") + std::to_string(s.seed);
    if (!s.seed_from.empty()) text += " (from " + s.seed_from + ")";
    text += "\n";
    if (!s.files.empty()) {
        // One space fewer than the labels above, because each item that follows brings its own
        // leading space.
        text += "  files ";
        if (!s.folder.empty()) text += " in " + s.folder + ":";
        for (const std::string& file : s.files) text += " " + file;
        text += "\n";
    }
    return text;
}

}  // namespace particulas
