// The words of the panel, in English and in Portuguese: every text the
// panel shows is in the one table of its language (panel_words.cpp), so
// that a translator reads and writes each language in one place.
//
// The texts are UTF-8; the screen's font has the accented vowels and the
// c cedilla of Portuguese and the middle dot (3-canvas/font8x8.h).  A
// "{name}" in a text is a figure filled in when the panel is drawn (fill()),
// so that each language puts it where its grammar wants it.  Each text fits
// the room its place on the panel leaves (4-view/panel_layout.h): a label
// kLabelCells characters, a value kValueCells, a line kLineCells; the units
// note is wrapped at words into kUnitsLines lines.
//
// Which language a panel speaks is the user's: the desktop program takes
// it from the locale's variables (or --lang), the page from the browser.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace particulas {

enum class Language : std::uint8_t { english, portuguese };

// A text in two forms: the one a line shows when there is room, and a
// shorter one for a line that is full.
struct LongAndShort {
    const char* full;
    const char* brief;
};

struct PanelWords {
    // The run.
    const char* pass;
    const char* seed;
    const char* pace;
    const char* pace_value;  // {n}: sweeps a second reached
    const char* paused;
    const char* not_known;   // a figure not known yet
    // A run whose settings are not the default's: a line of its gas's
    // settings, the parts separated by `separator`, each part only where
    // it differs from the default (N always).
    const char* settings_particles;    // {n}
    const char* settings_temperature;  // {t}: the starting T set
    LongAndShort settings_piston;      // {rule}, {u}: the piston's speed
    LongAndShort settings_held;        // the piston at speed 0
    const char* piston_truvan;         // the rules' names
    const char* piston_elastic;
    LongAndShort settings_height;         // {h}: the piston's starting Ly
    LongAndShort settings_measure_every;  // {s}: sweeps per measurement
    const char* separator;
    // The piston and the volume as they stand now.
    const char* piston;
    const char* volume;      // in millions of cubic length units
    // The last measurement.
    const char* measurement;        // {k}: its number in the data files, {pass}
    const char* first_measurement;  // {pass}: the pass of the first one
    const char* wall_pressure;      // {axis}: x, y or z, the wall at 0 on it
    const char* mean_pressure;
    const char* temperature;
    const char* pvt;
    const char* pvt_value;  // {value}, {n}: N, the particles, which an ideal gas gives
    const char* pvt_mean;   // {count}: the measurements the mean is over
    // In a run with settings, the last measurement's temperature along each
    // axis (the mean of Vx^2, Vy^2, Vz^2): {x}, {y}, {z}.
    LongAndShort axis_temperatures;
    // P against V.
    const char* pv_title;
    const char* pv_measured;  // after the measurements' mark
    const char* pv_last;      // after the last measurement's mark
    const char* pv_isotherm;  // after a stroke in the isotherm's colour
    const char* pv_none;
    // The velocities.
    const char* velocities_title;
    // The files.
    const char* histogram;       // the last histogram file, written on H
    const char* histogram_none;
    const char* folder;          // {folder}: where the run writes
    const char* cannot_write;    // {file}
    const char* cannot_write_more;  // {n}: files not named above
    // The model's units, named once.
    const char* units;
    // Between a number's whole part and its fraction.
    char decimal_mark;
};

const PanelWords& panel_words(Language language);

using Figures = std::initializer_list<std::pair<std::string_view, std::string>>;

// A text with each "{name}" replaced by its figure; a name not given stays.
std::string fill(std::string_view text, Figures figures);

// The same text as pieces, the words apart from the figures, so that each
// can be drawn in its own colour.  Joined, they are fill()'s text.
struct TextPiece {
    std::string text;
    bool figure = false;
    friend bool operator==(const TextPiece&, const TextPiece&) = default;
};
std::vector<TextPiece> fill_pieces(std::string_view text, Figures figures);
std::string joined(const std::vector<TextPiece>& pieces);

// The language of a locale's name or a browser's language tag: Portuguese
// for "pt" and whatever begins with it ("pt_BR.UTF-8", "pt-BR", "pt_PT"),
// English for anything else, "C" and "POSIX" among them.
Language language_of(std::string_view locale);

// The language messages take by the locale's variables, as POSIX orders
// them: LC_ALL, then LC_MESSAGES, then LANG, the first that is set and not
// empty (nullptr: not set); English when none is.
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang);

// The language --lang names: "pt" or "en"; nullopt for anything else.
std::optional<Language> language_named(std::string_view name);

// The text cut into lines of at most `cells` characters at its spaces (a
// word longer than a line is cut).
std::vector<std::string> wrap_words(std::string_view text, int cells);

// Characters, not bytes, of a UTF-8 text: the cells it takes on the panel.
int text_cells(std::string_view text);

}  // namespace particulas
