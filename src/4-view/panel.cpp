#include "4-view/panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "1-num/number_text.h"
#include "2-sim/data_format.h"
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
// tick and ending left of the frame.
void draw_vertical_ticks(const Drawing& d, const Graph& g, const AxisScale& scale) {
    for (int n = 0; n <= scale.steps; ++n) {
        const int y = row_of(g, static_cast<double>(n) / scale.steps);
        setcolor(d.panel, kAxes);
        line(d.panel, g.left - kTick, y, g.left - 1, y);
        write_right(d.panel, kLabel, g.left - kTickLabelGap, y - kCell / 2 + 1, d.number(n * scale.step));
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
void draw_pv(const Drawing& d, const Readings& readings, double particles, PanelScales& scales) {
    const Graph& g = kPv;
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

void draw_velocities(const Drawing& d, const VelocityCounts& counts, PanelScales& scales) {
    const Graph& g = kHistogram;
    draw_frame(d.panel, g, d.words.velocities_title);
    grow_axis(scales.count, *std::max_element(counts.begin(), counts.end()));
    const AxisScale scale = shown_scale(scales.count);
    draw_vertical_ticks(d, g, scale);

    setcolor(d.panel, kBars);
    for (int j = 0; j < kBins; ++j) {
        const int count = counts[static_cast<std::size_t>(j)];
        if (count <= 0) continue;
        // A bin that holds any particle shows, however tall the others.
        const int height = std::max(1, static_cast<int>(std::lround(count / scale.top() * g.inner_height())));
        const int x = g.left + 1 + j;
        line(d.panel, x, g.bottom - 1, x, g.bottom - std::min(height, g.inner_height()));
    }

    // The bin edges -100, -50, 0, 50 and 100 under their columns' boundaries.
    for (const int edge : {-100, -50, 0, 50, 100}) {
        const std::string label = whole(edge);
        const int boundary = g.left + 1 + edge + 100;
        setcolor(d.panel, kAxes);
        line(d.panel, boundary, g.bottom + 1, boundary, g.bottom + kTick);
        write(d.panel, kLabel, boundary - text_width(label) / 2, g.axis_row(), label);
    }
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
    draw_pv(d, readings, data.settings.particles, scales);
    draw_velocities(d, data.velocities, scales);
    draw_files(d, data);
    draw_units(d);
}

}  // namespace particulas
