#include "6-run/output_target.h"

#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "5-os/folder.h"
#include "6-run/data_files.h"
#include "6-run/quote.h"

namespace particulas {

namespace {

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What `path` leads to: the file itself when one is there (its inode), or
// else the place where opening it would make one (the folder and the name
// there, through the symbolic links that lead nowhere yet); neither when not
// even that folder exists.
struct Target {
    bool exists = false, placed = false;
    struct stat st {};  // the file's, or the folder's it would be made in
    std::string name;   // its name there, for one yet to be made
};

Target target_of(const std::string& path) {
    Target target;
    if (stat(path.c_str(), &target.st) == 0) {
        target.exists = true;
        return target;
    }
    const PathHops hops = path_hops(path);
    if (!hops.ends) return target;
    target.name = hops.places.back().name;
    target.placed = stat(hops.places.back().folder.c_str(), &target.st) == 0;
    return target;
}

// Whether two paths lead to the same file, one that exists (the same inode)
// or one yet to be made (the same name in the same folder).
bool same_target(const Target& a, const Target& b) {
    if (a.exists || b.exists) return a.exists && b.exists && same_file(a.st, b.st);
    return a.placed && b.placed && same_file(a.st, b.st) && a.name == b.name;
}

// The name of the data file in the current folder that `path` leads to
// ("pressao.dat", "pvt.dat", "VEL_n.DAT", the list of an earlier run's
// histograms), or "" when it leads to none.  The same file under another
// spelling counts: another path to this folder, a link, a symbolic link, a
// hard link; and so does a data file's name that is itself a symbolic link
// leading where `path` does, to a file there or yet to be made: the run
// would write its data through it.  Every histogram's name counts, as any
// may be written: the keys decide how many.
std::string data_file_at(const std::string& path) {
    const Target target = target_of(path);
    if (std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir); folder) {
        while (const dirent* entry = readdir(folder.get())) {
            if (is_data_file_name(entry->d_name) && same_target(target_of(entry->d_name), target)) {
                return entry->d_name;
            }
        }
    }

    // A data file the run is yet to make: its name in this folder, reached
    // directly or through symbolic links that lead nowhere yet.
    struct stat here {};
    if (stat(".", &here) != 0) return "";
    for (const PathPlace& place : path_hops(path).places) {
        struct stat st {};
        if (is_data_file_name(place.name) && stat(place.folder.c_str(), &st) == 0 && same_file(st, here)) {
            return place.name;
        }
    }
    return "";
}

}  // namespace

std::string output_clash(std::span<const NamedOutput> outputs, const struct stat* replayed) {
    for (std::size_t n = 0; n < outputs.size(); ++n) {
        const NamedOutput& a = outputs[n];
        if (a.path.empty()) continue;
        const std::string shown = std::string(a.option) + " " + quote_argument(a.path);
        if (const std::string data_file = data_file_at(a.path); !data_file.empty()) {
            return shown + " is " + data_file + ", a file the run writes; choose another name";
        }
        struct stat st {};
        if (replayed != nullptr && ::stat(a.path.c_str(), &st) == 0 && same_file(st, *replayed)) {
            return shown + " is the record being replayed; choose another name";
        }
        for (std::size_t m = n + 1; m < outputs.size(); ++m) {
            const NamedOutput& b = outputs[m];
            if (!b.path.empty() && same_target(target_of(a.path), target_of(b.path))) {
                return std::string(a.option) + " and " + b.option + " name the same file, " + quote_argument(a.path) +
                       "; give each a name of its own";
            }
        }
    }
    return "";
}

}  // namespace particulas
