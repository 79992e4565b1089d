// Reading a text file that is an input of the run: the record a replay runs
// from.  Called once, by the program's start-up, before any file of the run
// exists.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace particulas {

enum class ReadOutcome { read, failed, too_large };

// Reads all of `name` into `text`, bytes as they are.  `failed` sets
// *error to errno; `too_large` when the file holds more than `limit`
// bytes, of which no more than limit + 1 are read (so that a device that
// never ends, /dev/zero, ends the read).
ReadOutcome read_whole_file(const std::string& name, std::size_t limit, std::string& text, int* error);

// Reads `name` a line at a time, in memory bounded by `keep` whatever the
// file holds: each line, without its '\n' (the last may lack one), is
// handed to `each` with no more than its first `keep` bytes, and whether it
// held more (`cut`).  `each` returns false to end the read there, which is
// then `read`.  `failed` and `too_large` as for read_whole_file().
ReadOutcome read_lines(const std::string& name, std::size_t limit, std::size_t keep,
                       const std::function<bool(std::string_view line, bool cut)>& each, int* error);

}  // namespace particulas
