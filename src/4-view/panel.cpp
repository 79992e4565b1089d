#include "4-view/panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "2-sim/measurement.h"
#include "1-num/number_text.h"
#include "2-sim/data_format.h"

namespace particulas {

namespace {

using namespace panel_layout;

std::string whole(double value) { return gcvt_text(value, kDigitsNumber); }

int text_width(const std::string& text) { return static_cast<int>(text.size()) * kCell; }

void write(PanelCanvas& panel, int colour, int x, int y, const std::string& text) {
    setcolor(panel, colour);
    outtextxy(panel, x, y, text.c_str());
}

// A text whose last cell ends at column `right`.
void write_right(PanelCanvas& panel, int colour, int right, int y, const std::string& text) {
    write(panel, colour, right + 1 - text_width(text), y, text);
}

void reading(PanelCanvas& panel, int row, const char* label, const std::string& value) {
    write(panel, kLabel, kLabelColumn, row, label);
    write(panel, kValue, kValueColumn, row, value);
}

void draw_run(PanelCanvas& panel, const PanelData& data) {
    reading(panel, kRowPass, "pass", whole(static_cast<double>(data.pass)));
    reading(panel, kRowSeed, "seed", whole(data.seed));
    std::string pace = "-";
    if (data.paused) {
        pace = "paused";
    } else if (data.pace > 0) {
        pace = whole(std::round(data.pace)) + " sweeps/s";
    }
    reading(panel, kRowPace, "pace", pace);
    reading(panel, kRowLy, "Ly", gcvt_text(data.Ly, kDigitsPressure));
    reading(panel, kRowV, "V", gcvt_text(static_cast<double>(volume(data.Ly)), kDigitsPressure));
}

void draw_measurement(PanelCanvas& panel, const Readings& readings) {
    struct Line {
        int row;
        const char* label;
        double value;
        int digits;
    };
    const Reading& r = readings.last;
    const Line lines[] = {
        {kRowPre_x, "Pre_x", r.Pre_x, kDigitsPressure}, {kRowPre_y, "Pre_y", r.Pre_y, kDigitsPressure},
        {kRowPre_z, "Pre_z", r.Pre_z, kDigitsPressure}, {kRowP, "P", r.P, kDigitsPressure},
        {kRowT, "T", r.T, kDigitsPressure},             {kRowPvt, "P.V/T", r.PVT, kDigitsPvt},
        {kRowPvtMean, "mean P.V/T", readings.pvt_mean, kDigitsPvt},
    };
    if (readings.count == 0) {
        reading(panel, kRowMeasurement, "measurement", "none yet");
        for (const Line& line : lines) reading(panel, line.row, line.label, "-");
        return;
    }
    reading(panel, kRowMeasurement, "measurement", whole(r.k) + " at V " + gcvt_text(r.V, kDigitsPressure));
    for (const Line& line : lines) reading(panel, line.row, line.label, gcvt_text(line.value, line.digits));
    // How many measurements the mean is over, after it.
    const std::string mean = gcvt_text(readings.pvt_mean, kDigitsPvt);
    write(panel, kLabel, kValueColumn + text_width(mean), kRowPvtMean,
          " over " + whole(static_cast<double>(readings.count)));
}

// A pixel of a graph, dropped unless it lies inside the frame.
void plot_inside(PanelCanvas& panel, const Graph& graph, int x, int y, int colour) {
    if (x <= graph.left || x >= graph.right || y <= graph.top || y >= graph.bottom) return;
    putpixel(panel, x, y, colour);
}

void draw_frame(PanelCanvas& panel, const Graph& graph, const char* title) {
    write(panel, kTitle, kLabelColumn, graph.title_row, title);
    setcolor(panel, kAxes);
    rectangle(panel, graph.left, graph.top, graph.right, graph.bottom);
}

// Where a value lands on a graph's axes, both from 0 to their top: a column
// of the inner area from its left, a row from its bottom.  `fraction` is
// value / top, in [0, 1] for what the axis shows.
int column_of(const Graph& graph, double fraction) {
    return graph.left + 1 + static_cast<int>(std::lround(fraction * (graph.inner_width() - 1)));
}
// A fraction above 1 lands on the frame's top row, which plot_inside drops.
int row_of(const Graph& graph, double fraction) {
    const double up = std::clamp(fraction * (graph.inner_height() - 1), 0.0, double(graph.inner_height()));
    return graph.bottom - 1 - static_cast<int>(std::lround(up));
}

void draw_pv(PanelCanvas& panel, const Readings& readings, double particles) {
    const Graph& g = kPv;
    draw_frame(panel, g, "P against V");
    write_right(panel, kIsotherm, g.right, g.title_row, "P = N.T/V");
    if (readings.count == 0) {
        const std::string none = "no measurement yet";
        write(panel, kLabel, (g.left + g.right + 1 - text_width(none)) / 2, (g.top + g.bottom - kCell) / 2, none);
        return;
    }

    // The axes reach the largest values shown; the last reading counts
    // whether or not the thinned history kept it.
    auto shown = [](double value) { return std::isfinite(value) && value >= 0; };
    const Reading& last = readings.last;
    double v_largest = shown(last.V) ? last.V : 0, p_largest = shown(last.P) ? last.P : 0;
    for (const PvPoint& point : readings.history) {
        if (shown(point.V)) v_largest = std::max(v_largest, point.V);
        if (shown(point.P)) p_largest = std::max(p_largest, point.P);
    }
    const double v_top = axis_top(v_largest), p_top = axis_top(p_largest);
    write(panel, kLabel, g.left, g.scale_row(), "P " + gcvt_text(p_top, kDigitsPressure));
    write(panel, kLabel, g.left, g.axis_row(), "0");
    write_right(panel, kLabel, g.right, g.axis_row(), "V " + gcvt_text(v_top, kDigitsPressure));

    // Each measurement a small plus, which shows beside the isotherm drawn
    // over it.
    constexpr std::pair<int, int> kPlus[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const PvPoint& point : readings.history) {
        if (!shown(point.V) || !shown(point.P)) continue;
        const int x = column_of(g, point.V / v_top), y = row_of(g, point.P / p_top);
        for (const auto& [dx, dy] : kPlus) plot_inside(panel, g, x + dx, y + dy, kPoint);
    }

    // The isotherm of the last T, column by column, each column joined to
    // the one before; where it rises above the frame it is left out, and it
    // comes in from the top.  Column 0 is V = 0, always above.
    const double nt = particles * last.T;
    if (std::isfinite(nt) && nt > 0) {
        setcolor(panel, kIsotherm);
        int previous_row = 0;
        bool previous_above = true;
        for (int c = 0; c < g.inner_width(); ++c) {
            const double v = v_top * c / (g.inner_width() - 1);
            const double fraction = v > 0 ? nt / v / p_top : HUGE_VAL;
            const bool above = !(fraction <= 1);
            const int row = above ? g.top + 1 : row_of(g, fraction);
            const int x = g.left + 1 + c;
            if (!(above && previous_above)) line(panel, x - 1, previous_row, x, row);
            previous_row = row;
            previous_above = above;
        }
    }

    // The last measurement: a small cross over everything else.
    if (shown(last.V) && shown(last.P)) {
        const int x = column_of(g, last.V / v_top), y = row_of(g, last.P / p_top);
        for (int d = -2; d <= 2; ++d) {
            plot_inside(panel, g, x + d, y, kLatest);
            plot_inside(panel, g, x, y + d, kLatest);
        }
    }
}

void draw_velocities(PanelCanvas& panel, const VelocityCounts& counts) {
    const Graph& g = kHistogram;
    draw_frame(panel, g, "y velocities now");
    const int largest = *std::max_element(counts.begin(), counts.end());
    const double top = axis_top(std::max(largest, 1));
    write(panel, kLabel, g.left, g.scale_row(), "count " + whole(top));

    setcolor(panel, kBars);
    for (int j = 0; j < kBins; ++j) {
        const int count = counts[static_cast<std::size_t>(j)];
        if (count <= 0) continue;
        // A bin that holds any particle shows, however tall the others.
        const int height = std::max(1, static_cast<int>(std::lround(count / top * g.inner_height())));
        const int x = g.left + 1 + j;
        line(panel, x, g.bottom - 1, x, g.bottom - std::min(height, g.inner_height()));
    }

    // The bin edges -100, 0 and 100 under their columns' boundaries.
    write(panel, kLabel, kLabelColumn, g.axis_row(), "Vy");
    for (const int edge : {-100, 0, 100}) {
        const std::string label = whole(edge);
        const int boundary = g.left + 1 + edge + 100;
        write(panel, kLabel, boundary - text_width(label) / 2, g.axis_row(), label);
    }
}

void draw_files(PanelCanvas& panel, const PanelData& data) {
    write(panel, kLabel, kLabelColumn, kRowLastHistogram, "H wrote");
    if (data.last_histogram.empty()) {
        write(panel, kLabel, kValueColumn, kRowLastHistogram, "nothing yet");
    } else {
        write(panel, kValue, kValueColumn, kRowLastHistogram, data.last_histogram);
    }
    const std::size_t count = data.failing.size();
    for (std::size_t n = 0; n < count && n < kFailingLines; ++n) {
        std::string text = "cannot write " + data.failing[n];
        if (n + 1 == kFailingLines && count > kFailingLines) {
            text = "and " + whole(static_cast<double>(count - n)) + " more files cannot be written";
        }
        write(panel, kFailing, kLabelColumn, kRowFirstFailing + static_cast<int>(n) * kLine, text);
    }
}

}  // namespace

double axis_top(double largest) {
    if (!(largest > 0) || !std::isfinite(largest)) return 1;
    static constexpr double kSteps[] = {1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6, 8, 10};
    const double decade = std::pow(10.0, std::floor(std::log10(largest)));
    for (const double step : kSteps) {
        // Multiplying back may round just below `largest`: then the next step.
        if (step * decade >= largest) return step * decade;
    }
    return 10 * decade;
}

void draw_panel(PanelCanvas& panel, const PanelData& data, const Readings& readings) {
    reset(panel);
    setcolor(panel, kSeparatorColour);
    line(panel, kSeparatorColumn, 0, kSeparatorColumn, kHeight - 1);
    draw_run(panel, data);
    draw_measurement(panel, readings);
    draw_pv(panel, readings, data.settings.particles);
    draw_velocities(panel, data.velocities);
    draw_files(panel, data);
}

}  // namespace particulas
