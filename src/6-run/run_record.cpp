/*
 * Turns a run's record into text and text back into a record. The reading side is a small state
 * machine: each line goes through read_record_line, whose `expect` says which kind of line may
 * come next, and finish_record reports a record that stopped too early. Keys, events and the end
 * are checked against a count of the pass at which each key would be read. The first fault is kept
 * in the reader and stops it. The writing side opens the file with its head, adds lines as the run
 * goes and closes it with the end line; run_record_text builds the same lines in memory.
 */
#include "6-run/run_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>

#include "2-sim/settings_text.h"

namespace particulas {

namespace {

// Indexed by the value of RunEndCause, so the order here must be the order of the enumerators:
// cause_name and cause_of both cast between the two without a check.
constexpr const char* kCauseNames[] = {"esc", "sweeps", "window", "signal", "memory"};

// The whole word must be the number: "12x" fails because from_chars stops before its end, "+5"
// because it takes no plus sign, and a number too big for a long comes back as an error rather
// than wrapped.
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
    // The words are views into `line`, so they are good only as long as the text behind it;
    // whatever is kept from them must be copied.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // After the last word find_first_of gives npos, which the min turns into the end of the
        // line. "key 1 72" is split at 0 to 3, 4 to 5 and 6 to 8.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

// Ended between passes by something outside the model, not by a key or
// the pass count.
bool stopped_from_outside(RunEndCause cause) {
    return cause == RunEndCause::window || cause == RunEndCause::signal || cause == RunEndCause::memory;
}

// The inverse of cause_name. The match is exact, so "ESC" or "Signal" is no cause.
std::optional<RunEndCause> cause_of(std::string_view name) {
    for (int n = 0; n < static_cast<int>(std::size(kCauseNames)); ++n) {
        if (name == kCauseNames[n]) return static_cast<RunEndCause>(n);
    }
    return std::nullopt;
}

// The upper bound for passes is that of the type itself, so a pass is too large only when
// from_chars cannot hold it.
constexpr long kLastPass = std::numeric_limits<long>::max();

// The pass comes before the rest, so the caller puts the kind of line in front: "key " +
// line_of(1, "72") is "key 1 72" and its line end.
std::string line_of(long pass, std::string_view rest) {
    return std::to_string(pass) + " " + std::string(rest) + "\n";
}

// Passes over a record that is not open, so callers that write lines need no check of their own.
// The file's state is reported after each write, not only at the close.
void write_line(RecordFile& record, FileFaults& faults, const std::string& line) {
    if (!record.file.is_open()) return;
    record.file.write(line.data(), line.size());
    report_failure(faults, RunFile::record, record.file);
}

}  // namespace

const char* cause_name(RunEndCause cause) { return kCauseNames[static_cast<int>(cause)]; }

namespace {

using Expect = RecordReader::Expect;

// Returns false so that a reading function can end with `return fault(...)`. The line number set
// here is also the mark that stops the reader; it cannot be 0, as read_record_line and
// finish_record count the line before they look at it.
bool fault(RecordReader& reader, std::string reason) {
    reader.parse.line = reader.number;
    reader.parse.reason = std::move(reason);
    return false;
}

// Stricter than whole() in its form, as no sign is taken, but without a range: a word of a hundred
// digits passes.
bool all_digits(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// A number other than 1 or 2 gets a message of its own: "particulas record 3" is a record of
// another version, "particulas record x" is no record at all. An empty `words` is allowed and
// gives the second message.
bool read_first_line(RecordReader& reader, const std::vector<std::string_view>& words) {
    if (words.size() == 3 && words[0] == "particulas" && words[1] == "record") {
        if (words[2] == "1" || words[2] == "2") {
            reader.expect = Expect::seed;
            return true;
        }
        if (all_digits(words[2])) {
            return fault(reader, std::string("this is a record of version ") + std::string(words[2]) +
                                     ", and this program reads versions 1 and 2 only");
        }
    }
    return fault(reader, "not a particulas record: its first line must be 'particulas record 1'");
}

bool read_seed_line(RecordReader& reader, const std::vector<std::string_view>& words) {
    if (words.size() == 2 && words[0] == "seed") {
        if (const auto seed = whole(words[1], 0, 65535)) {
            reader.parse.record.seed = static_cast<std::uint16_t>(*seed);
            reader.expect = Expect::settings;
            return true;
        }
    }
    return fault(reader, "'seed N' is expected here, with N a whole number from 0 to 65535");
}

std::string line_text(int line) { return "line " + std::to_string(line); }

// A key or an event of pass `pass`: after the lines before it, and not
// after the ESC that ended the run.
bool in_order(RecordReader& reader, long pass) {
    // An equal pass is fine, as several codes can enter the buffer before the same poll.
    if (pass < reader.last_pass) {
        return fault(reader, std::string("pass ") + std::to_string(pass) + " comes after pass " +
                                 std::to_string(reader.last_pass) +
                                 ": the keys and events of a record are in the order they came");
    }
    // The limit is the pass at which the ESC is read, not the one at which it entered. After 'key
    // 5 72' and 'key 5 27' the H is read at pass 5 and the ESC at 6, so a further line of pass 6
    // is taken and one of pass 7 is refused.
    if (reader.esc_read != 0 && static_cast<std::uint64_t>(pass) > reader.esc_read) {
        return fault(reader, std::string("pass ") + std::to_string(pass) + " comes after the ESC of " +
                                 line_text(reader.esc_line) + ", read at pass " + std::to_string(reader.esc_read) +
                                 ", which ended the run there");
    }
    return true;
}

// Room for one more key or event: a replay holds them all.
bool held_in_memory(RecordReader& reader) {
    const RunRecord& record = reader.parse.record;
    // Asked before the new entry is pushed, so the two lists together stop at exactly kRecordKeys.
    if (record.keys.size() + record.events.size() < kRecordKeys) return true;
    return fault(reader, "more than " + std::to_string(kRecordKeys) +
                             " keys and events: a replay holds every one in memory, and takes no more than that");
}

bool read_key_line(RecordReader& reader, const std::vector<std::string_view>& words) {
    std::vector<RecordedKey>& keys = reader.parse.record.keys;
    // The word count is tested before each index, so a line with too few or too many words ends in
    // the same fault as a bad number.
    const auto pass = words.size() == 3 ? whole(words[1], 1, kLastPass) : std::nullopt;
    const auto code = words.size() == 3 ? whole(words[2], 0, 255) : std::nullopt;
    if (!pass || !code) {
        return fault(reader,
                     "'key PASS CODE' is expected, with PASS a whole number from 1 on and CODE one from 0 to 255");
    }
    // These checks must come before the reader's counters move, as they compare this key with the
    // lines before it.
    if (!in_order(reader, *pass) || !held_in_memory(reader)) return false;
    // One code is read a pass, in the order they came; the passes of a
    // record fit in 63 bits, the keys' backlog in the 64th.
    reader.last_read = std::max(static_cast<std::uint64_t>(*pass), reader.last_read + 1);
    // Only the first ESC counts, since the run ends when it is read; codes behind it in the buffer
    // are kept in the record but are not read.
    if (*code == 27 && reader.esc_read == 0) {
        reader.esc_read = reader.last_read;
        reader.esc_line = reader.number;
    }
    keys.push_back({*pass, static_cast<std::uint8_t>(*code)});
    reader.last_pass = *pass;
    return true;
}

// An event moves last_pass, which it shares with the keys, but not last_read: it takes no code
// from the buffer and so delays no key.
bool read_event_line(RecordReader& reader, const std::vector<std::string_view>& words, GasEvent event) {
    const auto pass = words.size() == 2 ? whole(words[1], 1, kLastPass) : std::nullopt;
    if (!pass) {
        return fault(reader, std::string("'") + gas_event_name(event) +
                                 " PASS' is expected, with PASS a whole number from 1 on");
    }
    if (!in_order(reader, *pass) || !held_in_memory(reader)) return false;
    reader.parse.record.events.push_back({*pass, event});
    reader.last_pass = *pass;
    return true;
}

// A setting's line, each setting once, its value good on its own.
bool read_setting_line(RecordReader& reader, const std::vector<std::string_view>& words) {
    const std::string name(words[0]);
    if (words.size() != 2) return fault(reader, "'" + name + " VALUE' is expected, with one value");
    if (std::find(reader.settings_read.begin(), reader.settings_read.end(), name) != reader.settings_read.end()) {
        return fault(reader, name + " is set twice: a record gives each setting once");
    }
    reader.settings_read.push_back(name);
    GasSettings& settings = reader.parse.record.settings;
    // read_setting stores the value in `settings` and answers with what it expected instead, or
    // with an empty string when the value was good.
    if (const std::string expected = read_setting(settings, name, words[1]); !expected.empty()) {
        return fault(reader, name + " is '" + std::string(words[1]) + "': " + expected + " is expected");
    }
    // Only faults that name this setting are given here, so that they carry its line. Others may
    // depend on settings still to come and are left to settings_good.
    for (const SettingFault& bad : settings_faults(settings)) {
        if (bad.setting == name) return fault(reader, bad.message);
    }
    return true;
}

// The settings as a whole, once the first line after them comes: the hits
// a measurement expects depend on several of them.
bool settings_good(RecordReader& reader) {
    // Closes the settings, so this check is made once a record, also when it names no setting and
    // runs on the defaults.
    reader.expect = Expect::keys;
    const auto faults = settings_faults(reader.parse.record.settings);
    if (faults.empty()) return true;
    return fault(reader, "the settings of this record cannot be run: " + faults.front().message);
}

bool read_end_line(RecordReader& reader, const std::vector<std::string_view>& words) {
    RunRecord& record = reader.parse.record;
    // The digits are asked for apart from whole(), which would read "-0" as 0 and let it through
    // where pass 0 is allowed.
    const bool digits = words.size() == 3 && all_digits(words[1]);
    const auto cause = words.size() == 3 ? cause_of(words[2]) : std::nullopt;
    // A run stopped from outside before its first pass (a signal while a
    // paced run waited for it) ends at pass 0, and replays as no pass.
    const long first = cause && stopped_from_outside(*cause) ? 0 : 1;
    const auto pass = digits ? whole(words[1], first, kLastPass) : std::nullopt;
    if (!pass || !cause) {
        return fault(reader,
                     "'end PASS HOW' is expected, with PASS a whole number from 1 on "
                     "and HOW one of esc, sweeps, window, signal, memory");
    }
    // The end may share the pass of the last key or event, since those belong to the poll of that
    // pass.
    if (*pass < reader.last_pass) {
        return fault(reader, std::string("the run ends at pass ") + std::to_string(*pass) +
                                 std::string(", before the key or event of pass ") +
                                 std::to_string(reader.last_pass));
    }
    const auto end = static_cast<std::uint64_t>(*pass);
    // An ESC that would be read after the end has not ended anything. With 'key 5 72' and 'key 5
    // 27' the ESC is due at pass 6: 'end 5 sweeps' is good with the ESC still waiting, 'end 6 esc'
    // is good, and 'end 6 sweeps' is a fault.
    const bool esc_read = reader.esc_read != 0 && reader.esc_read <= end;
    if (esc_read && (reader.esc_read != end || *cause != RunEndCause::esc)) {
        return fault(reader, std::string("the ESC of ") + line_text(reader.esc_line) + " is read at pass " +
                                 std::to_string(reader.esc_read) + " and ends the run there: 'end " +
                                 std::to_string(reader.esc_read) + " esc' is expected, not 'end " +
                                 std::to_string(*pass) + " " + cause_name(*cause) + "'");
    }
    if (!esc_read && *cause == RunEndCause::esc) {
        return fault(reader, std::string("'end ") + std::to_string(*pass) +
                                 " esc' says that ESC ended the run, but no ESC (code 27) is read at pass " +
                                 std::to_string(*pass));
    }
    record.end_pass = *pass;
    record.end_cause = *cause;
    reader.expect = Expect::nothing;
    return true;
}

// Needs at least one word; read_record_line has dealt with blank lines by then.
bool read_run_line(RecordReader& reader, const std::vector<std::string_view>& words) {
    if (words[0] == "key") return read_key_line(reader, words);
    // The second comparison takes only the exact name that gas_event_name writes, whatever other
    // spellings the lookup may know.
    if (const auto event = gas_event_named(words[0]); event && words[0] == gas_event_name(*event)) {
        return read_event_line(reader, words, *event);
    }
    if (words[0] == "end") return read_end_line(reader, words);
    if (is_setting(words[0])) return fault(reader, "the settings come right after the seed, before any key or event");
    return fault(reader,
                 "a key ('key PASS CODE'), an event ('heat PASS', 'cool PASS') or the end of the run "
                 "('end PASS HOW') is expected here");
}

}  // namespace

bool read_record_line(RecordReader& reader, std::string_view line, bool cut) {
    // After a fault every further line is refused, so the first fault is the one reported.
    if (reader.parse.line != 0) return false;
    // Comments and blank lines are counted too, so that a fault's number is the line's place in
    // the file.
    ++reader.number;
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (reader.number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = words_of(line);
    // Tested before `cut`, so a comment may be of any length. Blanks before the '#' do no harm, as
    // the words are already split.
    if (!words.empty() && words[0].front() == '#') return true;
    if (cut) {
        // With no words the first line is reported as not being a record's, which tells more about
        // a file of some other kind than the length of its line.
        if (reader.expect == Expect::first) return read_first_line(reader, {});
        return fault(reader, "a line of more than " + std::to_string(kRecordLineRoom) +
                                 " bytes: no line of a record is that long, but a comment");
    }
    if (words.empty()) return true;

    switch (reader.expect) {
    case Expect::first: return read_first_line(reader, words);
    case Expect::seed: return read_seed_line(reader, words);
    case Expect::settings:
        if (is_setting(words[0])) return read_setting_line(reader, words);
        if (!settings_good(reader)) return false;
        // The line that ends the settings is itself a key, an event or the end, so it must still
        // be read here and not be lost.
        [[fallthrough]];
    case Expect::keys: return read_run_line(reader, words);
    case Expect::nothing: return fault(reader, "nothing but comments may follow the end line");
    }
    return true;
}

RecordParse finish_record(RecordReader& reader) {
    if (reader.parse.line != 0) return reader.parse;
    ++reader.number;
    switch (reader.expect) {
    case Expect::first: fault(reader, "the file holds no record: its first line must be 'particulas record 1'"); break;
    case Expect::seed: fault(reader, "the record ends before its seed ('seed N')"); break;
    case Expect::settings:
    case Expect::keys:
        fault(reader,
              "the record ends without its end line ('end PASS HOW'): "
              "the run that made it did not end, or the file was cut short");
        break;
    case Expect::nothing: break;
    }
    return reader.parse;
}

RecordParse parse_run_record(std::string_view text) {
    RecordReader reader;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a line end is read like the others, and a final line end does not
        // add an empty line after it.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (!read_record_line(reader, line.substr(0, kRecordLineRoom), line.size() > kRecordLineRoom)) break;
    }
    return finish_record(reader);
}

ReadOutcome read_run_record(const std::string& name, std::size_t limit, RecordParse& parse, int* error) {
    RecordReader reader;
    const ReadOutcome outcome = read_lines(
        name, limit, kRecordLineRoom, [&reader](std::string_view line, bool cut) {
            return read_record_line(reader, line, cut);
        }, error);
    // Done whatever the outcome, so a file that could not be read leaves a fault about a record
    // cut short in `parse`; look at the outcome first.
    parse = finish_record(reader);
    return outcome;
}

namespace {

// The first line, the seed and the settings, as a record starts: a line
// each.
std::vector<std::string> record_head(std::uint16_t seed, const GasSettings& settings, bool version_two) {
    // One string a line, its end included, as open_record writes them one at a time while
    // run_record_text joins them.
    std::vector<std::string> lines{std::string(version_two ? kRecordFirstLineWithSettings : kRecordFirstLine) + "\n",
                                   "seed " + std::to_string(seed) + "\n"};
    for (const auto& [name, value] : changed_settings(settings)) lines.push_back(name + " " + value + "\n");
    return lines;
}

std::string event_line(long pass, GasEvent event) {
    return std::string(gas_event_name(event)) + " " + std::to_string(pass) + "\n";
}

}  // namespace

std::string run_record_text(const RunRecord& record) {
    const bool version_two = !default_settings(record.settings) || !record.events.empty();
    std::string text;
    for (const std::string& line : record_head(record.seed, record.settings, version_two)) text += line;
    // Keys and events in pass order; within a pass the keys first, as the
    // run writes them.
    std::size_t e = 0;
    for (const RecordedKey& key : record.keys) {
        // A merge of two lists that must each be in pass order. The strict comparison puts a key
        // before an event of the same pass: keys at 3 and 9 with events at 5 and 9 give key 3,
        // event 5, key 9, event 9.
        for (; e < record.events.size() && record.events[e].pass < key.pass; ++e) {
            text += event_line(record.events[e].pass, record.events[e].event);
        }
        text += "key " + line_of(key.pass, std::to_string(key.code));
    }
    // Events from the last key's pass on, or all of them when there are no keys.
    for (; e < record.events.size(); ++e) {
        text += event_line(record.events[e].pass, record.events[e].event);
    }
    text += "end " + line_of(record.end_pass, cause_name(record.end_cause));
    return text;
}

void open_record(RecordFile& record, FileFaults& faults, const std::string& name, std::uint16_t seed,
                 const GasSettings& settings) {
    record.file.open(name);
    report_failure(faults, RunFile::record, record.file);
    // Kept for record_events, which has to know whether the first line on disk still says 1.
    record.version_two = !default_settings(settings);
    for (const std::string& line : record_head(seed, settings, record.version_two)) write_line(record, faults, line);
}

void record_events(RecordFile& record, FileFaults& faults, long pass, const std::vector<GasEvent>& events) {
    // A record that has already failed gets neither its first line changed nor more events.
    if (!record.file.is_open() || record.file.failed()) return;
    if (!record.version_two && record.file.is_regular()) {
        // "particulas record 1" becomes "... 2": its last character.
        const std::string_view first = kRecordFirstLineWithSettings;
        // Both first lines have 19 characters and differ in the last alone, so one byte at offset
        // 18 is enough and nothing after it moves.
        record.file.overwrite(static_cast<off_t>(first.size() - 1), first.substr(first.size() - 1));
        report_failure(faults, RunFile::record, record.file);
        // Set even if the overwrite failed, so it is tried only once.
        record.version_two = true;
    }
    for (const GasEvent event : events) {
        write_line(record, faults, event_line(pass, event));
    }
}

void record_keys(RecordFile& record, FileFaults& faults, long pass, const std::vector<std::uint8_t>& codes) {
    // Each code gets a line of its own with the same pass: codes 0 and 72 at pass 9 give 'key 9 0'
    // and 'key 9 72', the order in which they will be read.
    for (const std::uint8_t code : codes) write_line(record, faults, "key " + line_of(pass, std::to_string(code)));
}

void close_record(RecordFile& record, FileFaults& faults, long end_pass, RunEndCause cause) {
    if (!record.file.is_open()) return;
    // Built without the heap: the record is closed also when the system
    // has no more memory to give.
    char line[64];
    // The longest line, with a pass of 20 characters and a cause of six letters, is 32 characters,
    // so it fits in the buffer and `length` is the number of bytes to write.
    const int length = std::snprintf(line, sizeof line, "end %ld %s\n", end_pass, cause_name(cause));
    record.file.write(line, static_cast<std::size_t>(length));
    report_failure(faults, RunFile::record, record.file);
    record.file.check_in_place();
    record.file.close();
    // Asked again so that a failure that shows only in the check or the close is reported too.
    report_failure(faults, RunFile::record, record.file);
}

}  // namespace particulas
