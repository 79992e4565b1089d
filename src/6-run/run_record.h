// The record of a run (--record FILE), from which --replay FILE runs it
// again to the same bytes in every file: the seed, every key code with the
// pass before whose key poll it entered the key buffer, and how the run
// ended.  Plain text, one fact a line, in this order:
//
//   particulas record 1        the format and its version
//   seed 42                    the 16-bit seed the gas was drawn from
//   key 1 72                   code 72 (H) entered before the poll of pass 1
//   key 300 73                 ... as many as came, in the order they came
//   end 20000 sweeps           the last pass, and what ended the run there
//
// What ended it is "esc", "sweeps" (--sweeps), "window" (the window was
// closed) or "signal" (SIGINT, SIGTERM, SIGHUP): a replay ends at that pass
// whatever ended the original.  Lines starting with '#' and empty lines are
// comments; lines end in CR LF as the data files do, LF alone is read too.
//
// The record is written as the run goes (the keys as they come, one write
// a line, through the text-file stand-in), so that the keys of a run are
// on disk even before it ends; only its end line waits for the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "5-os/text_file.h"
#include "6-run/file_faults.h"

namespace particulas {

inline constexpr const char* kRecordFirstLine = "particulas record 1";

enum class RunEndCause { esc, sweeps, window, signal };

// "esc", "sweeps", "window", "signal".
const char* cause_name(RunEndCause cause);

struct RecordedKey {
    long pass = 0;
    std::uint8_t code = 0;
};

struct RunRecord {
    std::uint16_t seed = 0;
    std::vector<RecordedKey> keys;  // in the order they entered the buffer
    long end_pass = 0;
    RunEndCause end_cause = RunEndCause::esc;
};

struct RecordParse {
    RunRecord record;
    int line = 0;        // 0 when the record is good; else the line at fault
    std::string reason;  // what is wrong there
};

// Reads a record's text.  A fault is given as the line it is on and a
// reason that names what was expected there; a record cut short (no end
// line) is at fault on the line after its last.
RecordParse parse_run_record(std::string_view text);

// The whole text of `record`, as the writer below leaves it on disk but
// with "\n" line ends.
std::string run_record_text(const RunRecord& record);

struct RecordFile {
    TextFile file;
};

// Creates or empties `name` and writes the first line and the seed.  A
// record that cannot be written is named once through `faults`, which
// marks the run as failed; the run goes on without it.
void open_record(RecordFile& record, FileFaults& faults, const std::string& name, std::uint16_t seed);
// The codes that entered the key buffer before the key poll of `pass`.
void record_keys(RecordFile& record, FileFaults& faults, long pass, const std::vector<std::uint8_t>& codes);
// Writes the end line and closes the file.
void close_record(RecordFile& record, FileFaults& faults, long end_pass, RunEndCause cause);

}  // namespace particulas
