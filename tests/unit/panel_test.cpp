// The panel's pixels, in memory: its words in each language, its numbers
// the values the data files carry for the last measurement with 4
// significant digits, its graphs put each value where its axes say (axes
// with round ticks that never shrink during a run), and red appears only
// for a file that cannot be written.
#include "4-view/panel.h"
#include "6-run/panel_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "3-canvas/font8x8.h"
#include "4-view/box_view.h"
#include "4-view/header.h"
#include "4-view/panel_settings.h"
#include "4-view/window_frame.h"
#include "1-num/number_text.h"
#include "2-sim/init.h"
#include "6-run/run.h"
#include "2-sim/step.h"
#include "tests/support/gas_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/picture_match.h"

namespace particulas {
namespace {

namespace layout = panel_layout;
using testing::pictures_equal;
using testing::Pixel;
using testing::pixels_where;

// The fields of the last line of a data file, split at " ; ", CR LF gone.
std::vector<std::string> last_record(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    if (!last.empty() && last.back() == '\r') last.pop_back();
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
        const std::size_t at = last.find(" ; ", from);
        fields.push_back(last.substr(from, at - from));
        if (at == std::string::npos) break;
        from = at + 3;
    }
    return fields;
}

// The panel shows exactly `text` in `colour` at (x, y): the panel equals
// itself with that text's cells, and the cell after them, cleared and the
// text drawn there anew.  So a longer or shorter text, another colour or a
// stray pixel in those cells all fail, with the pictures written out.
// A text that ends where something else begins (an axis's label before its
// tick) has its spare cell before it instead.
::testing::AssertionResult shows(const PanelCanvas& panel, int x, int y, int colour, const std::string& text,
                                 bool spare_before = false) {
    auto expected = std::make_unique<PanelCanvas>(panel);
    setfillstyle(*expected, kSolidFill, 0);
    const int cells = text_cells(text) + 1;
    const int left = spare_before ? std::max(1, x - layout::kCell) : x;
    bar(*expected, left, y, std::min(left + cells * layout::kCell - 1, layout::kWidth - 1), y + layout::kCell - 1);
    setcolor(*expected, colour);
    outtextxy(*expected, x, y, font_codes(text).c_str());
    ::testing::AssertionResult same = pictures_equal(panel, *expected, "panel_text");
    if (!same) same << "\n  for \"" << text << "\" at (" << x << ", " << y << ")";
    return same;
}

::testing::AssertionResult shows_reading(const PanelCanvas& panel, int row, const std::string& label,
                                         const std::string& value) {
    auto result = shows(panel, layout::kLabelColumn, row, layout::kLabel, label);
    if (!result) return result;
    return shows(panel, layout::kValueColumn, row, layout::kValue, value);
}

// A line of words and figures from the label column on, the words in the
// labels' colour and the figures in the values', as `shows` has a text.
::testing::AssertionResult shows_pieces(const PanelCanvas& panel, int row, const std::vector<TextPiece>& pieces) {
    auto expected = std::make_unique<PanelCanvas>(panel);
    setfillstyle(*expected, kSolidFill, 0);
    const int cells = text_cells(joined(pieces)) + 1;
    bar(*expected, layout::kLabelColumn, row, std::min(layout::kLabelColumn + cells * layout::kCell - 1, layout::kWidth - 1),
        row + layout::kCell - 1);
    int x = layout::kLabelColumn;
    for (const TextPiece& piece : pieces) {
        setcolor(*expected, piece.figure ? layout::kValue : layout::kLabel);
        outtextxy(*expected, x, row, font_codes(piece.text).c_str());
        x += text_cells(piece.text) * layout::kCell;
    }
    ::testing::AssertionResult same = pictures_equal(panel, *expected, "panel_line");
    if (!same) same << "\n  for \"" << joined(pieces) << "\" at row " << row;
    return same;
}

// A text whose last cell ends at column `right`, as the axes' labels are.
::testing::AssertionResult shows_right(const PanelCanvas& panel, int right, int y, const std::string& text) {
    return shows(panel, right + 1 - 8 * text_cells(text), y, layout::kLabel, text, true);
}

// The label of a vertical axis's tick at `row`, and a horizontal axis's at
// `column`.
::testing::AssertionResult shows_tick_left(const PanelCanvas& panel, const layout::Graph& g, int row,
                                           const std::string& text) {
    return shows_right(panel, g.left - layout::kTickLabelGap, row - 3, text);
}
::testing::AssertionResult shows_tick_below(const PanelCanvas& panel, const layout::Graph& g, int column,
                                            const std::string& text) {
    return shows(panel, column - 4 * text_cells(text) + 1, g.axis_row(), layout::kLabel, text);
}

// A figure as the panel writes it: 4 significant digits, the language's
// decimal mark.
std::string figure(double value, char mark = '.') {
    std::string text = gcvt_text(value, 4);
    std::replace(text.begin(), text.end(), '.', mark);
    return text;
}

std::set<Pixel> pixels_of(const PanelCanvas& panel, int colour) {
    return pixels_where(panel, [colour](int c) { return c == colour; });
}

// A run of seed 42 through its third measurement, with a histogram at pass
// 50, its files written as the program writes them; two more histograms
// wait for passes 611 and 801.
class PanelRun : public testing::InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        RunSettings settings;
        settings.seconds = 42;
        settings.keys = {{50, {'H'}}, {611, {'H'}}, {801, {'H'}}};
        settings.messages = nullptr;
        run = std::make_unique<particulas::Run>(std::move(settings), plain_sweep);
        ASSERT_TRUE(run->start(0));
        run_to(610);
    }
    void run_to(long pass) {
        while (run->passes() < pass) run->pass();
    }
    void draw(double pace = 200, bool paused = false, Language language = Language::english) {
        PanelData data = run->panel_data();
        data.pace = pace;
        data.paused = paused;
        data.language = language;
        draw_panel(*panel, data, run->readings(), scales);
    }
    std::unique_ptr<particulas::Run> run;
    std::unique_ptr<PanelCanvas> panel = std::make_unique<PanelCanvas>();
    PanelScales scales;
};

// Each figure named in words, in English and in Portuguese, with the
// values the data files hold for the last measurement, in 4 digits.
TEST_F(PanelRun, ItNamesEachFigureAndShowsTheLastMeasurementInFourDigits) {
    const std::vector<std::string> pressures = last_record("pressao.dat");
    const std::vector<std::string> pvt = last_record("pvt.dat");
    ASSERT_EQ(pressures.size(), 4u);
    ASSERT_EQ(pressures[0], "3");
    ASSERT_EQ(pvt.size(), 1u);
    const Reading& last = run->readings().last;
    ASSERT_EQ(last.k, 3);
    // The reading is what the files were written from.
    EXPECT_EQ(pressures[1], gcvt_text(last.Pre_x, 6));
    EXPECT_EQ(pressures[3], gcvt_text(last.Pre_z, 6));
    EXPECT_EQ(pvt[0], gcvt_text(last.PVT, 8));
    EXPECT_NE(run->gas().Ly, last.Ly) << "the piston moved since the measurement";

    struct Line {
        int row;
        std::string english, portuguese;
        double value;  // NAN: the text is the same in both languages
        std::string text = "";
    };
    const double Ly = run->gas().Ly;
    const Line lines[] = {
        {layout::kRowPass, "pass", "passo", NAN, "610"},
        {layout::kRowSeed, "seed", "semente", NAN, "42"},
        {layout::kRowLy, "piston (truvan): Ly", "pistão (truvan): Ly", Ly},
        {layout::kRowV, "volume V (millions)", "volume V (milhões)", 90000 * Ly / 1e6},
        {layout::kRowPre_x, "pressure, wall x = 0", "pressão, parede x = 0", last.Pre_x},
        {layout::kRowPre_y, "pressure, wall y = 0", "pressão, parede y = 0", last.Pre_y},
        {layout::kRowPre_z, "pressure, wall z = 0", "pressão, parede z = 0", last.Pre_z},
        {layout::kRowP, "mean pressure P", "pressão média P", last.P},
        {layout::kRowT, "temperature T", "temperatura T", run->gas().T},
        {layout::kRowPvtMean, "P·V/T, mean so far", "P·V/T, média até aqui", run->readings().pvt_mean},
    };
    for (const Language language : {Language::english, Language::portuguese}) {
        const bool pt = language == Language::portuguese;
        const char mark = pt ? ',' : '.';
        draw(200, false, language);
        for (const Line& line : lines) {
            const std::string value = std::isnan(line.value) ? line.text : figure(line.value, mark);
            EXPECT_TRUE(shows_reading(*panel, line.row, pt ? line.portuguese : line.english, value));
        }
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPace, pt ? "ritmo" : "pace", pt ? "200 passos/s" : "200 passes/s"));
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPvt, pt ? "P·V/T, gás ideal: N" : "P·V/T, ideal gas: N",
                                  figure(last.PVT, mark) + " (N = 1000)"));
        EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowMeasurement, layout::kTitle,
                          pt ? "medição 3, passo 600" : "measurement 3, pass 600"));
        EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowLastHistogram, layout::kLabel,
                          pt ? "histograma (tecla H)" : "histogram (key H)"));
        EXPECT_TRUE(shows(*panel, layout::kValueColumn, layout::kRowLastHistogram, layout::kValue, "VEL_0.DAT"));
        EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kPv.title_row, layout::kTitle,
                          pt ? "P em função de V (V em milhões)" : "P against V (V in millions)"));
        EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kHistogram.title_row, layout::kTitle,
                          pt ? "partículas por velocidade Vy, agora" : "particles by y velocity Vy, now"));
        const std::vector<std::string> units =
            pt ? std::vector<std::string>{"Unidades: comprimentos em unidades da",
                                          "caixa, tempo na unidade das partículas;",
                                          "massa e constante de Boltzmann valem 1."}
               : std::vector<std::string>{"Units: lengths in box units, time in", "the particles' unit; mass and",
                                          "Boltzmann's constant are 1."};
        for (std::size_t n = 0; n < units.size(); ++n) {
            EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowUnits + static_cast<int>(n) * layout::kLine,
                              layout::kLabel, units[n]));
        }
    }
    // 4 digits where the files have 6 and 8: P.V/T near 1000 keeps its
    // whole part.
    EXPECT_EQ(figure(1010.7031), "1011");
    EXPECT_EQ(figure(994.87095, ','), "994,9");
    EXPECT_EQ(panel_number(0.0498337, Language::portuguese), "0,04983");
    EXPECT_EQ(panel_number(2.7e7, Language::english), "2.7e+07");
}

// The rows kept for what a run with other settings shows stay empty in a
// run with the default ones.
TEST_F(PanelRun, TheRowsKeptForOtherSettingsAreEmpty) {
    for (const Language language : {Language::english, Language::portuguese}) {
        draw(200, false, language);
        for (const int row : {layout::kRowSettings, layout::kRowAxisTemperatures}) {
            for (int y = row; y < row + layout::kCell; ++y) {
                for (int x = 1; x < layout::kWidth; ++x) {
                    ASSERT_EQ(panel->pixels[y][x], 0) << "(" << x << ", " << y << ")";
                }
            }
        }
    }
}

// A run with settings of its own shows them in the row kept for them, and
// the last measurement's temperature along each axis in the other, in
// each language; N beside P.V/T and the pass of the first measurement are
// the run's.
TEST_F(PanelRun, ARunWithSettingsShowsThemAndTheTemperaturesByAxis) {
    RunSettings settings;
    settings.seconds = 42;
    settings.gas.particles = 4000;
    settings.gas.temperature = 800;
    settings.gas.piston = PistonRule::elastic;
    settings.gas.measure_every = 50;
    settings.messages = nullptr;
    std::filesystem::create_directory("set");
    std::filesystem::current_path("set");
    run = std::make_unique<particulas::Run>(std::move(settings), plain_sweep);
    ASSERT_TRUE(run->start(0));
    for (const Language language : {Language::english, Language::portuguese}) {
        const bool pt = language == Language::portuguese;
        draw(200, false, language);
        EXPECT_TRUE(shows_pieces(*panel, layout::kRowSettings, settings_line(run->gas_settings(), language)));
        EXPECT_EQ(joined(settings_line(run->gas_settings(), language)),
                  pt ? "N 4000 · T 800 · pistão elástico 5 u/t" : "N 4000 · T 800 · elastic piston 5 u/t")
            << "the run's sweeps per measurement left out: no room";
        EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowMeasurement, layout::kTitle,
                          pt ? "primeira medição no passo 50" : "first measurement at pass 50"));
        EXPECT_TRUE(shows_pieces(*panel, layout::kRowAxisTemperatures, axis_temperatures_line(0, 0, 0, false, language)));
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPvt, pt ? "P·V/T, gás ideal: N" : "P·V/T, ideal gas: N",
                                  "- (N = 4000)"));
    }
    run_to(100);
    const Gas& gas = run->gas();
    ASSERT_EQ(run->readings().count, 2);
    for (const Language language : {Language::english, Language::portuguese}) {
        const bool pt = language == Language::portuguese;
        const char mark = pt ? ',' : '.';
        draw(200, false, language);
        EXPECT_TRUE(shows_pieces(*panel, layout::kRowAxisTemperatures,
                                 {{pt ? "T por eixo: x " : "T by axis: x "}, {figure(gas.Tx, mark), true},
                                  {" · y "}, {figure(gas.Ty, mark), true}, {" · z "}, {figure(gas.Tz, mark), true}}));
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPvt, pt ? "P·V/T, gás ideal: N" : "P·V/T, ideal gas: N",
                                  figure(gas.PVT, mark) + " (N = 4000)"));
        EXPECT_TRUE(shows_reading(*panel, layout::kRowT, pt ? "temperatura T" : "temperature T", figure(gas.T, mark)));
    }
    EXPECT_NEAR((gas.Tx + gas.Ty + gas.Tz) / 3, gas.T, 1e-9 * gas.T) << "T is the mean of the three";

    // An N too long to stand beside P.V/T is on the settings' line alone.
    PanelData data = run->panel_data();
    data.settings.particles = 10'000'000;
    draw_panel(*panel, data, run->readings(), scales);
    EXPECT_TRUE(shows_reading(*panel, layout::kRowPvt, "P·V/T, ideal gas: N", figure(gas.PVT)));
    EXPECT_TRUE(shows_pieces(*panel, layout::kRowSettings, settings_line(data.settings, Language::english)));
}

TEST_F(PanelRun, ThePaceIsTheOneReachedOrPaused) {
    const struct {
        double pace;
        bool paused;
        const char* english;
        const char* portuguese;
    } cases[] = {{199.6, false, "200 passes/s", "200 passos/s"},
                 {123456.7, false, "123457 passes/s", "123457 passos/s"},
                 {0, false, "-", "-"},
                 {200, true, "paused", "em pausa"}};
    for (const auto& c : cases) {
        draw(c.pace, c.paused);
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPace, "pace", c.english));
        draw(c.pace, c.paused, Language::portuguese);
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPace, "ritmo", c.portuguese));
    }
}

// Where the run writes, when it is not where it started: on one line when
// it fits, else broken after a '/', and a folder too long for two lines
// keeps its end.
TEST_F(PanelRun, ItSaysWhereTheFilesAreWhenTheyAreElsewhere) {
    draw();
    for (int y = layout::kRowFolder; y < layout::kRowFolder + layout::kLine * layout::kFolderLines; ++y) {
        for (int x = 1; x < layout::kWidth; ++x) ASSERT_EQ(panel->pixels[y][x], 0) << "nothing for the folder started in";
    }
    const struct {
        std::string folder;
        Language language;
        std::vector<std::string> lines;
    } cases[] = {
        {"out/run1/", Language::english, {"files in out/run1/"}},
        {"~/Documents/particulas/2027-01-01 20-15-03 seed 42/", Language::english,
         {"files in ~/Documents/particulas/", "2027-01-01 20-15-03 seed 42/"}},
        {"~/Documentos/particulas/2027-01-01 20-15-03 seed 42 (2)/", Language::portuguese,
         {"arquivos em ~/Documentos/particulas/", "2027-01-01 20-15-03 seed 42 (2)/"}},
        {"/srv/a/very/long/path/of/folders/that/goes/on/and/on/and/on/for/ever/to/the/end/", Language::english,
         {"files in /srv/a/very/long/path/of/", "...and/on/and/on/for/ever/to/the/end/"}},
    };
    for (const auto& c : cases) {
        PanelData data = run->panel_data();
        data.folder = c.folder;
        data.language = c.language;
        draw_panel(*panel, data, run->readings(), scales);
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowFolder + static_cast<int>(n) * layout::kLine,
                              layout::kLabel, c.lines[n]));
        }
    }
}

// Red (12, and never the dark red 4) marks the failing files and nothing
// else, one line each, for as long as they fail.
TEST_F(PanelRun, RedIsForAFailingFileAlone) {
    draw();
    EXPECT_TRUE(pixels_of(*panel, 12).empty());
    EXPECT_TRUE(pixels_of(*panel, 4).empty());

    // The histogram of pass 611 meets a folder in its way; pvt.dat is gone
    // before the measurement of pass 800.
    std::filesystem::create_directory("VEL_1.DAT");
    std::filesystem::remove("pvt.dat");
    // The run looks at its files once a tick of the coarse clock (10 ms
    // at most), so the first measurement a tick later sees it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    run_to(800);
    draw();
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowFirstFailing, layout::kFailing,
                      "cannot write pvt.dat"));
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowFirstFailing + layout::kLine, layout::kFailing,
                      "cannot write VEL_1.DAT"));
    for (const auto& [x, y] : pixels_of(*panel, 12)) {
        ASSERT_TRUE(y >= layout::kRowFirstFailing && y < layout::kRowFirstFailing + 2 * layout::kLine)
            << "red at (" << x << ", " << y << ")";
    }
    EXPECT_TRUE(pixels_of(*panel, 4).empty());
    EXPECT_TRUE(shows(*panel, layout::kValueColumn, layout::kRowLastHistogram, layout::kValue, "VEL_0.DAT"));

    // The next histogram is written: its failing neighbour is no longer
    // red, while pvt.dat, failed for the run, stays so.
    run_to(801);
    draw();
    for (const auto& [x, y] : pixels_of(*panel, 12)) {
        ASSERT_TRUE(y >= layout::kRowFirstFailing && y < layout::kRowFirstFailing + layout::kLine)
            << "red at (" << x << ", " << y << ")";
    }
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowFirstFailing, layout::kFailing,
                      "cannot write pvt.dat"));
    EXPECT_TRUE(shows(*panel, layout::kValueColumn, layout::kRowLastHistogram, layout::kValue, "VEL_2.DAT"));
}

// The bar of bin j stands in column left + 1 + j, as tall as its count on
// an axis that reaches the largest count; the counts are those VEL_n.DAT
// gets from the same velocities, and gas.histo stays the last H's.
TEST(Panel, TheVelocityBarsAreTheHistogramsBins) {
    auto gas = std::make_unique<Gas>();
    testing::quiet_gas(*gas);
    for (int i = 0; i < kParticles; ++i) gas->Vy[i] = i < 600 ? 0.5f : i < 999 ? -30.5f : 99.5f;
    gas->histo[7] = 123;
    const PanelData data = gather_panel_data(*gas, GasSettings{}, 1, FrontState{}, HistogramFiles{}, {});
    EXPECT_EQ(gas->histo[7], 123);
    auto panel = std::make_unique<PanelCanvas>();
    PanelScales scales;
    draw_panel(*panel, data, Readings{}, scales);

    // 600 at most: the axis runs to 600 in steps of 200.
    const layout::Graph& g = layout::kHistogram;
    EXPECT_EQ(scales.count.step, 200);
    EXPECT_EQ(scales.count.steps, 3);
    const int rows[] = {g.bottom - 1, g.bottom - 1 - 21, g.bottom - 1 - 43, g.top + 1};
    for (int n = 0; n <= 3; ++n) EXPECT_TRUE(shows_tick_left(*panel, g, rows[n], std::to_string(200 * n)));
    for (const int edge : {-100, -50, 0, 50, 100}) {
        EXPECT_TRUE(shows(*panel, g.left + 1 + edge + 100 - 4 * static_cast<int>(std::to_string(edge).size()),
                          g.axis_row(), layout::kLabel, std::to_string(edge)));
    }
    // Bins labelled 0, -31 and 99 (VEL_n.DAT's lines 100, 69 and 199).
    std::vector<int> want(kBins, 0);
    want[100] = g.inner_height();                                           // 600 of 600
    want[69] = static_cast<int>(std::lround(399.0 / 600 * g.inner_height()));  // 399 of 600
    want[199] = 1;                                                          // 1 of 600 still shows
    for (int j = 0; j < kBins; ++j) {
        const int x = g.left + 1 + j;
        int height = 0;
        for (int y = g.bottom - 1; y > g.top; --y) {
            const int colour = panel->pixels[y][x];
            if (colour == layout::kBars && height == g.bottom - 1 - y) ++height;
            else ASSERT_EQ(colour, 0) << "bin " << j << ", row " << y << ": bars stand on the bottom, in one piece";
        }
        EXPECT_EQ(height, want[static_cast<std::size_t>(j)]) << "bin " << j << " (label " << j - 100 << ")";
    }
}

// The readings of a run that went from V = 1.8e7 down to 1.8e6 at T = 900,
// then one more measurement at T = 450: the points sit where the axes say,
// the isotherm is that of the last T, and the last point is marked.
TEST(Panel, ThePvGraphPutsEachMeasurementOnItsAxes) {
    Readings readings;
    const double points[][2] = {{1.8e7, 0.05}, {9e6, 0.1}, {4.5e6, 0.2}, {1.8e6, 0.5}};
    for (const auto& [V, P] : points) {
        Reading r;
        r.V = V;
        r.P = P;
        r.T = 900;
        add_reading(readings, r);
    }
    Reading last;
    last.V = 3.6e6;
    last.P = 0.125;
    last.T = 450;
    add_reading(readings, last);
    auto panel = std::make_unique<PanelCanvas>();
    PanelScales scales;
    draw_panel(*panel, PanelData{}, readings, scales);

    // Both axes from 0 to their top, over the inner area's first to last
    // pixel: V in millions to 20 in steps of 5, P to 0.5 in steps of 0.1,
    // each tick labelled.
    const layout::Graph& g = layout::kPv;
    const double v_top = 2e7, p_top = 0.5;
    auto column = [&](double V) { return g.left + 1 + static_cast<int>(std::lround(V / v_top * (g.inner_width() - 1))); };
    auto row = [&](double P) { return g.bottom - 1 - static_cast<int>(std::lround(P / p_top * (g.inner_height() - 1))); };
    const char* p_labels[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5"};
    for (int n = 0; n <= 5; ++n) EXPECT_TRUE(shows_tick_left(*panel, g, row(0.1 * n), p_labels[n]));
    const char* v_labels[] = {"0", "5", "10", "15", "20"};
    for (int n = 0; n <= 4; ++n) EXPECT_TRUE(shows_tick_below(*panel, g, column(5e6 * n), v_labels[n]));
    for (int n = 0; n <= 4; ++n) {
        for (int y = g.bottom + 1; y <= g.bottom + layout::kTick; ++y) EXPECT_EQ(panel->pixels[y][column(5e6 * n)], layout::kAxes);
    }
    for (const auto& [V, P] : points) {
        EXPECT_EQ(panel->pixels[row(P)][column(V)], layout::kPoint) << "V " << V << ", P " << P;
    }
    const int lx = column(last.V), ly = row(last.P);
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(panel->pixels[ly][lx + d], layout::kLatest);
        EXPECT_EQ(panel->pixels[ly + d][lx], layout::kLatest);
    }

    // In every column the isotherm of T = 450 passes within a pixel of
    // P = 1000 x 450 / V, wherever that lies inside the frame; it runs
    // through the last point, whose mark is drawn over it.
    int columns_checked = 0;
    for (int x = g.left + 1; x < g.right; ++x) {
        const double V = v_top * (x - g.left - 1) / (g.inner_width() - 1);
        if (V <= 0 || 1000 * 450 / V > p_top) continue;
        const int want = row(1000 * 450 / V);
        bool near = false;
        for (int y = want - 1; y <= want + 1; ++y) {
            near = near || panel->pixels[y][x] == layout::kIsotherm || panel->pixels[y][x] == layout::kLatest;
        }
        EXPECT_TRUE(near) << "column " << x;
        ++columns_checked;
    }
    EXPECT_GT(columns_checked, g.inner_width() * 9 / 10);
    // Nothing of the graph outside its frame, but the legend.
    for (const auto& [x, y] : pixels_of(*panel, layout::kIsotherm)) {
        const bool legend = y >= g.legend_row() && y < g.legend_row() + layout::kCell;
        EXPECT_TRUE(legend || (x > g.left && x < g.right && y > g.top && y < g.bottom)) << "(" << x << ", " << y << ")";
    }
    for (const auto& [x, y] : pixels_of(*panel, layout::kPoint)) {
        const bool legend = y >= g.legend_row() && y < g.legend_row() + layout::kCell;
        EXPECT_TRUE(legend || (x > g.left && x < g.right && y > g.top && y < g.bottom)) << "(" << x << ", " << y << ")";
    }
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn, g.legend_row(), layout::kPoint, "+"));
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn + 2 * 8, g.legend_row(), layout::kLabel, "measured"));
}

TEST(Panel, BeforeTheFirstMeasurementItSaysSo) {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 7);
    auto panel = std::make_unique<PanelCanvas>();
    PanelScales scales;
    draw_panel(*panel, gather_panel_data(*gas, GasSettings{}, 9, FrontState{}, HistogramFiles{}, {}), Readings{}, scales);
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowMeasurement, layout::kTitle,
                      "first measurement at pass 200"));
    for (const auto& [row, label] : {std::pair{layout::kRowPre_x, "pressure, wall x = 0"},
                                     std::pair{layout::kRowPvtMean, "P·V/T, mean so far"}}) {
        EXPECT_TRUE(shows_reading(*panel, row, label, "-"));
    }
    EXPECT_TRUE(shows_reading(*panel, layout::kRowPvt, "P·V/T, ideal gas: N", "- (N = 1000)"));
    EXPECT_TRUE(shows_reading(*panel, layout::kRowSeed, "seed", "7"));
    EXPECT_TRUE(shows_reading(*panel, layout::kRowPace, "pace", "-"));
    EXPECT_TRUE(shows(*panel, layout::kValueColumn, layout::kRowLastHistogram, layout::kLabel, "none yet"));
    const layout::Graph& g = layout::kPv;
    const std::string none = "no measurement yet";
    EXPECT_TRUE(shows(*panel, (g.left + g.right + 1 - 8 * static_cast<int>(none.size())) / 2,
                      (g.top + g.bottom - 8) / 2, layout::kLabel, none));
    EXPECT_TRUE(pixels_of(*panel, layout::kIsotherm).size() > 0) << "the legend stays";
    EXPECT_EQ(scales.P.steps, 0) << "no scale before there is anything to show";
    EXPECT_EQ(scales.V.steps, 0);
}

// The seed shown starts the same gas: the generator's 16 bits of the clock.
TEST(Panel, AClockSeedIsShownAsTheSeedThatStartsTheSameGas) {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 1700000000);
    auto again = std::make_unique<Gas>();
    const std::uint16_t seed = gather_panel_data(*gas, GasSettings{}, 0, FrontState{}, HistogramFiles{}, {}).seed;
    init_gas(*again, seed);
    EXPECT_EQ(std::memcmp(gas->Vy, again->Vy, sizeof gas->Vy), 0);
    EXPECT_EQ(seed, 1700000000 % 65536);
}

// The step is 1, 2 or 5 times a power of ten, the top the fewest steps
// that reach the largest value, at most 5 of them.
TEST(AxisScale, StepsOfOneTwoOrFiveReachTheLargestValueInAtMostFive) {
    const struct {
        double largest, step;
        int steps;
    } cases[] = {
        {0.046, 0.01, 5}, {0.05, 0.01, 5},  {0.051, 0.02, 3}, {0.47, 0.1, 5}, {1, 0.2, 5},     {1.01, 0.5, 3},
        {7, 2, 4},        {9.5, 2, 5},      {18, 5, 4},       {27, 10, 3},    {41, 10, 5},     {600, 200, 3},
        {3.7e-5, 1e-5, 4}, {2.7e7, 1e7, 3}, {0, 0.2, 5},      {-3, 0.2, 5},   {NAN, 0.2, 5},   {INFINITY, 0.2, 5},
    };
    for (const auto& c : cases) {
        const AxisScale scale = axis_scale(c.largest);
        EXPECT_DOUBLE_EQ(scale.step, c.step) << c.largest;
        EXPECT_EQ(scale.steps, c.steps) << c.largest;
    }
    // Over fourteen decades: the top reaches the largest value, and the
    // next smaller step of the ladder would need more than 5 steps.
    for (double largest = 1.234e-6; largest < 1e9; largest *= 1.07) {
        const AxisScale scale = axis_scale(largest);
        const double decade = std::pow(10.0, std::floor(std::log10(scale.step) + 1e-9));
        const double mantissa = scale.step / decade;
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
            << largest << ": step " << scale.step;
        EXPECT_GE(scale.top() * (1 + 1e-9), largest);
        EXPECT_LE(scale.steps, kMostSteps);
        const double smaller = std::abs(mantissa - 1) < 1e-9 ? 0.5 * decade : std::abs(mantissa - 2) < 1e-9 ? decade : 2 * decade;
        EXPECT_GT(largest / smaller, kMostSteps * (1 + 1e-12)) << largest << ": " << smaller << " would do";
    }
}

TEST(AxisScale, GrowsWithTheLargestValueAndNeverShrinks) {
    const struct {
        double largest, top;
    } sequence[] = {{NAN, 0}, {0.031, 0.04}, {0.02, 0.04}, {0.046, 0.05}, {0.051, 0.06}, {0.04, 0.06},
                    {0, 0.06}, {0.3, 0.3},   {0.1, 0.3},   {-1, 0.3},     {0.31, 0.4}};
    AxisScale scale;
    for (const auto& [largest, top] : sequence) {
        grow_axis(scale, largest);
        EXPECT_DOUBLE_EQ(scale.top(), top) << "after " << largest;
    }
    EXPECT_DOUBLE_EQ(shown_scale(AxisScale{}).top(), 1) << "an axis with nothing yet";
}

// The histogram's tallest bin rises and falls as the particles meet the
// piston; its axis stays at the highest it has reached, through a whole
// run, and a new run starts with scales of its own.
TEST_F(PanelRun, TheGraphsScalesNeverShrinkDuringARunAndStartAfreshWithTheNext) {
    PanelScales before = run->panel_scales();
    bool held = false;
    for (long pass = 620; pass <= 6000; pass += 20) {
        run_to(pass);
        run->panel();
        const PanelScales& now = run->panel_scales();
        EXPECT_GE(now.count.top(), before.count.top()) << "pass " << pass;
        EXPECT_GE(now.P.top(), before.P.top()) << "pass " << pass;
        EXPECT_GE(now.V.top(), before.V.top()) << "pass " << pass;
        const VelocityCounts counts = run->panel_data().velocities;
        const double tallest = *std::max_element(counts.begin(), counts.end());
        EXPECT_GE(now.count.top(), tallest);
        held = held || axis_scale(tallest).top() < now.count.top();
        before = now;
    }
    EXPECT_TRUE(held) << "the tallest bin never fell below a scale it had grown: the run did not test the hold";

    RunSettings settings;
    settings.seconds = 42;
    settings.messages = nullptr;
    std::filesystem::create_directory("next");
    std::filesystem::current_path("next");
    particulas::Run next(std::move(settings), plain_sweep);
    ASSERT_TRUE(next.start(0));
    EXPECT_EQ(next.panel_scales().count.steps, 0);
    next.panel();
    const VelocityCounts counts = next.panel_data().velocities;
    EXPECT_DOUBLE_EQ(next.panel_scales().count.top(), axis_scale(*std::max_element(counts.begin(), counts.end())).top());
    std::filesystem::current_path("..");
}

// The window's frame: the picture pixel for pixel, the panel right of it.
TEST(WindowFrame, IsThePictureUnchangedWithThePanelBesideIt) {
    auto screen = std::make_unique<Graphics>();
    initgraph(*screen, nullptr, nullptr, "");
    draw_header(*screen);
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 3);
    redraw_box(*screen, *gas);
    auto panel = std::make_unique<PanelCanvas>();
    PanelScales scales;
    draw_panel(*panel, gather_panel_data(*gas, GasSettings{}, 10, FrontState{}, HistogramFiles{}, {}), Readings{}, scales);
    auto frame = std::make_unique<WindowFrame>();
    compose_frame(*frame, *screen, *panel);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const int want = x < kScreenWidth ? screen->pixels[y][x] : panel->pixels[y][x - kScreenWidth];
            ASSERT_EQ(frame->pixels[y][x], want) << "(" << x << ", " << y << ")";
        }
    }
}

}  // namespace
}  // namespace particulas
