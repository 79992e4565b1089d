// The record of a run (--record FILE), from which --replay FILE runs it
// again to the same bytes in every file: the seed, the gas's settings,
// every key code with the pass before whose key poll it entered the key
// buffer, every event of the gas with the pass whose key poll applied it,
// and how the run ended.  Plain text, one fact a line, in this order:
//
//   particulas record 2        the format and its version
//   seed 42                    the 16-bit seed the gas was drawn from
//   particles 4000             each setting that is not the default's
//   piston elastic             ... (2-sim/settings_text.h), in that order
//   key 1 72                   code 72 (H) entered before the poll of pass 1
//   heat 300                   heat applied in the poll of pass 300
//   key 300 73                 ... as many as came, in the order they came
//   end 20000 sweeps           the last pass, and what ended the run there
//
// A record with neither settings nor events is of version 1, as every
// record was before they existed, byte for byte; a record with either is of
// version 2, which an older program refuses by its first line.  A run
// whose first event comes after its first line was written as version 1
// turns that line into version 2 in place before it writes the event (a
// record written to a pipe, which cannot be turned back, stays version 1
// with its events, which this program reads too).  This program reads
// both versions.
//
// What ended it is "esc", "sweeps" (--sweeps), "window" (the window was
// closed), "signal" (SIGINT, SIGTERM, SIGHUP) or "memory" (the system gave
// the program no more): a replay ends at that pass whatever ended the
// original.  The last pass is 0 for a run that one of the last three
// stopped before its first pass; its replay runs none.  Lines starting
// with '#' and empty lines are comments; lines end in CR LF as the data
// files do, LF alone is read too.
//
// The record is written as the run goes (the keys as they come, one write
// a line, through the text-file stand-in), so that the keys of a run are
// on disk even before it ends; only its end line waits for the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "2-sim/settings.h"
#include "5-os/file_read.h"
#include "5-os/text_file.h"
#include "6-run/file_faults.h"
#include "6-run/gas_event.h"
#include "6-run/keyboard.h"

namespace particulas {

inline constexpr const char* kRecordFirstLine = "particulas record 1";
inline constexpr const char* kRecordFirstLineWithSettings = "particulas record 2";

enum class RunEndCause { esc, sweeps, window, signal, memory };

// "esc", "sweeps", "window", "signal", "memory".
const char* cause_name(RunEndCause cause);

// A key code and the pass before whose key poll it entered the buffer, as
// the keyboard's script holds it, so that a replay hands its keys over
// without a copy.
using RecordedKey = ScriptedCode;

// An event of the gas and the pass whose key poll applied it, as the
// keyboard's script holds it too.
using RecordedEvent = ScriptedEvent;

struct RunRecord {
    std::uint16_t seed = 0;
    GasSettings settings;           // the default's, but for those it names
    std::vector<RecordedKey> keys;  // in the order they entered the buffer
    std::vector<RecordedEvent> events;  // in the order they were applied
    long end_pass = 0;
    RunEndCause end_cause = RunEndCause::esc;
};

struct RecordParse {
    RunRecord record;
    int line = 0;        // 0 when the record is good; else the line at fault
    std::string reason;  // what is wrong there
};

// The longest line a record holds but for a comment: a fact line is some
// thirty characters.  A longer one is kept only as far as this, and is at
// fault unless it is a comment.
inline constexpr std::size_t kRecordLineRoom = 4096;

// The most keys and events a record holds together: a replay keeps them
// all in memory, sixteen bytes each.  A lesson's keys are some thousands; a
// million is a key at every pass for 80 minutes of a window's pace.
inline constexpr std::size_t kRecordKeys = 1000000;

// Reads a record's text.  A fault is given as the line it is on and a
// reason that names what was expected there; a record cut short (no end
// line) is at fault on the line after its last.
//
// Beyond the form of each line, the keys and the end must tell one story,
// read as the key buffer reads them: a code that entered before the key
// poll of pass PASS is read at that poll, or one pass after the code before
// it, whichever comes later; an ESC (27) read at pass p ends the run there,
// whatever came before it (the second code of a key without a character
// code too: the loop reads every code on its own).  So a record whose ESC
// is read at or before its end ends there, as 'end p esc', with no key of a
// later pass; and 'end p esc' needs that ESC.  An event is applied in the
// key poll of its pass, so none may come after the ESC's pass either.
// Settings follow the seed, each at most once, and must be good as
// settings_faults has it.  A UTF-8 byte-order mark at the start of the text
// (some editors write one) is passed over.  A record of more than
// kRecordKeys keys and events together is at fault on the line of the key
// or event beyond them.
RecordParse parse_run_record(std::string_view text);

// The same, a line at a time, for a record read from a file as it comes:
// feed every line (without its line end; `cut` when it held more than
// kRecordLineRoom bytes, of which `line` has the first) until one returns
// false, the record being at fault; then finish.
struct RecordReader {
    RecordParse parse;
    enum class Expect { first, seed, settings, keys, nothing } expect = Expect::first;
    int number = 0;                 // lines read so far
    long last_pass = 0;             // of the last key or event line
    std::vector<std::string> settings_read;  // the names, as they came
    std::uint64_t last_read = 0;    // the pass the last key is read at; 0 before any
    std::uint64_t esc_read = 0;     // the pass the first ESC is read at; 0: none
    int esc_line = 0;               // and its line
};
bool read_record_line(RecordReader& reader, std::string_view line, bool cut = false);
RecordParse finish_record(RecordReader& reader);

// The record in the file `name`, read as parse_run_record() reads its text
// but a line at a time, in memory bounded by kRecordLineRoom whatever the
// file holds (a device without end, a file of comments).  `failed` and
// `too_large` (more than `limit` bytes) as read_whole_file() gives them;
// else `parse` is the record or its fault.
ReadOutcome read_run_record(const std::string& name, std::size_t limit, RecordParse& parse, int* error);

// The whole text of `record`, as the writer below leaves it on disk but
// with "\n" line ends.
std::string run_record_text(const RunRecord& record);

struct RecordFile {
    TextFile file;
    bool version_two = false;  // the first line says 2
};

// Creates or empties `name` and writes the first line, the seed and the
// settings that are not the default's.  A record that cannot be written is
// named once through `faults`, which marks the run as failed; the run goes
// on without it.
void open_record(RecordFile& record, FileFaults& faults, const std::string& name, std::uint16_t seed,
                 const GasSettings& settings = {});
// The codes that entered the key buffer before the key poll of `pass`.
void record_keys(RecordFile& record, FileFaults& faults, long pass, const std::vector<std::uint8_t>& codes);
// The events applied in the key poll of `pass`, the first line made
// version 2 first if it was not.
void record_events(RecordFile& record, FileFaults& faults, long pass, const std::vector<GasEvent>& events);
// Writes the end line and closes the file.
void close_record(RecordFile& record, FileFaults& faults, long end_pass, RunEndCause cause);

}  // namespace particulas
