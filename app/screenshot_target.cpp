#include "app/screenshot_target.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "measure/data_files.h"

namespace particulas {

namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A data file that exists now under any name: `target` is its very inode.
std::string existing_data_file(const struct stat& target) {
    std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir);
    if (!folder) return "";
    while (const dirent* entry = readdir(folder.get())) {
        struct stat st {};
        if (is_data_file_name(entry->d_name) && stat(entry->d_name, &st) == 0 && same_file(st, target)) {
            return entry->d_name;
        }
    }
    return "";
}

}  // namespace

std::string data_file_at(const std::string& path) {
    struct stat target {};
    if (stat(path.c_str(), &target) == 0) {
        const std::string name = existing_data_file(target);
        if (!name.empty()) return name;
    }

    // A file the run is yet to make: a data file's name in this folder,
    // reached directly or through symbolic links that lead nowhere yet.
    struct stat here {};
    if (stat(".", &here) != 0) return "";
    std::string at = path;
    for (int links = 0; links < 40 && !at.empty(); ++links) {
        const std::size_t slash = at.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        const std::string name = slash == std::string::npos ? at : at.substr(slash + 1);
        struct stat st {};
        if (is_data_file_name(name) && stat(folder.c_str(), &st) == 0 && same_file(st, here)) return name;

        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char link[4096];
        const ssize_t length = readlink(at.c_str(), link, sizeof link - 1);
        if (length <= 0) break;
        const std::string to(link, static_cast<std::size_t>(length));
        at = to[0] == '/' || slash == std::string::npos ? to : folder + "/" + to;
    }
    return "";
}

}  // namespace particulas
