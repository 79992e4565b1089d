// A small file written whole or not at all: the text goes to a new file
// beside it under a temporary name, which is then renamed to the file's
// own.  Whoever reads the name finds the old file, or none, until the
// rename, and the whole new text from then on; a run killed part-way
// leaves at most the temporary file (".NAME.PID.tmp" in the same folder),
// never a part of the text under the name.
//
// For the run's summary (6-run/summary_file.h), which a batch of runs
// takes as the sign that a run is complete.  The data files are written as
// they grow instead (5-os/text_file.h).
#pragma once

#include <string>
#include <string_view>

namespace particulas {

// Writes `text` to `path`, replacing what is there (a symbolic link of
// that name is replaced too, not followed).  False, with `*error` set to
// the errno of the step that failed and nothing left behind, when the
// folder cannot take a new file, the text cannot be written whole, or the
// name cannot be replaced (a folder of that name, say).
bool write_whole_file(const std::string& path, std::string_view text, int* error);

}  // namespace particulas
