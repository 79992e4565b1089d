#include "6-run/run_record.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace particulas {

namespace {

constexpr const char* kCauseNames[] = {"esc", "sweeps", "window", "signal"};

std::optional<long> whole(std::string_view text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

std::optional<RunEndCause> cause_of(std::string_view name) {
    for (int n = 0; n < 4; ++n) {
        if (name == kCauseNames[n]) return static_cast<RunEndCause>(n);
    }
    return std::nullopt;
}

constexpr long kLastPass = std::numeric_limits<long>::max();

std::string line_of(long pass, std::string_view rest) {
    return std::to_string(pass) + " " + std::string(rest) + "\n";
}

void write_line(RecordFile& record, FileFaults& faults, const std::string& line) {
    if (!record.file.is_open()) return;
    record.file.write(line.data(), line.size());
    report_failure(faults, RunFile::record, record.file);
}

}  // namespace

const char* cause_name(RunEndCause cause) { return kCauseNames[static_cast<int>(cause)]; }

RecordParse parse_run_record(std::string_view text) {
    RecordParse parse;
    RunRecord& record = parse.record;
    enum class Expect { first, seed, keys, nothing } expect = Expect::first;
    int number = 0;
    auto fault = [&parse](int line, std::string reason) {
        parse.line = line;
        parse.reason = std::move(reason);
        return parse;
    };

    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto words = words_of(line);
        if (words.empty() || words[0].front() == '#') continue;

        switch (expect) {
        case Expect::first:
            if (words.size() == 3 && words[0] == "particulas" && words[1] == "record") {
                if (words[2] == "1") {
                    expect = Expect::seed;
                    continue;
                }
                if (whole(words[2], 0, kLastPass)) {
                    return fault(number, std::string("this is a record of version ") + std::string(words[2]) +
                                             ", and this program reads version 1 only");
                }
            }
            return fault(number, "not a particulas record: its first line must be 'particulas record 1'");
        case Expect::seed:
            if (words.size() == 2 && words[0] == "seed") {
                if (const auto seed = whole(words[1], 0, 65535)) {
                    record.seed = static_cast<std::uint16_t>(*seed);
                    expect = Expect::keys;
                    continue;
                }
            }
            return fault(number, "'seed N' is expected here, with N a whole number from 0 to 65535");
        case Expect::keys:
            if (words[0] == "key") {
                const auto pass = words.size() == 3 ? whole(words[1], 1, kLastPass) : std::nullopt;
                const auto code = words.size() == 3 ? whole(words[2], 0, 255) : std::nullopt;
                if (!pass || !code) {
                    return fault(number,
                                 "'key PASS CODE' is expected, with PASS a whole number from 1 on "
                                 "and CODE one from 0 to 255");
                }
                if (!record.keys.empty() && *pass < record.keys.back().pass) {
                    return fault(number, std::string("pass ") + std::to_string(*pass) + " comes after pass " +
                                             std::to_string(record.keys.back().pass) +
                                             ": the keys of a record are in the order they came");
                }
                record.keys.push_back({*pass, static_cast<std::uint8_t>(*code)});
                continue;
            }
            if (words[0] == "end") {
                const auto pass = words.size() == 3 ? whole(words[1], 1, kLastPass) : std::nullopt;
                const auto cause = words.size() == 3 ? cause_of(words[2]) : std::nullopt;
                if (!pass || !cause) {
                    return fault(number,
                                 "'end PASS HOW' is expected, with PASS a whole number from 1 on "
                                 "and HOW one of esc, sweeps, window, signal");
                }
                if (!record.keys.empty() && *pass < record.keys.back().pass) {
                    return fault(number, std::string("the run ends at pass ") + std::to_string(*pass) +
                                             std::string(", before the key of pass ") +
                                             std::to_string(record.keys.back().pass));
                }
                record.end_pass = *pass;
                record.end_cause = *cause;
                expect = Expect::nothing;
                continue;
            }
            return fault(number, "a key ('key PASS CODE') or the end of the run ('end PASS HOW') is expected here");
        case Expect::nothing: return fault(number, "nothing but comments may follow the end line");
        }
    }

    switch (expect) {
    case Expect::first:
        return fault(number + 1, "the file holds no record: its first line must be 'particulas record 1'");
    case Expect::seed: return fault(number + 1, "the record ends before its seed ('seed N')");
    case Expect::keys:
        return fault(number + 1,
                     "the record ends without its end line ('end PASS HOW'): "
                     "the run that made it did not end, or the file was cut short");
    case Expect::nothing: break;
    }
    return parse;
}

std::string run_record_text(const RunRecord& record) {
    std::string text = std::string(kRecordFirstLine) + "\n" + "seed " + std::to_string(record.seed) + "\n";
    for (const RecordedKey& key : record.keys) text += "key " + line_of(key.pass, std::to_string(key.code));
    text += "end " + line_of(record.end_pass, cause_name(record.end_cause));
    return text;
}

void open_record(RecordFile& record, FileFaults& faults, const std::string& name, std::uint16_t seed) {
    record.file.open(name);
    report_failure(faults, RunFile::record, record.file);
    write_line(record, faults, std::string(kRecordFirstLine) + "\n");
    write_line(record, faults, std::string("seed ") + std::to_string(seed) + "\n");
}

void record_keys(RecordFile& record, FileFaults& faults, long pass, const std::vector<std::uint8_t>& codes) {
    for (const std::uint8_t code : codes) write_line(record, faults, "key " + line_of(pass, std::to_string(code)));
}

void close_record(RecordFile& record, FileFaults& faults, long end_pass, RunEndCause cause) {
    if (!record.file.is_open()) return;
    write_line(record, faults, "end " + line_of(end_pass, cause_name(cause)));
    record.file.check_in_place();
    record.file.close();
    report_failure(faults, RunFile::record, record.file);
}

}  // namespace particulas
