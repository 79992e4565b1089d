// A file written whole or not at all: the bytes are written to a new file
// beside it, under a hidden name of this process's own (".NAME.PID.N.part"
// in the same folder), which is then renamed over the name in one step.
// Whoever reads the name finds the old file, or none, until the rename,
// and the whole new bytes from then on; a write that fails (a full disk, a
// file size limit) leaves what was there as it was and nothing of itself,
// and a run killed part-way leaves at most the hidden file.
//
// For the --screenshot pictures (5-os/png_write.h) and the run's summary
// (6-run/summary_file.h), which a batch of runs takes as the sign that a
// run is complete.  The data files are written as they grow instead
// (5-os/text_file.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace particulas {

// Writes `bytes` to `path`, replacing any file there whole or not at all.
// A symbolic link is followed to the file it leads to, which is the one
// replaced, and a file replaced keeps its permissions.  A FIFO or a device
// is written into, as a reader waits there; a FIFO that no process reads
// fails at once.  A folder that takes no new name, where the file is there
// and may be written, has it written in place.  On failure returns false
// and, when `why` is not null, puts the reason in *why (the system's, or
// what it means here), for a message that names the file before it.
bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why);

inline bool write_whole_file(const std::string& path, std::string_view text, std::string* why) {
    return write_whole_file(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, why);
}

}  // namespace particulas
