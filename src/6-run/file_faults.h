// Where a run says that a file of its own cannot be written: one line on
// the message stream, after a status line on the same terminal has made
// way, naming the file as the user named it (in the run's folder as the
// user wrote it, its bytes escaped as every message escapes a name), why,
// and what becomes of it.  Each of the run's lasting
// files is named once for the whole run; a histogram, a file of its own
// each time, each time it fails.  Any failure ends the run with status 1.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "5-os/text_file.h"

namespace particulas {

// The files a run keeps for the whole run, each named once when it fails.
enum class RunFile : std::uint8_t { pressure, pvt, table, record, earlier_list };
inline constexpr std::size_t kRunFiles = 5;

inline constexpr const char* kGoesOnWithout = "the run goes on without it";

struct FileFaults {
    std::FILE* messages = stderr;  // nullptr: nothing is said (a test that only counts)
    // Called before a line is written there: a status line on the same
    // terminal makes way for it.
    std::function<void()> before_message;
    // The folder the files are in, as the user named it ("out/run1/"), so
    // that a message names a file as the user would; empty for the current
    // folder.
    std::string folder;
    std::array<bool, kRunFiles> reported{};  // named already
    bool failed = false;                     // some file failed: status 1
};

// Says once for the run that `file`, the run's `which`, could not be
// written, why, and `outcome` (the rest of the line); nothing while it has
// not failed.
void report_failure(FileFaults& faults, RunFile which, const TextFile& file, const char* outcome = kGoesOnWithout);
// The same for a file written and closed at once (a histogram): said each
// time such a file fails.
void report_failure(FileFaults& faults, const TextFile& file, const char* outcome);
bool reported(const FileFaults& faults, RunFile which);

// A line of the program's own there: "particulas: " and `text`.
void say(FileFaults& faults, const std::string& text);

}  // namespace particulas
