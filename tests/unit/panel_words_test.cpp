// The panel's words: the language a user gets from the locale, --lang and
// the browser, and texts in each language that fit their places on the
// panel in characters the font has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "3-canvas/font8x8.h"
#include "4-view/panel_layout.h"
#include "4-view/panel_words.h"

namespace particulas {
namespace {

namespace layout = panel_layout;

// These two are the expected values in the tables below and the list both table-wide tests loop
// over, so a third language would have to be added to those loops by hand.
constexpr Language kEnglish = Language::english, kPortuguese = Language::portuguese;

// LC_ALL first, then LC_MESSAGES, then LANG: the first set and not empty.
TEST(PanelLanguage, TheLocalesVariablesChooseItAsPosixOrdersThem) {
    // In a row nullptr stands for a variable that is unset and "" for one set but empty; both pass
    // the choice on to the next. So {"", nullptr, "pt_BR.UTF-8"} gives Portuguese, while {"C",
    // nullptr, "pt_BR.UTF-8"} gives English: "C" is a value, and it ends the search before LANG is
    // read.
    const struct {
        const char *lc_all, *lc_messages, *lang;
        Language want;
    } cases[] = {
        {nullptr, nullptr, nullptr, kEnglish},
        {nullptr, nullptr, "pt_BR.UTF-8", kPortuguese},
        {nullptr, nullptr, "pt_PT.UTF-8", kPortuguese},
        {nullptr, nullptr, "pt", kPortuguese},
        {nullptr, nullptr, "en_US.UTF-8", kEnglish},
        {nullptr, nullptr, "de_DE.UTF-8", kEnglish},
        {nullptr, nullptr, "C.UTF-8", kEnglish},
        {nullptr, nullptr, "POSIX", kEnglish},
        {nullptr, nullptr, "", kEnglish},
        {"C", nullptr, "pt_BR.UTF-8", kEnglish},
        {"", nullptr, "pt_BR.UTF-8", kPortuguese},
        {"", "", "pt_BR.UTF-8", kPortuguese},
        {nullptr, "en_GB.UTF-8", "pt_BR.UTF-8", kEnglish},
        {nullptr, "pt_BR.UTF-8", "en_US.UTF-8", kPortuguese},
        {"pt_BR.UTF-8", "en_US.UTF-8", "en_US.UTF-8", kPortuguese},
        {"en_US.UTF-8", "pt_BR.UTF-8", "pt_BR.UTF-8", kEnglish},
        {nullptr, "C", "pt_BR.UTF-8", kEnglish},
    };
    for (const auto& c : cases) {
        // Keeps unset and empty apart in a failure message: null becomes the word unset, ""
        // becomes ''. The null check has to come first, since append needs a real string.
        auto shown = [](const char* value) {
            return value == nullptr ? std::string("unset") : std::string(1, '\'').append(value).append(1, '\'');
        };
        // All three arguments have the same type, so the compiler would not notice two of them
        // swapped; the rows with different languages in different variables do.
        EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.want)
            << "LC_ALL " << shown(c.lc_all) << ", LC_MESSAGES " << shown(c.lc_messages) << ", LANG " << shown(c.lang);
    }
}

TEST(PanelLanguage, TheBrowsersTagAndLangName) {
    // Case does not matter in a browser's tag, and neither does the region after the language.
    for (const char* tag : {"pt-BR", "pt", "pt-PT", "PT-br"}) EXPECT_EQ(language_of(tag), kPortuguese) << tag;
    // Whatever is not Portuguese falls back to English, including "p" and "", which are too short
    // to hold a language code.
    for (const char* tag : {"en-US", "en", "es-ES", "p", "", "de"}) EXPECT_EQ(language_of(tag), kEnglish) << tag;
    EXPECT_EQ(language_named("pt"), kPortuguese);
    EXPECT_EQ(language_named("en"), kEnglish);
    // Unlike a browser's tag, a name must match exactly and has no fallback: "PT" is Portuguese to
    // language_of but gives an empty result here, so a caller can tell a wrong name from English.
    for (const char* name : {"PT", "pt_BR", "english", "", "fr"}) EXPECT_FALSE(language_named(name)) << name;
}

TEST(PanelWords, FiguresGoWhereEachLanguagePutsThem) {
    // Figures are matched by name, not by position: the next call gives them in the other order
    // and each still lands in its own place.
    EXPECT_EQ(fill("measurement {k}, pass {pass}", {{"k", "3"}, {"pass", "600"}}), "measurement 3, pass 600");
    EXPECT_EQ(fill("medição {k}, no passo {pass}", {{"pass", "600"}, {"k", "3"}}), "medição 3, no passo 600");
    EXPECT_EQ(fill("{a}{a} {b} {", {{"a", "x"}}), "xx {b} {") << "a name not given, or unclosed, stays";
    // The flag marks a piece as a figure; pieces without it are plain words. {x} has no figure, so
    // it stays inside the words around it and does not split them, while {a}{b} with "1" and "2"
    // joins into the single piece "12".
    const std::vector<TextPiece> pieces{{"N "}, {"4000", true}, {" · x {x} "}, {"12", true}};
    EXPECT_EQ(fill_pieces("N {n} · x {x} {a}{b}", {{"n", "4000"}, {"a", "1"}, {"b", "2"}}), pieces)
        << "figures side by side are one piece";
}

TEST(PanelWords, WrapsAtSpacesAndCutsOnlyAWordLongerThanALine) {
    // Widths count characters, not bytes: "açúcar é" takes 8 cells though it is 11 bytes in UTF-8.
    // "one two three" is 13 cells, so at 12 its last word moves down. Two spaces shrink to one,
    // the tail of a cut word shares its line with the next word ("ij k"), and an empty text gives
    // no lines rather than one empty line.
    const struct {
        const char* text;
        int cells;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 13, {"one two three"}},
        {"one two three", 12, {"one two", "three"}},
        {"one  two", 7, {"one two"}},
        {"açúcar é doce", 8, {"açúcar é", "doce"}},
        {"abcdefghij k", 4, {"abcd", "efgh", "ij k"}},
        {"", 5, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_words(c.text, c.cells), c.lines) << c.text << " in " << c.cells;
    // Eight characters in ten bytes, as ã and the middle dot take two bytes each.
    EXPECT_EQ(text_cells("pressão·"), 8);
}

// The font draws every character of both tables: the Portuguese accents and
// the middle dot as codes of their own, nothing as '?'.
TEST(PanelWords, TheFontHasEveryCharacterOfBothLanguages) {
    // A hex escape runs on for as long as hex digits follow. These two end where they should
    // because V and o are not hex digits; before a letter from a to f the literal would have to be
    // split.
    EXPECT_EQ(font_codes("P·V/T pressão"), "P\xB7V/T press\xE3o");
    EXPECT_EQ(font_codes("€ x"), "? x") << "a character the font lacks";
    EXPECT_EQ(font_codes("plain ASCII ~"), "plain ASCII ~");
    for (const Language language : {kEnglish, kPortuguese}) {
        const PanelWords& w = panel_words(language);
        // The list is written by hand, so a text added to PanelWords is checked only once it is
        // named here too. The texts go in unfilled, without the figures that later replace their
        // names in braces.
        for (const char* text : {w.pass, w.seed, w.pace, w.pace_value, w.paused, w.not_known, w.piston, w.volume,
                                 w.measurement, w.first_measurement, w.wall_pressure, w.mean_pressure,
                                 w.temperature, w.pvt, w.pvt_value, w.pvt_mean, w.pv_title, w.pv_measured,
                                 w.pv_last, w.pv_isotherm, w.pv_none, w.velocities_title, w.histogram,
                                 w.histogram_none, w.folder, w.cannot_write, w.cannot_write_more, w.units,
                                 w.settings_particles, w.settings_temperature, w.settings_piston.full,
                                 w.settings_piston.brief, w.settings_held.full, w.settings_held.brief,
                                 w.piston_truvan, w.piston_elastic, w.settings_height.full,
                                 w.settings_height.brief, w.settings_measure_every.full,
                                 w.settings_measure_every.brief, w.separator, w.axis_temperatures.full,
                                 w.axis_temperatures.brief}) {
            for (const char c : font_codes(text)) {
                // Where char is signed, a code such as 0xE3 would be negative without this cast.
                const auto code = static_cast<unsigned char>(c);
                // font_codes turns a character the font lacks into '?', so no text on the panel
                // may hold a real question mark either: this check could not tell the two apart.
                EXPECT_TRUE(c != '?' && has_glyph(code)) << "'" << text << "'";
                // A space is rightly blank. For any other code an empty glyph would leave a gap in
                // the text even though has_glyph accepts it.
                if (c != ' ') {
                    EXPECT_NE(glyph_of(code), Glyph{}) << "'" << text << "': code " << int(code) << " is blank";
                }
            }
        }
    }
}

// Each text in its room, with the longest figures a long run gives: a
// label before the value column, a value to the panel's edge, a line of
// its own across it, the units in their lines.
TEST(PanelWords, EachTextFitsItsRoomInBothLanguages) {
    for (const Language language : {kEnglish, kPortuguese}) {
        const PanelWords& w = panel_words(language);
        const std::string labels[] = {w.pass, w.seed, w.pace, w.piston, w.volume,
                                      fill(w.wall_pressure, {{"axis", "x"}}), w.mean_pressure, w.temperature,
                                      w.pvt, w.pvt_mean, w.histogram};
        // Labels are measured after filling, since "{axis}" takes six cells in the template and
        // its figure only one.
        for (const std::string& label : labels) EXPECT_LE(text_cells(label), layout::kLabelCells) << label;
        const std::string values[] = {fill(w.pace_value, {{"n", "2000000"}}), w.paused, w.histogram_none,
                                      fill(w.pvt_value, {{"value", "1011"}, {"n", "1000"}}), "VEL_-32768.DAT"};
        // The file name among the values is the same in both languages and needs 14 cells.
        for (const std::string& value : values) EXPECT_LE(text_cells(value), layout::kValueCells) << value;
        // A run of ten thousand million passes.
        const std::string lines[] = {fill(w.measurement, {{"k", "50000000"}, {"pass", "10000000000"}}),
                                     fill(w.first_measurement, {{"pass", "200"}}),
                                     w.pv_title,
                                     w.velocities_title,
                                     fill(w.cannot_write, {{"file", "earlier-histograms.txt"}}),
                                     fill(w.cannot_write_more, {{"n", "4"}}),
                                     fill(w.folder, {{"folder", "~/Documents/particulas/"}})};
        // The first line's figures belong together: at a measurement every 200 passes, 10000000000
        // passes make 50000000 measurements. They are given as text, so no integer type limits
        // them.
        for (const std::string& line : lines) EXPECT_LE(text_cells(line), layout::kLineCells) << line;
        // The P-V legend: two marks and a stroke, each with its words.
        const int legend = 2 + text_cells(w.pv_measured) + 1 + 2 + text_cells(w.pv_last) + 1 + 2 +
                           text_cells(w.pv_isotherm);
        // Each of the three entries takes 2 cells for its sign besides its words, with 1 cell
        // between entries, so the words of all three together may fill at most kLineCells - 8.
        EXPECT_LE(legend, layout::kLineCells) << "the legend of P against V";
        EXPECT_LE(wrap_words(w.units, layout::kLineCells).size(), static_cast<std::size_t>(layout::kUnitsLines));
        // This room is given in pixels, not cells, so the text's width is multiplied by the size
        // of a cell before comparing.
        EXPECT_LE(text_cells(w.pv_none) * layout::kCell, layout::kPv.inner_width());
    }
}

}  // namespace
}  // namespace particulas
