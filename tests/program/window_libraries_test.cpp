// The window's libraries are loaded only when a window is asked for: a run
// without one, --version, --help and a refused command line never map SDL
// or Xlib, as the dynamic loader's own account of the files it maps says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/program_fixture.h"

namespace particulas {
namespace {

using testing::Outcome;
using testing::Program;

class WindowLibraries : public Program {
protected:
    // The program's run, and in `loaded` the loader's account of it: kept
    // apart from stderr, which the program holds while SDL looks for a
    // display, and beside the scratch folder, whose files the test counts.
    Outcome run_watched(const std::string& arguments) {
        namespace fs = std::filesystem;
        const std::string log = folder_.string() + ".ld";
        Outcome o = run(arguments, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LD_DEBUG=files "
                                   "LD_DEBUG_OUTPUT='" + log + "'");
        // One file a process, named LOG.PID.
        loaded.clear();
        for (const auto& entry : fs::directory_iterator(folder_.parent_path())) {
            if (entry.path().string().rfind(log + ".", 0) != 0) continue;
            loaded += testing::read_file(entry.path());
            fs::remove(entry.path());
        }
        return o;
    }
    bool mapped(const std::string& library) const { return loaded.find("file=" + library) != std::string::npos; }

    std::string loaded;
};

TEST_F(WindowLibraries, AreNotMappedWithoutAWindow) {
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"--version", 0},
        {"--help", 0},
        {"--headless --seed 1 --sweeps 1", 0},
        {"--sweeps many", 2},                      // refused: not a number
        {"--headless --replay no-such.rec", 2},   // refused: no record
    };
    for (const Case& c : cases) {
        const Outcome o = run_watched(c.arguments);
        EXPECT_EQ(o.status, c.status) << c.arguments << "\n" << o.err;
        // The account is there at all: the program's C++ library is mapped.
        ASSERT_TRUE(mapped("libstdc++.so.6")) << c.arguments << ": LD_DEBUG gave no account";
        EXPECT_FALSE(mapped("libSDL2")) << c.arguments;
        EXPECT_FALSE(mapped("libX11")) << c.arguments;
    }
}

// Asked for a window, the program loads SDL to look for a display (and,
// finding none here, ends as it always has).
TEST_F(WindowLibraries, AreLoadedWhenAWindowIsAskedFor) {
    if (!PARTICULAS_HAS_WINDOW) GTEST_SKIP() << "a build without a window";
    const Outcome o = run_watched("--seed 1 --sweeps 1");
    EXPECT_EQ(o.status, 255);
    EXPECT_TRUE(mapped("libSDL2-2.0.so.0")) << loaded;
    EXPECT_TRUE(data_files().empty());
}

}  // namespace
}  // namespace particulas
