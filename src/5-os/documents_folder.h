// Where a run started from the desktop's menu keeps its files: a folder of
// its own under the user's documents folder, as the desktop names that
// folder (the XDG user directories: what `xdg-user-dir DOCUMENTS` says).
//
// Called by the program's start-up (7-desktop/program.cpp) for --from-menu.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace particulas {

// The user's home: $HOME, else the password database's; "" when neither
// names one.
std::string home_folder();

// XDG_DOCUMENTS_DIR as the text of a user-dirs.dirs file sets it: a line
// XDG_DOCUMENTS_DIR="$HOME/Documentos" or ="/abs/path" (the only two forms
// the file takes), the last such line; "$HOME" stands for `home`.  nullopt
// when no line sets it so.
std::optional<std::string> user_dirs_documents(std::string_view text, const std::string& home);

// The documents folder of the user whose home is `home`: XDG_DOCUMENTS_DIR
// of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/user-dirs.dirs when that
// variable is unset or not absolute), else the environment's
// XDG_DOCUMENTS_DIR, else ~/Documents when it is a folder, else the home.
std::string documents_folder(const std::string& home);

// The name of a run's own folder: its local date and time and its seed,
// "2027-01-01 20-15-03 seed 42" (no ':', which some file systems and
// file managers refuse).
std::string run_folder_name(long long calendar_seconds, unsigned seed);

}  // namespace particulas
