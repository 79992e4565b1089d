// The panel's pixels, in memory: its numbers are the texts the data files
// carry for the last measurement, its graphs put each value where its axes
// say, and red appears only for a file that cannot be written.
#include "4-view/panel.h"
#include "6-run/panel_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "4-view/box_view.h"
#include "4-view/header.h"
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
::testing::AssertionResult shows(const PanelCanvas& panel, int x, int y, int colour, const std::string& text) {
    auto expected = std::make_unique<PanelCanvas>(panel);
    setfillstyle(*expected, kSolidFill, 0);
    const int cells = static_cast<int>(text.size()) + 1;
    bar(*expected, x, y, x + cells * layout::kCell - 1, y + layout::kCell - 1);
    setcolor(*expected, colour);
    outtextxy(*expected, x, y, text.c_str());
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
    void draw(double pace = 200, bool paused = false) {
        PanelData data = run->panel_data();
        data.pace = pace;
        data.paused = paused;
        draw_panel(*panel, data, run->readings());
    }
    std::unique_ptr<particulas::Run> run;
    std::unique_ptr<PanelCanvas> panel = std::make_unique<PanelCanvas>();
};

TEST_F(PanelRun, ItShowsTheLastMeasurementAsTheDataFilesHaveIt) {
    draw();
    const std::vector<std::string> pressures = last_record("pressao.dat");
    const std::vector<std::string> pvt = last_record("pvt.dat");
    ASSERT_EQ(pressures.size(), 4u);
    ASSERT_EQ(pressures[0], "3");
    ASSERT_EQ(pvt.size(), 1u);
    const Reading& last = run->readings().last;
    ASSERT_EQ(last.k, 3);

    const struct {
        int row;
        const char* label;
        std::string value;
    } lines[] = {
        {layout::kRowPass, "pass", "610"},
        {layout::kRowSeed, "seed", "42"},
        {layout::kRowPace, "pace", "200 sweeps/s"},
        // The piston now, ten sweeps after the measurement.
        {layout::kRowLy, "Ly", gcvt_text(run->gas().Ly, 6)},
        {layout::kRowV, "V", gcvt_text(90000 * run->gas().Ly, 6)},
        {layout::kRowMeasurement, "measurement", pressures[0] + " at V " + gcvt_text(90000 * last.Ly, 6)},
        {layout::kRowPre_x, "Pre_x", pressures[1]},
        {layout::kRowPre_y, "Pre_y", pressures[2]},
        {layout::kRowPre_z, "Pre_z", pressures[3]},
        {layout::kRowP, "P", gcvt_text(last.P, 6)},
        {layout::kRowT, "T", gcvt_text(run->gas().T, 6)},
        {layout::kRowPvt, "P.V/T", pvt[0]},
    };
    for (const auto& line : lines) EXPECT_TRUE(shows_reading(*panel, line.row, line.label, line.value));
    EXPECT_NE(run->gas().Ly, last.Ly) << "the piston moved since the measurement";

    const std::string mean = gcvt_text(run->readings().pvt_mean, 8);
    EXPECT_TRUE(shows_reading(*panel, layout::kRowPvtMean, "mean P.V/T", mean));
    EXPECT_TRUE(shows(*panel, layout::kValueColumn + 8 * static_cast<int>(mean.size()), layout::kRowPvtMean,
                      layout::kLabel, " over 3"));
    EXPECT_TRUE(shows(*panel, layout::kLabelColumn, layout::kRowLastHistogram, layout::kLabel, "H wrote"));
    EXPECT_TRUE(shows(*panel, layout::kValueColumn, layout::kRowLastHistogram, layout::kValue, "VEL_0.DAT"));
}

TEST_F(PanelRun, ThePaceIsTheOneReachedOrPaused) {
    const struct {
        double pace;
        bool paused;
        const char* text;
    } cases[] = {{199.6, false, "200 sweeps/s"}, {123456.7, false, "123457 sweeps/s"}, {0, false, "-"},
                 {200, true, "paused"}};
    for (const auto& c : cases) {
        draw(c.pace, c.paused);
        EXPECT_TRUE(shows_reading(*panel, layout::kRowPace, "pace", c.text));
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
    draw_panel(*panel, data, Readings{});

    const layout::Graph& g = layout::kHistogram;
    EXPECT_TRUE(shows(*panel, g.left, g.scale_row(), layout::kLabel, "count 600"));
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
    draw_panel(*panel, PanelData{}, readings);

    const layout::Graph& g = layout::kPv;
    EXPECT_TRUE(shows(*panel, g.left, g.scale_row(), layout::kLabel, "P 0.5"));
    EXPECT_TRUE(shows(*panel, g.left, g.axis_row(), layout::kLabel, "0"));
    EXPECT_TRUE(shows(*panel, g.right + 1 - 7 * 8, g.axis_row(), layout::kLabel, "V 2e+07"));

    // Both axes from 0 to their top, over the inner area's first to last
    // pixel.
    const double v_top = 2e7, p_top = 0.5;
    auto column = [&](double V) { return g.left + 1 + static_cast<int>(std::lround(V / v_top * (g.inner_width() - 1))); };
    auto row = [&](double P) { return g.bottom - 1 - static_cast<int>(std::lround(P / p_top * (g.inner_height() - 1))); };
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
    // Nothing of the graph outside its frame, but the isotherm's legend.
    for (const auto& [x, y] : pixels_of(*panel, layout::kIsotherm)) {
        const bool legend = y >= g.title_row && y < g.title_row + layout::kCell;
        EXPECT_TRUE(legend || (x > g.left && x < g.right && y > g.top && y < g.bottom)) << "(" << x << ", " << y << ")";
    }
    for (const auto& [x, y] : pixels_of(*panel, layout::kPoint)) {
        EXPECT_TRUE(x > g.left && x < g.right && y > g.top && y < g.bottom) << "(" << x << ", " << y << ")";
    }
}

TEST(Panel, BeforeTheFirstMeasurementItSaysSo) {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 7);
    auto panel = std::make_unique<PanelCanvas>();
    draw_panel(*panel, gather_panel_data(*gas, GasSettings{}, 9, FrontState{}, HistogramFiles{}, {}), Readings{});
    EXPECT_TRUE(shows_reading(*panel, layout::kRowMeasurement, "measurement", "none yet"));
    for (const auto& [row, label] : {std::pair{layout::kRowPre_x, "Pre_x"}, std::pair{layout::kRowPvt, "P.V/T"},
                                     std::pair{layout::kRowPvtMean, "mean P.V/T"}}) {
        EXPECT_TRUE(shows_reading(*panel, row, label, "-"));
    }
    EXPECT_TRUE(shows_reading(*panel, layout::kRowSeed, "seed", "7"));
    EXPECT_TRUE(shows_reading(*panel, layout::kRowPace, "pace", "-"));
    EXPECT_TRUE(shows(*panel, layout::kValueColumn, layout::kRowLastHistogram, layout::kLabel, "nothing yet"));
    const layout::Graph& g = layout::kPv;
    const std::string none = "no measurement yet";
    EXPECT_TRUE(shows(*panel, (g.left + g.right + 1 - 8 * static_cast<int>(none.size())) / 2,
                      (g.top + g.bottom - 8) / 2, layout::kLabel, none));
    EXPECT_TRUE(pixels_of(*panel, layout::kIsotherm).size() > 0) << "the legend stays";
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

TEST(Panel, AxesEndOnAShortRoundNumberAtOrAboveTheLargestValue) {
    const double cases[][2] = {{0.047, 0.05}, {0.05, 0.05}, {0.4706, 0.5}, {1000, 1000}, {1001, 1200},
                               {2.7e7, 3e7}, {13, 15}, {21, 25}, {7, 8}, {9, 10}, {1, 1},
                               {0, 1}, {-3, 1}, {NAN, 1}, {INFINITY, 1}};
    for (const auto& [largest, top] : cases) EXPECT_DOUBLE_EQ(axis_top(largest), top) << largest;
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
    draw_panel(*panel, gather_panel_data(*gas, GasSettings{}, 10, FrontState{}, HistogramFiles{}, {}), Readings{});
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
