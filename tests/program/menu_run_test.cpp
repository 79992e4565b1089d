// Where a run keeps its files, and what it says of them: a run from the
// menu in a new folder of its own under the user's documents folder, a run
// from a command line that empties an earlier run's data files saying so,
// and the panel's language from the locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/name_pattern.h"
#include "tests/support/program_fixture.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;
using testing::crlf_lines;
using testing::Outcome;
using testing::read_file;

// The program with a home of its own in the scratch folder, and nothing of
// the desktop's set but what a case sets.
class MenuRun : public testing::Program {
protected:
    void SetUp() override {
        Program::SetUp();
        home = (folder_ / "home").string();
        fs::create_directory(home);
    }
    Outcome run_from_menu(const std::string& arguments, const std::string& environment = "") {
        return run("--from-menu --headless --sweeps 400 " + arguments,
                   "env -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR HOME='" + home + "' " + environment);
    }
    // The folders in `parent`, by name.
    static std::vector<std::string> folders_in(const fs::path& parent) {
        std::vector<std::string> names;
        if (!fs::is_directory(parent)) return names;
        for (const auto& entry : fs::directory_iterator(parent)) {
            if (entry.is_directory()) names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string home;
};

// The documents folder as the desktop names it, and a new folder in it
// named by date, time and seed, holding the run's files and nothing else
// of the run anywhere; its line on stderr says where.
TEST_F(MenuRun, WritesIntoANewDatedFolderInTheDocumentsFolder) {
    const struct {
        const char* what;
        std::function<void(const std::string& home)> set_up;
        std::string environment;
        std::string documents;  // under the scratch folder
    } cases[] = {
        {"user-dirs.dirs in ~/.config",
         [](const std::string& h) {
             fs::create_directories(h + "/.config");
             std::ofstream(h + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
         },
         "", "home/Documentos"},
        {"user-dirs.dirs in XDG_CONFIG_HOME",
         [](const std::string& h) {
             fs::create_directories(h + "/../config");
             std::ofstream(h + "/../config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Meus documentos\"\n";
         },
         "XDG_CONFIG_HOME=\"$PWD/config\"", "home/Meus documentos"},
        {"XDG_DOCUMENTS_DIR alone", [](const std::string&) {}, "XDG_DOCUMENTS_DIR=\"$PWD/elsewhere\"", "elsewhere"},
        {"~/Documents", [](const std::string& h) { fs::create_directory(h + "/Documents"); }, "", "home/Documents"},
        {"the home alone", [](const std::string&) {}, "", "home"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove_all(folder_ / "config");
        fs::remove_all(folder_ / "elsewhere");
        fs::create_directory(home);
        c.set_up(home);
        const Outcome o = run_from_menu("--seed 42", c.environment);
        ASSERT_EQ(o.status, 0) << o.err;
        const fs::path parent = folder_ / c.documents / "particulas";
        const std::vector<std::string> made = folders_in(parent);
        ASSERT_EQ(made.size(), 1u) << parent;
        EXPECT_TRUE(testing::has_shape(made[0], "####-##-## ##-##-## seed 42")) << made[0];
        const fs::path own = parent / made[0];
        EXPECT_EQ(crlf_lines(read_file(own / "pressao.dat")), 2);
        EXPECT_EQ(crlf_lines(read_file(own / "pvt.dat")), 2);
        EXPECT_EQ(o.err, "particulas: this run's files are in '" + own.string() + "'\n");
        EXPECT_FALSE(fs::exists("pressao.dat")) << "a file of the run where it was started";
        fs::remove_all(parent);
    }
}

// Two runs never share a folder, even with one seed in one second; the seed
// of a run from the clock is in its folder's name, and draws its gas again.
TEST_F(MenuRun, EachRunHasItsOwnFolderAndItsNameHasTheSeed) {
    fs::create_directory(home + "/Documents");
    ASSERT_EQ(run_from_menu("--seed 7 --key 1:H").status, 0);
    ASSERT_EQ(run_from_menu("--seed 7").status, 0);
    const Outcome clock = run_from_menu("");
    ASSERT_EQ(clock.status, 0) << clock.err;
    const std::vector<std::string> made = folders_in(home + "/Documents/particulas");
    ASSERT_EQ(made.size(), 3u);
    const fs::path parent = fs::path(home) / "Documents/particulas";
    std::vector<fs::path> sevens;
    std::string clocked;
    for (const std::string& name : made) {
        const std::size_t at = name.rfind(" seed 7");
        const std::string_view rest = at == std::string::npos ? "-" : std::string_view(name).substr(at + 7);
        if (rest.empty() || (rest.starts_with(" (") && rest.ends_with(")"))) {
            sevens.push_back(parent / name);
        } else {
            clocked = name;
        }
    }
    ASSERT_EQ(sevens.size(), 2u);
    EXPECT_NE(fs::exists(sevens[0] / "VEL_0.DAT"), fs::exists(sevens[1] / "VEL_0.DAT"))
        << "each run's histogram in its own folder";

    const std::size_t at = clocked.rfind(" seed ");
    const std::string seed = at == std::string::npos ? "" : clocked.substr(at + 6);
    ASSERT_TRUE(!seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos) << clocked;
    ASSERT_EQ(run("--headless --sweeps 400 --output again --seed " + seed).status, 0);
    EXPECT_EQ(read_file("again/pvt.dat"), read_file(parent / clocked / "pvt.dat"));
}

// A folder that cannot be made is refused before anything is written, and
// leaves no folder behind; --quiet leaves out the line that says where.
TEST_F(MenuRun, AFolderThatCannotBeMadeIsRefusedAndQuietSaysNothing) {
    std::ofstream(home + "/particulas") << "a file in the way";
    const Outcome refused = run_from_menu("--seed 1");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--from-menu: cannot make or enter the run's folder"), std::string::npos) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_FALSE(fs::exists("pressao.dat"));

    fs::remove(home + "/particulas");
    const Outcome quiet = run_from_menu("--seed 1 --quiet");
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(folders_in(home + "/particulas").size(), 1u);
}

// A run from a command line empties the data files it finds, as runs
// always have, and says so in one line when they held an earlier run's
// records; empty files, or none, it says nothing of.
TEST_F(MenuRun, EmptyingAnEarlierRunsDataFilesIsSaidInOneLine) {
    const std::string args = "--headless --seed 3 --sweeps 400";
    const Outcome fresh = run(args);
    ASSERT_EQ(fresh.status, 0);
    EXPECT_EQ(fresh.err, "");
    const std::string pressures = read_file("pressao.dat"), pvt = read_file("pvt.dat");

    const struct {
        const char* what;
        std::function<void()> before;
        const char* said;  // "" for nothing
    } cases[] = {
        {"both hold records", [] {}, "pressao.dat and pvt.dat"},
        {"pvt.dat alone", [] { std::ofstream("pressao.dat", std::ios::trunc); }, "pvt.dat"},
        {"pressao.dat alone", [] { std::ofstream("pvt.dat", std::ios::trunc); }, "pressao.dat"},
        {"both empty",
         [] {
             std::ofstream("pvt.dat", std::ios::trunc);
             std::ofstream("pressao.dat", std::ios::trunc);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        const Outcome o = run(args);
        ASSERT_EQ(o.status, 0);
        const std::string line = *c.said == '\0' ? "" : std::string("particulas: this folder held ") + c.said +
                                                            " of an earlier run, now emptied for this run's records, "
                                                            "as every run does; --output DIR keeps each run's files apart\n";
        EXPECT_EQ(o.err, line);
        EXPECT_EQ(read_file("pressao.dat"), pressures) << "the files hold this run's records alone";
        EXPECT_EQ(read_file("pvt.dat"), pvt);
    }
    // In a folder of --output the line names that folder.
    ASSERT_EQ(run(args + " --output out").status, 0);
    const Outcome out = run(args + " --output out");
    EXPECT_EQ(out.err.rfind("particulas: the folder 'out' held pressao.dat and pvt.dat of an earlier run", 0), 0u)
        << out.err;
}

// The panel speaks the locale's language, LC_ALL first, or --lang's.
TEST_F(MenuRun, ThePanelSpeaksTheLocalesLanguageOrLangs) {
    const struct {
        const char* environment;
        const char* option;
        const char* picture;
    } cases[] = {
        {"LANG=pt_BR.UTF-8", "", "lang_pt.png"},
        {"LANG=en_US.UTF-8", "--lang pt", "option_pt.png"},
        {"LC_ALL=C LANG=pt_BR.UTF-8", "", "all_c.png"},
        {"LANG=pt_BR.UTF-8", "--lang en", "option_en.png"},
        {"LC_MESSAGES=pt_PT.UTF-8 LANG=en_US.UTF-8", "", "messages_pt.png"},
    };
    for (const auto& c : cases) {
        // One pass: the pace reached is not known yet, and the panel is the
        // same in every run of one language.  Each in a folder of its own,
        // where the panel names no folder.
        const std::string folder = std::string(c.picture) + ".run";
        const Outcome o = shell("mkdir '" + folder + "' && cd '" + folder + "' && exec env -u LC_ALL -u LC_MESSAGES -u LANG " +
                                c.environment + " " + binary() + " --headless --seed 9 --sweeps 1 " + c.option +
                                " --screenshot-window ../" + c.picture);
        ASSERT_EQ(o.status, 0) << c.environment << " " << c.option << ": " << o.err;
    }
    const std::string portuguese = read_file("lang_pt.png"), english = read_file("all_c.png");
    EXPECT_FALSE(portuguese == english);
    EXPECT_TRUE(read_file("option_pt.png") == portuguese);
    EXPECT_TRUE(read_file("messages_pt.png") == portuguese);
    EXPECT_TRUE(read_file("option_en.png") == english);
}

}  // namespace
}  // namespace particulas
