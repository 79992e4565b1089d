#include "4-view/panel.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <cmath>
#include <utility>

#include "1-num/number_text.h"
#include "2-sim/data_format.h"
#include "2-sim/equilibrium.h"
#include "2-sim/measurement.h"
#include "3-canvas/font8x8.h"
#include "4-view/panel_settings.h"

namespace particulas {

namespace {

using namespace panel_layout;

// The panel's figures.
inline constexpr int kPanelDigits = 4;
// V is shown in millions of cubic length units: 27, not 2.7e+07.
inline constexpr double kMillion = 1e6;

std::string whole(double value) { return gcvt_text(value, kDigitsNumber); }

int text_width(const std::string& text) { return text_cells(text) * kCell; }

// A UTF-8 text in the font's codes.
void write(PanelCanvas& panel, int colour, int x, int y, const std::string& text) {
    setcolor(panel, colour);
    outtextxy(panel, x, y, font_codes(text).c_str());
}

// A text whose last cell ends at column `right`.
void write_right(PanelCanvas& panel, int colour, int right, int y, const std::string& text) {
    write(panel, colour, right + 1 - text_width(text), y, text);
}

// Words in the labels' colour, figures in the values', from column `x`.
void write_pieces(PanelCanvas& panel, int x, int y, const std::vector<TextPiece>& pieces) {
    for (const TextPiece& piece : pieces) {
        write(panel, piece.figure ? kValue : kLabel, x, y, piece.text);
        x += text_width(piece.text);
    }
}

void reading(PanelCanvas& panel, int row, const std::string& label, const std::string& value) {
    write(panel, kLabel, kLabelColumn, row, label);
    write(panel, kValue, kValueColumn, row, value);
}

// What a panel is drawn with besides its canvas.
struct Drawing {
    PanelCanvas& panel;
    const PanelWords& words;
    Language language;
    std::string number(double value) const { return panel_number(value, language); }
};

void draw_run(const Drawing& d, const PanelData& data) {
    const PanelWords& w = d.words;
    reading(d.panel, kRowPass, w.pass, whole(static_cast<double>(data.pass)));
    reading(d.panel, kRowSeed, w.seed, whole(data.seed));
    std::string pace = w.not_known;
    if (data.paused) {
        pace = w.paused;
    } else if (data.pace > 0) {
        pace = fill(w.pace_value, {{"n", whole(std::round(data.pace))}});
    }
    reading(d.panel, kRowPace, w.pace, pace);
    if (!default_settings(data.settings)) {
        write_pieces(d.panel, kLabelColumn, kRowSettings, settings_line(data.settings, d.language));
    }
    reading(d.panel, kRowLy, w.piston, d.number(data.Ly));
    reading(d.panel, kRowV, w.volume, d.number(static_cast<double>(volume(data.Ly)) / kMillion));
}

void draw_measurement(const Drawing& d, const PanelData& data, const Readings& readings) {
    const PanelWords& w = d.words;
    const GasSettings& settings = data.settings;
    const Reading& r = readings.last;
    const bool none = readings.count == 0;
    if (none) {
        write(d.panel, kTitle, kLabelColumn, kRowMeasurement,
              fill(w.first_measurement, {{"pass", whole(settings.measure_every)}}));
    } else {
        write(d.panel, kTitle, kLabelColumn, kRowMeasurement,
              fill(w.measurement, {{"k", whole(r.k)}, {"pass", whole(static_cast<double>(r.pass))}}));
    }
    const struct {
        int row;
        std::string label;
        double value;
    } lines[] = {
        {kRowPre_x, fill(w.wall_pressure, {{"axis", "x"}}), r.Pre_x},
        {kRowPre_y, fill(w.wall_pressure, {{"axis", "y"}}), r.Pre_y},
        {kRowPre_z, fill(w.wall_pressure, {{"axis", "z"}}), r.Pre_z},
        {kRowP, w.mean_pressure, r.P},
        {kRowT, w.temperature, r.T},
        {kRowPvtMean, w.pvt_mean, readings.pvt_mean},
    };
    for (const auto& line : lines) reading(d.panel, line.row, line.label, none ? w.not_known : d.number(line.value));
    // P.V/T beside N where there is room; a large N is on the settings' line.
    const std::string pvt = none ? w.not_known : d.number(r.PVT);
    const std::string pvt_and_n = fill(w.pvt_value, {{"value", pvt}, {"n", whole(settings.particles)}});
    reading(d.panel, kRowPvt, w.pvt, text_cells(pvt_and_n) <= kValueCells ? pvt_and_n : pvt);
    if (!default_settings(settings)) {
        write_pieces(d.panel, kLabelColumn, kRowAxisTemperatures,
                     axis_temperatures_line(data.Tx, data.Ty, data.Tz, !none, d.language));
    }
}

// A pixel of a graph, dropped unless it lies inside the frame.
void plot_inside(PanelCanvas& panel, const Graph& graph, int x, int y, int colour) {
    if (x <= graph.left || x >= graph.right || y <= graph.top || y >= graph.bottom) return;
    putpixel(panel, x, y, colour);
}

void draw_frame(PanelCanvas& panel, const Graph& graph, const std::string& title) {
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

// The vertical axis's ticks and their labels, each label centred on its
// tick and ending left of the frame.  On a graph too short for a label at
// every tick, from the top down each label that would touch the one above
// it is left out (the top's always shows).
void draw_vertical_ticks(const Drawing& d, const Graph& g, const AxisScale& scale) {
    int labelled = -kHeight;  // the row of the last label's tick
    for (int n = scale.steps; n >= 0; --n) {
        const int y = row_of(g, static_cast<double>(n) / scale.steps);
        setcolor(d.panel, kAxes);
        line(d.panel, g.left - kTick, y, g.left - 1, y);
        if (y - labelled <= kCell) continue;
        write_right(d.panel, kLabel, g.left - kTickLabelGap, y - kCell / 2 + 1, d.number(n * scale.step));
        labelled = y;
    }
}

// The horizontal axis's ticks below the frame, each label centred under
// its tick.
void draw_horizontal_ticks(const Drawing& d, const Graph& g, const AxisScale& scale) {
    for (int n = 0; n <= scale.steps; ++n) {
        const int x = column_of(g, static_cast<double>(n) / scale.steps);
        setcolor(d.panel, kAxes);
        line(d.panel, x, g.bottom + 1, x, g.bottom + kTick);
        const std::string label = d.number(n * scale.step);
        write(d.panel, kLabel, x - text_width(label) / 2 + 1, g.axis_row(), label);
    }
}

// The legend of P against V: each mark as the graph draws it, then its words.
void draw_pv_legend(const Drawing& d, const Graph& g) {
    const int y = g.legend_row();
    int x = kLabelColumn;
    const std::pair<int, std::string> marks[] = {{kPoint, d.words.pv_measured}, {kLatest, d.words.pv_last}};
    for (const auto& [colour, words] : marks) {
        write(d.panel, colour, x, y, "+");
        write(d.panel, kLabel, x + 2 * kCell, y, words);
        x += (text_cells(words) + 3) * kCell;
    }
    setcolor(d.panel, kIsotherm);
    line(d.panel, x, y + 3, x + kCell + 1, y + 3);
    write(d.panel, kLabel, x + 2 * kCell, y, d.words.pv_isotherm);
}

// The largest V (in millions) and P the graph shows; the last reading
// counts whether or not the thinned history kept it.
std::pair<double, double> pv_largest(const Readings& readings) {
    auto shown = [](double value) { return std::isfinite(value) && value >= 0; };
    const Reading& last = readings.last;
    double v = shown(last.V) ? last.V : 0, p = shown(last.P) ? last.P : 0;
    for (const PvPoint& point : readings.history) {
        if (shown(point.V)) v = std::max(v, point.V);
        if (shown(point.P)) p = std::max(p, point.P);
    }
    return {v / kMillion, p};
}

// The isotherm of the last T, column by column, each column joined to the
// one before; where it rises above the frame it is left out, and it comes
// in from the top.  Column 0 is V = 0, always above.
void draw_isotherm(PanelCanvas& panel, const Graph& g, double nt, double v_top, double p_top) {
    if (!std::isfinite(nt) || !(nt > 0)) return;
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

// `particles`: the N of the isotherm.
void draw_pv(const Drawing& d, const Graph& g, const Readings& readings, double particles, PanelScales& scales) {
    draw_frame(d.panel, g, d.words.pv_title);
    draw_pv_legend(d, g);
    if (readings.count == 0) {
        const std::string none = d.words.pv_none;
        write(d.panel, kLabel, (g.left + g.right + 1 - text_width(none)) / 2, (g.top + g.bottom - kCell) / 2, none);
        return;
    }
    const auto [v_largest, p_largest] = pv_largest(readings);
    grow_axis(scales.V, v_largest);
    grow_axis(scales.P, p_largest);
    const AxisScale v_scale = shown_scale(scales.V), p_scale = shown_scale(scales.P);
    draw_vertical_ticks(d, g, p_scale);
    draw_horizontal_ticks(d, g, v_scale);
    const double v_top = v_scale.top() * kMillion, p_top = p_scale.top();

    // Each measurement a small plus, which shows beside the isotherm drawn
    // over it.
    auto shown = [](double value) { return std::isfinite(value) && value >= 0; };
    constexpr std::pair<int, int> kPlus[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const PvPoint& point : readings.history) {
        if (!shown(point.V) || !shown(point.P)) continue;
        const int x = column_of(g, point.V / v_top), y = row_of(g, point.P / p_top);
        for (const auto& [dx, dy] : kPlus) plot_inside(d.panel, g, x + dx, y + dy, kPoint);
    }
    const Reading& last = readings.last;
    draw_isotherm(d.panel, g, particles * last.T, v_top, p_top);

    // The last measurement: a small cross over everything else.
    if (shown(last.V) && shown(last.P)) {
        const int x = column_of(g, last.V / v_top), y = row_of(g, last.P / p_top);
        for (int a = -2; a <= 2; ++a) {
            plot_inside(d.panel, g, x + a, y, kLatest);
            plot_inside(d.panel, g, x, y + a, kLatest);
        }
    }
}

// One bar a bin, column left + 1 + j for bin j, as tall as its count on
// an axis to `top`.
template <std::size_t Bins>
void draw_bars(PanelCanvas& panel, const Graph& g, const std::array<std::int32_t, Bins>& counts, double top) {
    setcolor(panel, kBars);
    for (std::size_t j = 0; j < Bins; ++j) {
        const int count = counts[j];
        if (count <= 0) continue;
        // A bin that holds any particle shows, however tall the others.
        const int height = std::max(1, static_cast<int>(std::lround(count / top * g.inner_height())));
        const int x = g.left + 1 + static_cast<int>(j);
        line(panel, x, g.bottom - 1, x, g.bottom - std::min(height, g.inner_height()));
    }
}

// The ticks and labels under the columns' boundaries at `edges`, the
// boundary of value e being column left + 1 + e - first.
void draw_bin_edges(const Drawing& d, const Graph& g, std::initializer_list<int> edges, int first) {
    for (const int edge : edges) {
        const std::string label = whole(edge);
        const int boundary = g.left + 1 + edge - first;
        setcolor(d.panel, kAxes);
        line(d.panel, boundary, g.bottom + 1, boundary, g.bottom + kTick);
        write(d.panel, kLabel, boundary - text_width(label) / 2, g.axis_row(), label);
    }
}

// A curve of expected counts over the bars, one row a column: the row a
// bar of that count would reach, joined down or up to the column before;
// what falls on the frame or outside it is left out.
void draw_curve(PanelCanvas& panel, const Graph& g, const std::vector<double>& expected, double top, int colour) {
    int previous = 0;
    for (std::size_t j = 0; j < expected.size(); ++j) {
        const double up = std::min(expected[j] / top * g.inner_height(), double(g.inner_height()) + 1);
        const int row = g.bottom - static_cast<int>(std::lround(up));
        const int x = g.left + 1 + static_cast<int>(j);
        const int from = j == 0 ? row : previous + (row > previous ? 1 : row < previous ? -1 : 0);
        for (int y = std::min(from, row); y <= std::max(from, row); ++y) plot_inside(panel, g, x, y, colour);
        previous = row;
    }
}

// The flat distribution the y velocities start from: components uniform
// in [-50 s, 50 s] (s = sqrt(T / (2500/3)) for a starting T set, else 1),
// so N / (100 s) in each bin of width 1 whose centre lies inside.
std::vector<double> start_counts(const GasSettings& settings) {
    const double s = settings.temperature ? std::sqrt(*settings.temperature / kDrawTemperature) : 1.0;
    std::vector<double> counts(kBins, 0.0);
    for (int j = 0; j < kBins; ++j) {
        const double v = j - 99.5;
        if (std::abs(v) <= 50 * s) counts[static_cast<std::size_t>(j)] = settings.particles / (100 * s);
    }
    return counts;
}

// The Gaussian over the y velocities' bins and Maxwell-Boltzmann over the
// speeds', each bin of width 1 at its centre, for N and the last T.
std::vector<double> gaussian_counts(double particles, double T) {
    std::vector<double> counts(kBins);
    for (int j = 0; j < kBins; ++j) counts[static_cast<std::size_t>(j)] = gaussian_count(particles, T, 1, j - 99.5);
    return counts;
}
std::vector<double> maxwell_counts(double particles, double T) {
    std::vector<double> counts(kSpeedBins);
    for (int j = 0; j < kSpeedBins; ++j) counts[static_cast<std::size_t>(j)] = maxwell_count(particles, T, 1, j + 0.5);
    return counts;
}

// The legend of the curves over the velocities: a stroke in each one's
// colour, then its words.
void draw_curves_legend(const Drawing& d, const Graph& g) {
    const int y = g.legend_row();
    int x = kLabelColumn;
    const std::pair<int, std::string> strokes[] = {{kStart, d.words.velocities_start},
                                                    {kEquilibrium, d.words.velocities_equilibrium}};
    for (const auto& [colour, words] : strokes) {
        setcolor(d.panel, colour);
        line(d.panel, x, y + 3, x + kCell + 1, y + 3);
        write(d.panel, kLabel, x + 2 * kCell, y, words);
        x += (text_cells(words) + 3) * kCell;
    }
}

double largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// The y velocities now; for hard spheres also the flat start and the
// Gaussian of the last T over them, the axis reaching both curves' tops.
void draw_velocities(const Drawing& d, const Graph& g, const PanelData& data, PanelScales& scales) {
    const VelocityCounts& counts = data.velocities;
    const bool spheres = data.settings.diameter.has_value();
    draw_frame(d.panel, g, d.words.velocities_title);
    double most = *std::max_element(counts.begin(), counts.end());
    std::vector<double> start, gaussian;
    if (spheres) {
        draw_curves_legend(d, g);
        start = start_counts(data.settings);
        gaussian = gaussian_counts(data.settings.particles, data.T);
        most = std::max({most, largest(start), largest(gaussian)});
    }
    grow_axis(scales.count, most);
    const AxisScale scale = shown_scale(scales.count);
    draw_vertical_ticks(d, g, scale);
    draw_bars(d.panel, g, counts, scale.top());
    if (spheres) {
        draw_curve(d.panel, g, start, scale.top(), kStart);
        draw_curve(d.panel, g, gaussian, scale.top(), kEquilibrium);
    }
    // The bin edges -100, -50, 0, 50 and 100 under their columns' boundaries.
    draw_bin_edges(d, g, {-100, -50, 0, 50, 100}, -100);
}

// The speeds now, with the Maxwell-Boltzmann curve of the last T.
void draw_speeds(const Drawing& d, const PanelData& data, PanelScales& scales) {
    const Graph& g = kSpeeds;
    draw_frame(d.panel, g, d.words.speeds_title);
    const std::vector<double> maxwell = maxwell_counts(data.settings.particles, data.T);
    grow_axis(scales.speed_count, std::max<double>(*std::max_element(data.speeds.begin(), data.speeds.end()), largest(maxwell)));
    const AxisScale scale = shown_scale(scales.speed_count);
    draw_vertical_ticks(d, g, scale);
    draw_bars(d.panel, g, data.speeds, scale.top());
    draw_curve(d.panel, g, maxwell, scale.top(), kEquilibrium);
    draw_bin_edges(d, g, {0, 50, 100, 150, 200}, 0);
}

// The folder's text on up to two lines, the first broken after its last
// '/' or space that fits; a second line too long for its room keeps the
// folder's end, after "...".
std::vector<std::string> folder_lines(const std::string& text) {
    if (text_cells(text) <= kLineCells) return {text};
    auto starts_character = [&text](std::size_t n) { return (static_cast<unsigned char>(text[n]) & 0xC0) != 0x80; };
    std::size_t cut = 0, n = 0;
    for (int cells = 0; n < text.size(); ++n) {
        if (!starts_character(n)) continue;
        if (++cells > kLineCells) break;
        if (text[n] == '/') cut = n + 1;
        if (text[n] == ' ') cut = n;
    }
    if (cut == 0) cut = n;  // nowhere to break: cut where the line is full
    std::string rest = text.substr(cut);
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    if (text_cells(rest) <= kLineCells) return {text.substr(0, cut), rest};
    std::size_t from = rest.size();
    for (int cells = 0; cells < kLineCells - 3;) {
        --from;
        if ((static_cast<unsigned char>(rest[from]) & 0xC0) != 0x80) ++cells;
    }
    // From a folder's name on, where there is one.
    if (const std::size_t slash = rest.find('/', from); slash != std::string::npos && slash + 1 < rest.size()) {
        if (from == 0 || rest[from - 1] != '/') from = slash + 1;
    }
    return {text.substr(0, cut), "..." + rest.substr(from)};
}

void draw_files(const Drawing& d, const PanelData& data) {
    const PanelWords& w = d.words;
    write(d.panel, kLabel, kLabelColumn, kRowLastHistogram, w.histogram);
    if (data.last_histogram.empty()) {
        write(d.panel, kLabel, kValueColumn, kRowLastHistogram, w.histogram_none);
    } else {
        write(d.panel, kValue, kValueColumn, kRowLastHistogram, data.last_histogram);
    }
    if (!data.folder.empty()) {
        const std::vector<std::string> lines = folder_lines(fill(w.folder, {{"folder", data.folder}}));
        for (std::size_t n = 0; n < lines.size() && n < kFolderLines; ++n) {
            write(d.panel, kLabel, kLabelColumn, kRowFolder + static_cast<int>(n) * kLine, lines[n]);
        }
    }
    const std::size_t count = data.failing.size();
    for (std::size_t n = 0; n < count && n < kFailingLines; ++n) {
        std::string text = fill(w.cannot_write, {{"file", data.failing[n]}});
        if (n + 1 == kFailingLines && count > kFailingLines) {
            text = fill(w.cannot_write_more, {{"n", whole(static_cast<double>(count - n))}});
        }
        write(d.panel, kFailing, kLabelColumn, kRowFirstFailing + static_cast<int>(n) * kLine, text);
    }
}

void draw_units(const Drawing& d) {
    const std::vector<std::string> lines = wrap_words(d.words.units, kLineCells);
    for (std::size_t n = 0; n < lines.size() && n < kUnitsLines; ++n) {
        write(d.panel, kLabel, kLabelColumn, kRowUnits + static_cast<int>(n) * kLine, lines[n]);
    }
}

}  // namespace

std::string panel_number(double value, Language language) {
    std::string text = gcvt_text(value, kPanelDigits);
    const char mark = panel_words(language).decimal_mark;
    std::replace(text.begin(), text.end(), '.', mark);
    return text;
}

void draw_panel(PanelCanvas& panel, const PanelData& data, const Readings& readings, PanelScales& scales) {
    reset(panel);
    setcolor(panel, kSeparatorColour);
    line(panel, kSeparatorColumn, 0, kSeparatorColumn, kHeight - 1);
    const Drawing d{panel, panel_words(data.language), data.language};
    draw_run(d, data);
    draw_measurement(d, data, readings);
    if (data.settings.diameter) {
        draw_pv(d, kPvSpheres, readings, data.settings.particles, scales);
        draw_velocities(d, kHistogramSpheres, data, scales);
        draw_speeds(d, data, scales);
    } else {
        draw_pv(d, kPv, readings, data.settings.particles, scales);
        draw_velocities(d, kHistogram, data, scales);
    }
    draw_files(d, data);
    draw_units(d);
}

}  // namespace particulas
