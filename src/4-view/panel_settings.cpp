/*
 * Builds two lines of panel text as pieces, words apart from figures, and shortens them towards
 * panel_layout::kLineCells. settings_line gathers the settings as an ordered list of parts, each
 * with a full and a brief form, and fit tries ever shorter combinations of them. Order is
 * priority: the last part is shortened first and dropped first, which is why N leads the list.
 * axis_temperatures_line has a single part and just picks between its two forms.
 */
#include "4-view/panel_settings.h"

#include <cstddef>
#include <string>

#include "1-num/number_text.h"
#include "2-sim/data_format.h"
#include "4-view/panel.h"
#include "4-view/panel_layout.h"

namespace particulas {

namespace {

struct Part {
    std::vector<TextPiece> full, brief;
};

int cells_of(const std::vector<TextPiece>& pieces) { return text_cells(joined(pieces)); }

// The first `count` parts, those from `brief_from` on in their brief forms.
std::vector<TextPiece> join_parts(const std::vector<Part>& parts, std::size_t count, std::size_t brief_from,
                                  const char* separator) {
    std::vector<TextPiece> line;
    // Neighbouring pieces of the same kind merge, so "N 4000" and "T 800" join as "N ", "4000", "
    // · T ", "800".
    auto add = [&line](const TextPiece& piece) {
        if (!line.empty() && line.back().figure == piece.figure) {
            line.back().text += piece.text;
        } else {
            line.push_back(piece);
        }
    };
    for (std::size_t n = 0; n < count; ++n) {
        if (n > 0) add({separator});
        for (const TextPiece& piece : n >= brief_from ? parts[n].brief : parts[n].full) add(piece);
    }
    return line;
}

// The parts in their full forms where the line has room; else brief from
// the last part back; else without the last parts, the first always kept.
std::vector<TextPiece> fit(const std::vector<Part>& parts, const char* separator) {
    for (std::size_t count = parts.size(); count > 1; --count) {
        // Starts at count, where no part is brief, and goes back to 0, where all are: 3, 2, 1, 0
        // for three parts. The test for 0 precedes the decrement because an unsigned index would
        // wrap.
        for (std::size_t brief_from = count;; --brief_from) {
            std::vector<TextPiece> line = join_parts(parts, count, brief_from, separator);
            if (cells_of(line) <= panel_layout::kLineCells) return line;
            if (brief_from == 0) break;
        }
    }
    // Returned without measuring it; parts must hold at least one entry.
    return join_parts(parts, 1, 0, separator);
}

// Figures only views the caller's temporary array, so it is used at once and not kept.
Part part(LongAndShort text, Figures figures) { return {fill_pieces(text.full, figures), fill_pieces(text.brief, figures)}; }
Part part(const char* text, Figures figures) { return part(LongAndShort{text, text}, figures); }

std::string whole(double value) { return gcvt_text(value, kDigitsNumber); }

}  // namespace

std::vector<TextPiece> settings_line(const GasSettings& s, Language language) {
    const PanelWords& w = panel_words(language);
    const GasSettings standard;
    auto number = [language](double value) { return panel_number(value, language); };
    std::vector<Part> parts{part(w.settings_particles, {{"n", whole(s.particles)}})};
    if (s.temperature) parts.push_back(part(w.settings_temperature, {{"t", number(*s.temperature)}}));
    // Speed 0 shows the held text whichever rule is set.
    if (s.piston_speed == 0) {
        parts.push_back(part(w.settings_held, {}));
    } else if (s.piston != standard.piston || s.piston_speed != standard.piston_speed) {
        const char* rule = s.piston == PistonRule::elastic ? w.piston_elastic : w.piston_truvan;
        parts.push_back(part(w.settings_piston, {{"rule", rule}, {"u", number(s.piston_speed)}}));
    }
    if (s.height != standard.height) parts.push_back(part(w.settings_height, {{"h", number(s.height)}}));
    if (s.measure_every != standard.measure_every) {
        parts.push_back(part(w.settings_measure_every, {{"s", whole(s.measure_every)}}));
    }
    return fit(parts, w.separator);
}

std::vector<TextPiece> axis_temperatures_line(double Tx, double Ty, double Tz, bool measured, Language language) {
    const PanelWords& w = panel_words(language);
    auto shown = [&](double value) { return measured ? panel_number(value, language) : std::string(w.not_known); };
    const Part line = part(w.axis_temperatures, {{"x", shown(Tx)}, {"y", shown(Ty)}, {"z", shown(Tz)}});
    // The brief form is the last resort and is not measured.
    return cells_of(line.full) <= panel_layout::kLineCells ? line.full : line.brief;
}

}  // namespace particulas
