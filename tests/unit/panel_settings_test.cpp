// The panel's line of a run's settings and its line of the temperatures by
// axis, as text: the settings that differ from the default in the words of
// each language, fitted to a line of the panel by brief forms and, past
// them, by leaving out the last parts.
#include "4-view/panel_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "4-view/panel_layout.h"

namespace particulas {
namespace {

constexpr Language kEnglish = Language::english, kPortuguese = Language::portuguese;

TEST(PanelSettings, NamesWhatDiffersFromTheDefaultInEachLanguage) {
    const struct {
        const char* name;
        std::function<void(GasSettings&)> set;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {"N alone", [](GasSettings& s) { s.particles = 4000; }, "N 4000", "N 4000"},
        {"a gas for the adiabat",
         [](GasSettings& s) {
             s.particles = 4000;
             s.temperature = 800;
             s.piston = PistonRule::elastic;
         },
         "N 4000 · T 800 · elastic piston 5 u/t", "N 4000 · T 800 · pistão elástico 5 u/t"},
        {"the default piston at another speed", [](GasSettings& s) { s.piston_speed = 2.5; },
         "N 1000 · truvan piston 2.5 u/t", "N 1000 · pistão truvan 2,5 u/t"},
        // Held, a rule makes no difference: the piston is a still wall.
        {"the volume held, T in steps (brief: the height)",
         [](GasSettings& s) {
             s.piston_speed = 0;
             s.height = 150;
             s.temperature = 200;
             s.piston = PistonRule::elastic;
         },
         "N 1000 · T 200 · piston held · Ly 150", "N 1000 · T 200 · pistão parado · Ly 150"},
        {"the volume held, nothing else", [](GasSettings& s) { s.piston_speed = 0; },
         "N 1000 · piston held", "N 1000 · pistão parado"},
        {"another start for the piston", [](GasSettings& s) { s.height = 200.5; },
         "N 1000 · start Ly 200.5", "N 1000 · Ly inicial 200,5"},
        {"measurements more often", [](GasSettings& s) { s.measure_every = 50; },
         "N 1000 · measured every 50", "N 1000 · medição a cada 50"},
        {"a temperature in 4 digits", [](GasSettings& s) { s.temperature = 1234.5678; },
         "N 1000 · T 1235", "N 1000 · T 1235"},
        // Too much for a line: brief forms from the last part back, then
        // the last part left out.
        {"every setting",
         [](GasSettings& s) {
             s.particles = 4000;
             s.temperature = 800;
             s.piston = PistonRule::elastic;
             s.measure_every = 50;
         },
         "N 4000 · T 800 · elastic piston 5 u/t", "N 4000 · T 800 · pistão elástico 5 u/t"},
        {"the largest of each",
         [](GasSettings& s) {
             s.particles = 10'000'000;
             s.temperature = 1.234567e30;
             s.piston = PistonRule::elastic;
             s.piston_speed = 1000;
             s.height = 20.25;
             s.measure_every = 1'000'000;
         },
         "N 10000000 · T 1.235e+30", "N 10000000 · T 1,235e+30"},
    };
    for (const auto& c : cases) {
        GasSettings settings;
        c.set(settings);
        for (const auto& [language, want] : {std::pair{kEnglish, c.english}, std::pair{kPortuguese, c.portuguese}}) {
            const std::vector<TextPiece> line = settings_line(settings, language);
            EXPECT_EQ(joined(line), want) << c.name;
            EXPECT_LE(text_cells(joined(line)), panel_layout::kLineCells) << c.name;
        }
    }
}

// The words are the labels' and the figures the values': what the
// panel draws in grey and what in white.
TEST(PanelSettings, KeepsTheFiguresApartFromTheWords) {
    GasSettings settings;
    settings.particles = 4000;
    settings.temperature = 800;
    const std::vector<TextPiece> want{{"N "}, {"4000", true}, {" · T "}, {"800", true}};
    EXPECT_EQ(settings_line(settings, kEnglish), want);
    const std::vector<TextPiece> axes{{"T by axis: x "}, {"821.4", true}, {" · y "}, {"3196", true},
                                      {" · z "},         {"800", true}};
    EXPECT_EQ(axis_temperatures_line(821.43, 3196.2, 800.04, true, kEnglish), axes);
}

TEST(PanelSettings, TheTemperaturesByAxisFitALineInEachLanguage) {
    const struct {
        double Tx, Ty, Tz;
        bool measured;
        const char* english;
        const char* portuguese;
    } cases[] = {
        {821.43, 3196.2, 800.04, true, "T by axis: x 821.4 · y 3196 · z 800", "T por eixo: x 821,4 · y 3196 · z 800"},
        {0, 0, 0, false, "T by axis: x - · y - · z -", "T por eixo: x - · y - · z -"},
        // An adiabat's end: the brief form.
        {856.6, 45877.9, 850.1, true, "Tx Ty Tz 856.6 4.588e+04 850.1", "Tx Ty Tz 856,6 4,588e+04 850,1"},
        {1.5e29, 2.5e-29, 3.333e-29, true, "Tx Ty Tz 1.5e+29 2.5e-29 3.333e-29", "Tx Ty Tz 1,5e+29 2,5e-29 3,333e-29"},
    };
    for (const auto& c : cases) {
        for (const auto& [language, want] : {std::pair{kEnglish, c.english}, std::pair{kPortuguese, c.portuguese}}) {
            const std::string line = joined(axis_temperatures_line(c.Tx, c.Ty, c.Tz, c.measured, language));
            EXPECT_EQ(line, want);
            EXPECT_LE(text_cells(line), panel_layout::kLineCells) << line;
        }
    }
}

}  // namespace
}  // namespace particulas
