/*
 * Works out paths and names as text and creates no folder. The search for the documents folder
 * goes from source to source: a file that cannot be read, or that sets no usable value, just leads
 * on to the next. The caller passes the home in, and the last fallbacks are built on it, so it
 * should be known before the search starts.
 */
#include "5-os/documents_folder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>
#include <vector>

#include "5-os/file_read.h"
#include "5-os/folder.h"

namespace particulas {

namespace {

// A user-dirs.dirs file is a few lines; anything far larger is not one.
constexpr std::size_t kUserDirsLimit = 64 * 1024;

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// A line's value between its double quotes, with \" \\ and \$ unescaped as
// the shell would; nullopt when it is not quoted so.
std::optional<std::string> quoted(std::string_view value) {
    // The size is checked first, so that a lone quote is not taken for both the opening and the
    // closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (std::size_t n = 0; n < value.size(); ++n) {
        // Skips the backslash and keeps the character after it, whatever that is: a\"b gives a"b.
        // A backslash with nothing after it is kept.
        if (value[n] == '\\' && n + 1 < value.size()) ++n;
        text.push_back(value[n]);
    }
    return text;
}

// Stops at one character, so that "/" stays the root instead of becoming empty; "/data/docs//"
// gives "/data/docs".
std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string documents_of(const std::string& home) {
    std::string config = variable("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/') config = home + "/.config";
    std::string text;
    int error = 0;
    if (read_whole_file(config + "/user-dirs.dirs", kUserDirsLimit, text, &error) == ReadOutcome::read) {
        if (std::optional<std::string> documents = user_dirs_documents(text, home)) return *documents;
    }
    if (std::string documents = variable("XDG_DOCUMENTS_DIR"); !documents.empty() && documents.front() == '/') {
        return documents;
    }
    if (is_folder(home + "/Documents")) return home + "/Documents";
    return home;
}

}  // namespace

std::string home_folder() {
    if (std::string home = variable("HOME"); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, and then leaves found null, so both
    // are checked. The entry's strings lie in buffer; the return copies the path out before buffer
    // is freed.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "";
}

std::optional<std::string> user_dirs_documents(std::string_view text, const std::string& home) {
    constexpr std::string_view kName = "XDG_DOCUMENTS_DIR=";
    std::optional<std::string> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Each pass cuts one line off the front. Without a newline the line is all that is left,
        // and the emptied text ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
        if (line.substr(0, kName.size()) != kName) continue;
        const std::optional<std::string> value = quoted(line.substr(kName.size()));
        // A badly quoted line is skipped and leaves the value of an earlier good line in force.
        if (!value) continue;
        // $HOME must be the whole value or be followed by a slash, so "$HOMEPAGE/x" is refused.
        // With home "/home/u", "$HOME/Docs" becomes "/home/u/Docs", since substr(5) keeps the
        // slash.
        if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) {
            found = home + value->substr(5);
        } else if (!value->empty() && value->front() == '/') {
            found = *value;
        }
    }
    return found;
}

std::string documents_folder(const std::string& home) { return without_trailing_slashes(documents_of(home)); }

std::string run_folder_name(long long calendar_seconds, unsigned seed) {
    const std::time_t seconds = static_cast<std::time_t>(calendar_seconds);
    std::tm local {};
    char when[32] = "";
    // A four-digit year gives 19 characters, well within the 32. When the time cannot be
    // converted, the plain count of seconds takes its place, so the name still has a first part.
    if (::localtime_r(&seconds, &local) == nullptr || std::strftime(when, sizeof when, "%Y-%m-%d %H-%M-%S", &local) == 0) {
        std::snprintf(when, sizeof when, "%lld", calendar_seconds);
    }
    return std::string(when) + " seed " + std::to_string(seed);
}

}  // namespace particulas
