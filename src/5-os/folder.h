// Folders and names in them: making the folder a run writes in (--output),
// listing what a folder holds, removing a file the run owns, following a
// name through its symbolic links.
//
// Called by the program's start-up (7-desktop/program.cpp) before any file
// of the run exists, by the run's start (6-run/run.cpp), and by the list of
// an earlier run's histograms (6-run/earlier_histograms.cpp).
#pragma once

#include <string>
#include <vector>

namespace particulas {

struct FolderFault {
    std::string folder;  // the folder that could not be made
    int error = 0;       // errno; EEXIST when something that is no folder is in the way
};

// Whether `path` leads to a folder.
bool is_folder(const std::string& path);

// Makes `path` and any missing folder above it, as `mkdir -p` does.  The
// folders it made are appended to `made`, deepest last.  False, with
// *fault set, when a folder cannot be made or something that is no folder
// is in the way; what it made is then removed again.
bool make_folders(const std::string& path, std::vector<std::string>& made, FolderFault* fault);
// Makes a new folder `wanted`, or when that name is taken "wanted (2)",
// "wanted (3)" and so on: a folder no one else has, made by this call
// alone (mkdir makes a name once), so that two runs never share one.  Its
// path, appended to `made` too; "" with *fault set when none can be made.
std::string make_new_folder(const std::string& wanted, std::vector<std::string>& made, FolderFault* fault);
// Removes the folders `made` lists, deepest first, as long as they are empty.
void remove_made_folders(const std::vector<std::string>& made);

// The names in `folder` ("." and ".." left out), in no order; empty when it
// cannot be read.  Only regular files, or links that lead to one.
std::vector<std::string> regular_files_in(const std::string& folder);

// Removes `name` when it is a regular file; anything else is left alone.
void remove_regular_file(const std::string& name);

// The places `path` leads to, one hop at a time through symbolic links:
// the path as given, then each link's target (taken from the link's own
// folder when relative), each as its folder and its name there.  `ends`:
// the last place is no symbolic link, where a file is or would be made; not
// so when a link cannot be read or the links go on for more than 40 hops.
struct PathPlace {
    std::string folder, name;
    std::string path() const { return folder + "/" + name; }
};
struct PathHops {
    std::vector<PathPlace> places;
    bool ends = false;
};
PathHops path_hops(const std::string& path);

}  // namespace particulas
