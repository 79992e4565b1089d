#include "6-run/output_target.h"

#include <dirent.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "6-run/data_files.h"
#include "6-run/quote.h"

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

// The places `path` leads to, one hop at a time through symbolic links:
// the path as given, then each link's target (taken from the link's own
// folder when relative), each as its folder and its name there.  `ends`:
// the last place is no symbolic link, where a file is or would be made; not
// so when a link cannot be read or the links go on for more than 40 hops.
struct Place {
    std::string folder, name;
};
struct Hops {
    std::vector<Place> places;
    bool ends = false;
};

Hops hops_of(const std::string& path) {
    Hops hops;
    std::string at = path;
    for (int links = 0; links < 40 && !at.empty(); ++links) {
        const std::size_t slash = at.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        hops.places.push_back({folder, slash == std::string::npos ? at : at.substr(slash + 1)});
        struct stat st {};
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            hops.ends = true;
            break;
        }
        char link[4096];
        const ssize_t length = readlink(at.c_str(), link, sizeof link - 1);
        if (length <= 0) break;
        const std::string to(link, static_cast<std::size_t>(length));
        at = to[0] == '/' || slash == std::string::npos ? to : folder + "/" + to;
    }
    return hops;
}

// Where a file that does not exist yet would be made: the folder it would
// be made in and its name there, through the symbolic links that lead
// nowhere yet.  False when not even the folder exists.
bool place_of(const std::string& path, struct stat& folder_st, std::string& name) {
    const Hops hops = hops_of(path);
    if (!hops.ends) return false;
    name = hops.places.back().name;
    return stat(hops.places.back().folder.c_str(), &folder_st) == 0;
}

// The name of the data file in the current folder that `path` leads to
// ("pressao.dat", "pvt.dat", "VEL_n.DAT", the list of an earlier run's
// histograms), or "" when it leads to none.  The same file under another
// spelling counts: another path to this folder, a link, a symbolic link, a
// hard link.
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
    for (const Place& place : hops_of(path).places) {
        struct stat st {};
        if (is_data_file_name(place.name) && stat(place.folder.c_str(), &st) == 0 && same_file(st, here)) {
            return place.name;
        }
    }
    return "";
}

// Whether `a` and `b` lead to the same file, one that exists (the same
// inode) or one yet to be made (the same name in the same folder, through
// whatever symbolic links lead there).
bool same_file_at(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    const bool a_exists = stat(a.c_str(), &sa) == 0, b_exists = stat(b.c_str(), &sb) == 0;
    if (a_exists || b_exists) return a_exists && b_exists && same_file(sa, sb);
    std::string name_a, name_b;
    return place_of(a, sa, name_a) && place_of(b, sb, name_b) && same_file(sa, sb) && name_a == name_b;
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
            if (!b.path.empty() && same_file_at(a.path, b.path)) {
                return std::string(a.option) + " and " + b.option + " name the same file, " + quote_argument(a.path) +
                       "; give each a name of its own";
            }
        }
    }
    return "";
}

}  // namespace particulas
