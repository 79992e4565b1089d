/*
 * Makes, lists and removes folders and files through POSIX calls. The two makers add to `made`
 * only what their own mkdir created, so remove_made_folders() can undo their work without touching
 * folders that were there before.
 */
#include "5-os/folder.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace particulas {

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool make_folders(const std::string& path, std::vector<std::string>& made, FolderFault* fault) {
    // `made` may already hold folders of an earlier call; this mark keeps a failure here from
    // removing them.
    const std::size_t before = made.size();
    // Each folder on the way, then the whole path: "a/b/c" makes "a", "a/b"
    // and "a/b/c".  A slash at the start is the root, not a folder to make.
    for (std::size_t end = 0;;) {
        end = path.find('/', end + 1);
        // With end at npos this is the whole path. Doubled slashes do no harm: "/a//b" gives "/a",
        // then "/a/" trimmed to "/a", which now exists and is accepted, then "/a//b".
        std::string folder = path.substr(0, end);
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (::mkdir(folder.c_str(), 0777) == 0) {
            // EEXIST is also what a plain file in the way gives, hence the second check. errno is
            // saved before is_folder(), whose stat() may change it.
            made.push_back(folder);
        } else if (const int error = errno; !(error == EEXIST && is_folder(folder))) {
            remove_made_folders(
                std::vector<std::string>(made.begin() + static_cast<std::ptrdiff_t>(before), made.end()));
            made.resize(before);
            // ENOTDIR means that something above is no folder, which FolderFault reports as
            // EEXIST.
            if (fault != nullptr) *fault = {folder, error == ENOTDIR ? EEXIST : error};
            return false;
        }
        if (end == std::string::npos) return true;
    }
}

std::string make_new_folder(const std::string& wanted, std::vector<std::string>& made, FolderFault* fault) {
    // A thousand runs started in one second with one seed are not a user's.
    constexpr int kMostTries = 1000;
    for (int n = 1; n <= kMostTries; ++n) {
        const std::string path = n == 1 ? wanted : wanted + " (" + std::to_string(n) + ")";
        if (::mkdir(path.c_str(), 0777) == 0) {
            made.push_back(path);
            return path;
        }
        // Only a taken name leads on to the next number; another error, such as a missing parent
        // folder, ends the search at once.
        if (const int error = errno; error != EEXIST) {
            if (fault != nullptr) *fault = {path, error == ENOTDIR ? EEXIST : error};
            return "";
        }
    }
    if (fault != nullptr) *fault = {wanted, EEXIST};
    return "";
}

void remove_made_folders(const std::vector<std::string>& made) {
    // Backwards, so that a folder's children go before it. rmdir refuses a folder that still holds
    // something, and that refusal is ignored.
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) ::rmdir(folder->c_str());
}

std::vector<std::string> regular_files_in(const std::string& folder) {
    std::vector<std::string> names;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // readdir gives bare names, so the folder is put in front; stat() follows a link to what
        // it leads to.
        if (::stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
    }
    return names;
}

void remove_regular_file(const std::string& name) {
    struct stat st {};
    // lstat() looks at the name itself, so a symbolic link stays even when regular_files_in()
    // would list it.
    if (::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(name.c_str());
}

PathHops path_hops(const std::string& path) {
    PathHops hops;
    std::string at = path;
    for (int links = 0; links < 40 && !at.empty(); ++links) {
        const std::size_t slash = at.find_last_of('/');
        // "f" gives ".", "/f" gives "/" and "a/b" gives "a".
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        hops.places.push_back({folder, slash == std::string::npos ? at : at.substr(slash + 1)});
        struct stat st {};
        // A name that does not exist ends the walk too, as the place where a file would be made.
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            hops.ends = true;
            break;
        }
        char link[4096];
        const ssize_t length = ::readlink(at.c_str(), link, sizeof link - 1);
        if (length <= 0) break;
        const std::string to(link, static_cast<std::size_t>(length));
        // A relative target starts from the link's folder: "/data/a" linking to "b" leads to
        // "/data/b". For a bare name that folder is the current one, so the target stands as it
        // is.
        at = to[0] == '/' || slash == std::string::npos ? to : folder + "/" + to;
    }
    return hops;
}

}  // namespace particulas
