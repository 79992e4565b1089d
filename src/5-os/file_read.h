// Reading a small text file whole: the record a replay runs from.  Called
// once, by the program's start-up, before any file of the run exists.
#pragma once

#include <cstddef>
#include <string>

namespace particulas {

enum class ReadOutcome { read, failed, too_large };

// Reads all of `name` into `text`, bytes as they are.  `failed` sets
// *error to errno; `too_large` when the file holds more than `limit`
// bytes, of which no more than limit + 1 are read (so that a device that
// never ends, /dev/zero, ends the read).
ReadOutcome read_whole_file(const std::string& name, std::size_t limit, std::string& text, int* error);

}  // namespace particulas
