// Running the real program in a scratch folder, and reading what it leaves.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace particulas::testing {

struct Outcome {
    int status = -1;  // -1: ended by a signal
    std::string out, err;
};

class Program : public InScratchFolder {
protected:
    // Runs the program in the scratch folder with `arguments` (shell words).
    Outcome run(const std::string& arguments, const std::string& environment = "") {
        return shell("exec " + environment + " " + binary() + " " + arguments);
    }
    // Runs a shell command in the scratch folder; its output is caught
    // beside the folder's files and taken away again.
    Outcome shell(const std::string& command) {
        namespace fs = std::filesystem;
        const fs::path out = folder_.string() + ".out", err = folder_.string() + ".err";
        const std::string wrapped =
            "cd '" + folder_.string() + "' && (" + command + ") >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(wrapped.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = read_file(out);
        o.err = read_file(err);
        fs::remove(out);
        fs::remove(err);
        return o;
    }
    static std::string binary() { return std::string("'") + PARTICULAS_BINARY + "'"; }
    std::vector<std::string> data_files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename());
        }
        return names;
    }
};

// Every line ends in CR LF and holds no bare CR or LF; returns the count,
// or -1 for a file that does not end in a whole line.
inline int crlf_lines(const std::string& text) {
    int lines = 0;
    for (std::size_t n = 0; n < text.size(); ++n) {
        if (text[n] == '\r') {
            if (n + 1 >= text.size() || text[n + 1] != '\n') return -1;
            ++lines;
            ++n;
        } else if (text[n] == '\n') {
            return -1;
        }
    }
    return text.empty() || text.back() == '\n' ? lines : -1;
}

}  // namespace particulas::testing
