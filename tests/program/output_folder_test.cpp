// --output DIR: every file of the run in DIR, nothing where the run was
// started; a DIR that cannot be had refused with nothing made anywhere; and
// a folder that holds an earlier run's histograms said so, and listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/program_fixture.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::crlf_lines;
using testing::Outcome;
using testing::read_file;

// The checks compare listings of the whole scratch folder, so a stray file or folder fails a test
// just as a missing one does.
class OutputFolder : public testing::Program {
protected:
    // What the folder holds, below it too, as relative paths.
    std::set<std::string> tree() {
        // Directory iteration has no fixed order; the set sorts the names so that two listings can
        // be compared. Folders are entries too, which is why "runs" and "runs/monday" are expected
        // on their own.
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            paths.insert(fs::relative(entry.path(), folder_).string());
        }
        return paths;
    }
};

TEST_F(OutputFolder, EveryFileOfTheRunGoesThereAndNothingHere) {
    // The suffix is added to the scratch folder's own name, so the file lies beside the folder and
    // tree() does not see it.
    const fs::path elsewhere = folder_.string() + ".elsewhere.csv";
    const Outcome o = run("--headless --seed 3 --sweeps 600 --key 2:H --output runs/monday/1 --table gas.csv "
                          "--record rec.txt --screenshot shot.png --table '" + elsewhere.string() + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    const std::set<std::string> expected = {"runs",
                                            "runs/monday",
                                            "runs/monday/1",
                                            "runs/monday/1/pressao.dat",
                                            "runs/monday/1/pvt.dat",
                                            "runs/monday/1/VEL_0.DAT",
                                            "runs/monday/1/rec.txt",
                                            "runs/monday/1/shot.png"};
    // gas.csv is missing from the expected names because a later --table replaces it, and the
    // replaced one must not leave even an empty file.
    EXPECT_EQ(tree(), expected);
    // The last --table wins, and an absolute name stays where it points.
    EXPECT_EQ(crlf_lines(read_file(elsewhere)), 4);
    // Outside the scratch folder, so it is removed by hand.
    fs::remove(elsewhere);

    // The folder is there now: a second run goes into it as well.
    ASSERT_EQ(run("--headless --seed 3 --sweeps 200 --output runs/monday/1 --table gas.csv").status, 0);
    // One record per 200 sweeps and one line more: 200 / 200 + 1 = 2 here, 600 / 200 + 1 = 4
    // above.
    EXPECT_EQ(crlf_lines(read_file("runs/monday/1/gas.csv")), 2);
}

TEST_F(OutputFolder, AFolderThatCannotBeHadIsRefusedWithNothingMade) {
    std::ofstream("file") << "in the way";
    // Linux file systems commonly stop at 255 bytes for one name, so 300 fails with ENAMETOOLONG.
    const std::string too_long(300, 'x');
    struct Case {
        const char* what;
        std::string args;
        // The exact error output; when empty, only the status and the listing are checked.
        std::string said;
    };
    // In the third case "new" could be made before the long name fails, so it must not be left
    // behind. The last two clash only once names are resolved inside the folder: pvt.dat is the
    // run's own file, and ./x.csv is x.csv spelled differently.
    const Case cases[] = {
        {"a file", "--output file", "particulas: --output 'file': 'file' is in the way, and it is not a folder\n"},
        {"a file on the way", "--output new/../file/run1",
         "particulas: --output 'new/../file/run1': 'new/../file' is in the way, and it is not a folder\n"},
        {"a name too long, after a folder made on the way", "--output new/" + too_long,
         "particulas: --output 'new/" + too_long + "': cannot make the folder 'new/" + too_long +
             "': File name too long\n"},
        {"a table aimed at a data file in it", "--output new --table pvt.dat", ""},
        {"a record and a table in one file", "--output new --table x.csv --record ./x.csv", ""},
    };
    // Taken after "file" is written, so the obstacle belongs to the state that each refused run
    // must leave as it was.
    const auto before = tree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = run("--headless --sweeps 5 " + c.args);
        EXPECT_EQ(o.status, 2);
        if (!c.said.empty()) {
            EXPECT_EQ(o.err, c.said);
        }
        EXPECT_EQ(tree(), before) << "something was made";
    }
    // Nor when no window can be opened.
    const Outcome o = run("--sweeps 5 --output new/run", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    // 255 rather than 2: the arguments are good, and it is the window that fails.
    EXPECT_EQ(o.status, 255) << o.err;
    EXPECT_EQ(tree(), before) << "something was made";
}

// Fault: `--output new/../x` while another run wrote in x ended with status
// 3 and left the empty folder new, made on the way to x.  The refusal of a
// folder in use undoes the folders made, as every other refusal does.
TEST_F(OutputFolder, AFolderInUseIsRefusedWithNothingMadeOnTheWay) {
    fs::create_directory("x");
    ASSERT_EQ(shell("cd x && { " + binary() + " --headless --seed 1 --quiet & echo $! >../first.pid; }").status, 0);
    const std::string pid = read_file("first.pid");
    fs::remove("first.pid");
    for (int tries = 0; tries < 2000 && crlf_lines(read_file("x/pvt.dat")) < 3; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const Outcome o = run("--headless --seed 2 --sweeps 600 --output new/../x");
    const std::set<std::string> left = tree();
    shell("kill -TERM " + pid + "; while kill -0 " + pid + " 2>/dev/null; do sleep 0.01; done");
    EXPECT_EQ(o.status, 3) << o.err;
    EXPECT_EQ(left.count("new"), 0u) << "the folder made on the way was left";
}

TEST_F(OutputFolder, AFileThatCannotBeWrittenIsNamedInItsFolder) {
    // A folder under the data file's name makes opening it for writing fail with EISDIR, whatever
    // the user's permissions.
    fs::create_directories("run/pvt.dat");
    const Outcome o = run("--headless --seed 3 --sweeps 400 --output run");
    EXPECT_EQ(o.status, 1);
    // 400 sweeps make two records due, yet the whole output is this one line: the failure is told
    // once.
    EXPECT_EQ(o.err, "particulas: cannot write run/pvt.dat: Is a directory; the run goes on without it\n");
}

// The names the list of earlier histograms holds, or "none" without a list.
std::string listed(const fs::path& folder) {
    const fs::path list = folder / "earlier-histograms.txt";
    // "none" keeps a missing list apart from one without names, which gives an empty string.
    if (!fs::exists(list)) return "none";
    std::istringstream in(read_file(list));
    std::string names;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // getline drops only the newline; a carriage return left on would spoil the comparison of
        // names.
        if (line.back() == '\r') line.pop_back();
        names += (names.empty() ? "" : " ") + line;
    }
    return names;
}

TEST_F(OutputFolder, AnEarlierRunsHistogramsAreSaidOnceAndListedUntilReplaced) {
    // Three H keys within 20 sweeps leave VEL_0.DAT to VEL_2.DAT.
    const std::string three = "--headless --seed 3 --sweeps 20 --key 2:H --key 4:H --key 6:H";
    ASSERT_EQ(run(three).status, 0);
    EXPECT_EQ(listed(folder_), "none");

    const Outcome one = run("--headless --seed 3 --sweeps 20 --key 2:H");
    ASSERT_EQ(one.status, 0);
    EXPECT_EQ(one.err,
              "particulas: this folder holds 3 histograms of an earlier run, VEL_0.DAT to VEL_2.DAT: this run "
              "writes its own over them as its histograms take their numbers, and until then lists them in "
              "earlier-histograms.txt, so that particulas-plot leaves them out\n");
    // The notice counts all 3 files found at the start; the single H then replaces VEL_0.DAT,
    // which leaves two names listed at the end.
    EXPECT_EQ(listed(folder_), "VEL_1.DAT VEL_2.DAT");

    // The same folder, now given by name, so the notice names it; VEL_0.DAT to VEL_2.DAT are all
    // still there and count as 3 again.
    const Outcome all = run("--output . " + three);
    ASSERT_EQ(all.status, 0);
    EXPECT_EQ(std::count(all.err.begin(), all.err.end(), '\n'), 1) << all.err;
    EXPECT_NE(all.err.find("the folder '.' holds 3 histograms"), std::string::npos) << all.err;
    EXPECT_EQ(listed(folder_), "none") << "all three replaced, the list is gone";
}

}  // namespace
}  // namespace particulas
