/*
 * Holds the panel's texts in one constant table per language and the helpers that turn them into
 * what is drawn. A Language is chosen from a locale or an exact name, panel_words gives its table,
 * and fill_pieces puts figures into a text's "{name}" places, keeping words and figures apart;
 * fill is the same result joined. text_cells measures UTF-8 text in characters, and wrap_words
 * relies on it to break lines. Nothing here changes shared state, so the functions can be called
 * in any order.
 */
#include "4-view/panel_words.h"

#include <algorithm>
#include <cctype>

namespace particulas {

namespace {

// The header and the prompts of the screen are Brazilian Portuguese; the
// panel's Portuguese is too.  The units are those of the model: lengths in
// the box's unit (300 across), time in the particles' (a sweep is 0.01 of
// it), a particle's mass and Boltzmann's constant 1, so that an ideal gas
// has P.V/T = N.
constexpr PanelWords kEnglish{
    .pass = "pass",
    .seed = "seed",
    .pace = "pace",
    .pace_value = "{n} passes/s",
    .paused = "paused",
    .not_known = "-",
    .settings_particles = "N {n}",
    .settings_temperature = "T {t}",
    .settings_piston = {"{rule} piston {u} u/t", "{rule} {u} u/t"},
    .settings_held = {"piston held", "held"},
    .piston_truvan = "truvan",
    .piston_elastic = "elastic",
    .settings_height = {"start Ly {h}", "Ly {h}"},
    .settings_measure_every = {"measured every {s}", "every {s}"},
    .separator = " · ",
    .piston = "piston (truvan): Ly",
    .volume = "volume V (millions)",
    .measurement = "measurement {k}, pass {pass}",
    .first_measurement = "first measurement at pass {pass}",
    .wall_pressure = "pressure, wall {axis} = 0",
    .mean_pressure = "mean pressure P",
    .temperature = "temperature T",
    .pvt = "P·V/T, ideal gas: N",
    .pvt_value = "{value} (N = {n})",
    .pvt_mean = "P·V/T, mean so far",
    .axis_temperatures = {"T by axis: x {x} · y {y} · z {z}", "Tx Ty Tz {x} {y} {z}"},
    .pv_title = "P against V (V in millions)",
    .pv_measured = "measured",
    .pv_last = "last",
    .pv_isotherm = "ideal, P = N·T/V",
    .pv_none = "no measurement yet",
    .velocities_title = "particles by y velocity Vy, now",
    .histogram = "histogram (key H)",
    .histogram_none = "none yet",
    .folder = "files in {folder}",
    .cannot_write = "cannot write {file}",
    .cannot_write_more = "cannot write {n} more files",
    .units = "Units: lengths in box units, time in the particles' unit; mass and Boltzmann's constant are 1.",
    .decimal_mark = '.',
};

// The placeholder names must match those in kEnglish, since callers fill both tables with the same
// figures, while their order in a text is free: the rule comes before "piston" in English and
// after "pistão" here. Designated initializers must follow the order of the fields in PanelWords,
// and a pointer left out would be null.
constexpr PanelWords kPortuguese{
    .pass = "passo",
    .seed = "semente",
    .pace = "ritmo",
    .pace_value = "{n} passos/s",
    .paused = "em pausa",
    .not_known = "-",
    .settings_particles = "N {n}",
    .settings_temperature = "T {t}",
    .settings_piston = {"pistão {rule} {u} u/t", "{rule} {u} u/t"},
    .settings_held = {"pistão parado", "parado"},
    .piston_truvan = "truvan",
    .piston_elastic = "elástico",
    .settings_height = {"Ly inicial {h}", "Ly {h}"},
    .settings_measure_every = {"medição a cada {s}", "a cada {s}"},
    .separator = " · ",
    .piston = "pistão (truvan): Ly",
    .volume = "volume V (milhões)",
    .measurement = "medição {k}, passo {pass}",
    .first_measurement = "primeira medição no passo {pass}",
    .wall_pressure = "pressão, parede {axis} = 0",
    .mean_pressure = "pressão média P",
    .temperature = "temperatura T",
    .pvt = "P·V/T, gás ideal: N",
    .pvt_value = "{value} (N = {n})",
    .pvt_mean = "P·V/T, média até aqui",
    .axis_temperatures = {"T por eixo: x {x} · y {y} · z {z}", "Tx Ty Tz {x} {y} {z}"},
    .pv_title = "P em função de V (V em milhões)",
    .pv_measured = "medições",
    .pv_last = "última",
    .pv_isotherm = "ideal, P = N·T/V",
    .pv_none = "nenhuma medição ainda",
    .velocities_title = "partículas por velocidade Vy, agora",
    .histogram = "histograma (tecla H)",
    .histogram_none = "nenhum ainda",
    .folder = "arquivos em {folder}",
    .cannot_write = "erro ao gravar {file}",
    .cannot_write_more = "erro ao gravar mais {n} arquivos",
    .units = "Unidades: comprimentos em unidades da caixa, tempo na unidade das partículas; massa e constante de "
             "Boltzmann valem 1.",
    .decimal_mark = ',',
};

// The size is tested before the two bytes are read. The casts matter because std::tolower is
// undefined for a negative char, which a non-ASCII byte can be.
bool starts_with_pt(std::string_view name) {
    return name.size() >= 2 && std::tolower(static_cast<unsigned char>(name[0])) == 'p' &&
           std::tolower(static_cast<unsigned char>(name[1])) == 't';
}

}  // namespace

// The tables are static constants, so the reference stays valid for the whole run.
const PanelWords& panel_words(Language language) {
    return language == Language::portuguese ? kPortuguese : kEnglish;
}

// Scans once from left to right, so braces inside a figure are not expanded again. "{rule} {u}
// u/t" with elastic and 5 gives the figure "elastic", the words " ", the figure "5" and the words
// " u/t". An empty figure adds no piece, and the words on either side of it then merge into one.
std::vector<TextPiece> fill_pieces(std::string_view text, Figures figures) {
    std::vector<TextPiece> pieces;
    auto add = [&pieces](std::string_view piece, bool figure) {
        if (piece.empty()) return;
        if (!pieces.empty() && pieces.back().figure == figure) {
            pieces.back().text.append(piece);
        } else {
            pieces.push_back({std::string(piece), figure});
        }
    };
    for (std::size_t n = 0; n < text.size();) {
        const std::size_t open = text.find('{', n);
        // With no brace left, open is npos and substr clamps the count, so this adds the whole
        // rest of the text before the loop ends.
        add(text.substr(n, open - n), false);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) {
            add(text.substr(open), false);
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        // If a name is given twice, the first figure is used.
        const auto given = std::find_if(figures.begin(), figures.end(),
                                        [name](const auto& figure) { return figure.first == name; });
        if (given == figures.end()) {
            // An unknown name keeps its braces and counts as words, so it merges with the text
            // around it.
            add(text.substr(open, close + 1 - open), false);
        } else {
            add(given->second, true);
        }
        n = close + 1;
    }
    return pieces;
}

std::string joined(const std::vector<TextPiece>& pieces) {
    std::string text;
    for (const TextPiece& piece : pieces) text += piece.text;
    return text;
}

std::string fill(std::string_view text, Figures figures) { return joined(fill_pieces(text, figures)); }

Language language_of(std::string_view locale) {
    return starts_with_pt(locale) ? Language::portuguese : Language::english;
}

// The first value that is set and not empty decides alone, even when it is not Portuguese: LC_ALL
// "C" with LANG "pt_BR.UTF-8" gives English.
Language language_from_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* value : {lc_all, lc_messages, lang}) {
        if (value != nullptr && *value != '\0') return language_of(value);
    }
    return Language::english;
}

// Matches exactly and minds the case, unlike language_of: "PT" and "pt_BR" give nullopt, so the
// caller can tell a wrong name from English.
std::optional<Language> language_named(std::string_view name) {
    if (name == "pt") return Language::portuguese;
    if (name == "en") return Language::english;
    return std::nullopt;
}

// "pistão" is 7 bytes but 6 cells, as the second byte of "ã" is a continuation byte.
int text_cells(std::string_view text) {
    int cells = 0;
    // Every byte but UTF-8's continuation bytes starts a character.
    for (const char c : text) cells += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return cells;
}

// Fills each line with as many words as fit; runs of spaces count as one, and a text without words
// gives no lines. At 10 cells "gas in box units" becomes "gas in box" and "units". cells must be
// at least 1, since each cut of a long word has to take a character for the loop to end.
std::vector<std::string> wrap_words(std::string_view text, int cells) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        if (!line.empty()) lines.push_back(line);
        line.clear();
    };
    std::size_t n = 0;
    while (n < text.size()) {
        const std::size_t space = text.find(' ', n);
        std::string_view word = text.substr(n, space - n);
        n = space == std::string_view::npos ? text.size() : space + 1;
        if (word.empty()) continue;
        // The 1 is the space that will join the word to the line. After "gas in" at 10 cells the
        // room is 10 - 6 - 1 = 3, just enough for "box".
        const int room = line.empty() ? cells : cells - text_cells(line) - 1;
        if (text_cells(word) <= room) {
            if (!line.empty()) line += ' ';
            line.append(word);
            continue;
        }
        flush();
        // A word longer than a line goes on lines of its own, cut.
        while (text_cells(word) > cells) {
            // cut counts bytes and taken counts characters; the inner loop takes in the
            // continuation bytes, so no character is split between two lines.
            std::size_t cut = 0;
            for (int taken = 0; cut < word.size() && taken < cells; ++taken) {
                ++cut;
                while (cut < word.size() && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) ++cut;
            }
            lines.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        // The uncut rest starts the next line and later words may still join it: "abcdefghij" at 4
        // cells gives "abcd" and "efgh", and leaves "ij" here.
        line.assign(word);
    }
    flush();
    return lines;
}

}  // namespace particulas
