// Names and arguments as the program's messages show them.
#pragma once

#include <string>
#include <string_view>

namespace particulas {

// `text` in single quotes as a message may show it: control characters,
// bytes that are not UTF-8 and backslashes written as \xHH or \\, so that
// an argument echoed back can neither drive the terminal nor hide a byte.
std::string quote_argument(std::string_view text);

// A name as a message shows it in FILE:LINE form: its bytes escaped as
// quote_argument() escapes them, without the quotes.
std::string bare(const std::string& name);

// A file as a message names it: `name` in the run's folder as the user
// named that folder (`folder`, "out/run1/", already as bare() shows it; ""
// for the folder the program started in) unless it is absolute, its bytes
// escaped as bare() escapes them.
std::string file_in_folder(const std::string& folder, const std::string& name);

}  // namespace particulas
