#include "6-run/output_target.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <utility>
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

// Where a data file's name leads, as one key for every name that leads
// there: the file's inode, or the folder and the name of one yet to be made.
struct TargetKey {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // "" for a file that exists
    bool operator<(const TargetKey& other) const {
        return std::tie(device, inode, name) < std::tie(other.device, other.inode, other.name);
    }
};

std::optional<TargetKey> key_of(const Target& target) {
    if (target.exists) return TargetKey{target.st.st_dev, target.st.st_ino, ""};
    // A file yet to be made: the folder it would be made in, and its name.
    if (target.placed) return TargetKey{target.st.st_dev, target.st.st_ino, target.name};
    return std::nullopt;
}

// The data files the run may write in the current folder: the two it
// always writes, then whichever others are there.
std::vector<std::string> data_files_here() {
    std::vector<std::string> names = {kPressureFile, kPvtFile};
    if (std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir("."), closedir); folder) {
        while (const dirent* entry = readdir(folder.get())) {
            const std::string name = entry->d_name;
            if (is_data_file_name(name) && name != kPressureFile && name != kPvtFile) names.push_back(name);
        }
    }
    return names;
}

// The order the run's files are named in: the two it always writes first.
int rank_of(const std::string& name) { return name == kPressureFile ? 0 : name == kPvtFile ? 1 : 2; }

// The data file yet to be made in this folder that `name`, a symbolic
// link, leads to; "" when none.
std::string data_file_made_through(const std::string& name, const struct stat& here) {
    const std::vector<PathPlace> places = path_hops(name).places;
    for (std::size_t n = 1; n < places.size(); ++n) {
        struct stat st {};
        if (places[n].name != name && is_data_file_name(places[n].name) && stat(places[n].folder.c_str(), &st) == 0 &&
            same_file(st, here)) {
            return places[n].name;
        }
    }
    return "";
}

}  // namespace

std::string data_file_clash(const std::string& folder_named, const struct stat* replayed,
                            const std::string& replay_name) {
    struct stat here {};
    if (stat(".", &here) != 0) return "";
    const std::string how = " in " + folder_named;
    std::map<TargetKey, std::string> seen;
    for (const std::string& name : data_files_here()) {
        const Target target = target_of(name);
        // Only files can be spoiled so: a device or a FIFO takes what it is
        // given as a stream (two data files into /dev/null are the user's
        // choice), and a folder takes nothing.
        if (target.exists && !S_ISREG(target.st.st_mode)) continue;
        if (replayed != nullptr && target.exists && same_file(target.st, *replayed)) {
            return name + how + " is the record being replayed, " + quote_argument(replay_name) +
                   ": the run would write over it; keep the record elsewhere, or start this run in another folder";
        }
        std::string other = data_file_made_through(name, here);
        if (const std::optional<TargetKey> key = key_of(target); key && other.empty()) {
            const auto [at, first] = seen.emplace(*key, name);
            if (!first) other = at->second;
        }
        if (!other.empty()) {
            const auto [a, b] = std::minmax(name, other, [](const std::string& x, const std::string& y) {
                return std::pair(rank_of(x), x) < std::pair(rank_of(y), y);
            });
            return a + " and " + b + how +
                   " are one file: the run would write both into it; remove the link, or start this run in "
                   "another folder";
        }
    }
    return "";
}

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
