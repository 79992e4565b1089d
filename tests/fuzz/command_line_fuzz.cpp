// The command-line parser on arbitrary words, and on arbitrary --key
// values held to the rule that --help states for them: a key's codes, or
// the gas event heat or cool.
//
// Input: 'K' and a --key value (up to the first zero byte), given both as
// "--key VALUE" and as "--key=VALUE"; anything else is a whole command line,
// its words separated by zero bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "6-run/gas_event.h"
#include "7-desktop/cli.h"

namespace {

using Codes = std::vector<std::uint8_t>;
using Events = std::vector<particulas::GasEvent>;

// What a --key value stands for: the codes of a key, or a gas event.
struct Pressed {
    Codes codes;
    Events events;
};

[[noreturn]] void fail(const char* what, std::string_view input, const std::string& error) {
    std::fprintf(stderr, "--key '%.*s': %s (error: '%s')\n", static_cast<int>(input.size()), input.data(), what,
                 error.c_str());
    std::abort();
}

// The codes of a key as --help names them: one printable character, a name
// in any case, or #N for a raw code up to 255.
std::optional<Codes> codes_of(std::string_view name) {
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        if (c >= 32 && c <= 126) return Codes{c};
        return std::nullopt;
    }
    if (name.size() >= 2 && name.size() <= 4 && name[0] == '#') {
        int code = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            code = code * 10 + (c - '0');
        }
        if (code > 255) return std::nullopt;
        return Codes{static_cast<std::uint8_t>(code)};
    }
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    struct Named {
        std::string name;
        Codes codes;
    };
    // The console's codes; keys without a character code are 0 and the PC
    // scan code.
    static const std::vector<Named> names = [] {
        std::vector<Named> t = {
            {"ESC", {27}},       {"ENTER", {13}},     {"TAB", {9}},        {"BACKSPACE", {8}},
            {"UP", {0, 72}},     {"DOWN", {0, 80}},   {"LEFT", {0, 75}},   {"RIGHT", {0, 77}},
            {"PGUP", {0, 73}},   {"PGDN", {0, 81}},   {"HOME", {0, 71}},   {"END", {0, 79}},
            {"INS", {0, 82}},    {"DEL", {0, 83}},
        };
        for (int n = 1; n <= 10; ++n) {
            t.push_back({"F" + std::to_string(n), {0, static_cast<std::uint8_t>(58 + n)}});
            t.push_back({"ALT+F" + std::to_string(n), {0, static_cast<std::uint8_t>(103 + n)}});
        }
        return t;
    }();
    for (const Named& key : names) {
        if (upper == key.name) return key.codes;
    }
    return std::nullopt;
}

// heat or cool, in any case.
std::optional<particulas::GasEvent> event_of(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper == "HEAT") return particulas::GasEvent::heat;
    if (upper == "COOL") return particulas::GasEvent::cool;
    return std::nullopt;
}

// PASS:KEY with PASS a whole number from 1 on; nullopt when malformed.
std::optional<std::pair<long, Pressed>> expected_key(std::string_view value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    long pass = 0;
    for (char c : value.substr(0, colon)) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        if (pass > (std::numeric_limits<long>::max() - digit) / 10) return std::nullopt;
        pass = pass * 10 + digit;
    }
    if (pass < 1) return std::nullopt;
    const std::string_view key = value.substr(colon + 1);
    if (const auto event = event_of(key)) return std::pair{pass, Pressed{{}, {*event}}};
    auto codes = codes_of(key);
    if (!codes) return std::nullopt;
    return std::pair{pass, Pressed{*codes, {}}};
}

void check_key(std::string_view value) {
    const auto spaced = particulas::parse_command_line({"--key", std::string(value)});
    const auto joined = particulas::parse_command_line({"--key=" + std::string(value)});
    if (spaced.error != joined.error) fail("the two spellings differ", value, spaced.error + "' / '" + joined.error);

    const auto expected = expected_key(value);
    if (!expected) {
        if (spaced.error.empty()) fail("malformed, but taken", value, spaced.error);
        return;
    }
    if (!spaced.error.empty()) fail("well formed, but refused", value, spaced.error);
    for (const auto* parsed : {&spaced, &joined}) {
        const auto& keys = parsed->options.keys;
        if (keys.size() != 1 || keys[0].pass != expected->first || keys[0].codes != expected->second.codes ||
            keys[0].events != expected->second.events) {
            fail("taken as another key", value, "");
        }
    }
}

void check_words(std::string_view input) {
    std::vector<std::string> words;
    for (std::size_t from = 0;;) {
        const std::size_t zero = input.find('\0', from);
        words.emplace_back(input.substr(from, zero - from));
        if (zero == std::string_view::npos) break;
        from = zero + 1;
    }
    const auto parsed = particulas::parse_command_line(words);
    if (!parsed.error.empty()) return;
    for (const auto& key : parsed.options.keys) {
        const bool event = key.codes.empty() && key.events.size() == 1;
        const bool codes = !key.codes.empty() && key.codes.size() <= 2 && key.events.empty();
        if (key.pass < 1 || !(event || codes)) fail("a key no name gives", input, "");
    }
    // A replay's seed and keys are its record's alone.
    const auto& o = parsed.options;
    if (!o.replay.empty() && (o.seed || !o.keys.empty())) fail("a replay with a seed or keys of its own", input, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!input.empty() && input[0] == 'K') {
        const std::string_view value = input.substr(1);
        check_key(value.substr(0, value.find('\0')));
    } else {
        check_words(input);
    }
    return 0;
}
