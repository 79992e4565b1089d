// Making the folder of a run: every folder on the way, and nothing left
// behind when one of them cannot be made.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "5-os/documents_folder.h"
#include "5-os/folder.h"
#include "tests/support/name_pattern.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;

using FolderTest = testing::InScratchFolder;

// The list handed to make_folders receives just the folders that call created, outermost first.
// "there" exists beforehand, so it is not in the expected list, which matters to a caller that
// later removes what was made.
TEST_F(FolderTest, EveryFolderOnTheWayIsMadeAndKept) {
    fs::create_directory("there");
    std::vector<std::string> made;
    // The slash at the end adds no fourth entry, and a null fault is accepted by a caller that
    // does not want the reason.
    ASSERT_TRUE(make_folders("there/a/b/c/", made, nullptr));
    EXPECT_TRUE(fs::is_directory("there/a/b/c"));
    EXPECT_EQ(made, (std::vector<std::string>{"there/a", "there/a/b", "there/a/b/c"}));
    // Emptied before the next call so that the count below speaks for that call alone.
    made.clear();
    // A doubled slash counts as one: a single folder is made, with no empty name between.
    ASSERT_TRUE(make_folders("there//d", made, nullptr));
    EXPECT_TRUE(fs::is_directory("there/d"));
    EXPECT_EQ(made.size(), 1u);
    made.clear();
    ASSERT_TRUE(make_folders("there/a/b", made, nullptr)) << "folders that are there are fine";
    EXPECT_TRUE(made.empty());
    ASSERT_TRUE(make_folders((folder_ / "abs").string(), made, nullptr));
    EXPECT_TRUE(fs::is_directory("abs"));
}

TEST_F(FolderTest, WhatCannotBeMadeLeavesNothingBehind) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // first case runs.
    std::ofstream("file") << "in the way";
    struct Case {
        const char* what;
        std::string path;
        // The path up to and including the folder that failed, spelled as the caller gave it:
        // "new/../file" stays so and is not shortened to "file".
        std::string at_fault;
        int error;
    };
    // Longer than the 255 bytes that common file systems allow for one name, so the system itself
    // refuses it.
    const std::string too_long(300, 'x');
    const Case cases[] = {
        {"a file in the way", "new/../file/run1", "new/../file", EEXIST},
        {"the file itself", "file", "file", EEXIST},
        {"a name too long", "new/" + too_long + "/run1", "new/" + too_long, ENAMETOOLONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> made;
        FolderFault fault;
        EXPECT_FALSE(make_folders(c.path, made, &fault));
        EXPECT_EQ(fault.folder, c.at_fault);
        EXPECT_EQ(fault.error, c.error);
        // Folders undone after a failure must also leave the list, or a caller would take them for
        // existing ones.
        EXPECT_TRUE(made.empty());
        // In the first and last case "new" is created before the failure further on, so its
        // absence shows that it was removed again.
        EXPECT_FALSE(fs::exists("new")) << "a folder made on the way was left";
    }
}

// A folder no other run has: the name, or the name with " (2)", " (3)"...
// after it; something in the way that is no folder is skipped the same way.
TEST_F(FolderTest, ANewFolderTakesANameNoneHas) {
    // Never cleared in this test: each success appends one name, which the list of three below
    // relies on.
    std::vector<std::string> made;
    EXPECT_EQ(make_new_folder("run", made, nullptr), "run");
    EXPECT_EQ(make_new_folder("run", made, nullptr), "run (2)");
    std::ofstream("run (3)") << "a file";
    EXPECT_EQ(make_new_folder("run", made, nullptr), "run (4)");
    EXPECT_EQ(made, (std::vector<std::string>{"run", "run (2)", "run (4)"}));
    FolderFault fault;
    // Only the last folder is created here, not its parents. A missing parent is a fault and gives
    // an empty name, where a taken name would lead to the next number.
    EXPECT_EQ(make_new_folder("no/such/run", made, &fault), "");
    EXPECT_EQ(fault.folder, "no/such/run");
    EXPECT_EQ(fault.error, ENOENT);
    EXPECT_EQ(made.size(), 3u);
}

// The two forms a user-dirs.dirs file writes, and what is not one of them.
TEST(DocumentsFolder, UserDirsNamesItUnderTheHomeOrWhole) {
    const struct {
        const char* text;
        // Empty when the text gives no usable folder: commented out, unquoted, relative, or a name
        // that merely starts with $HOME, as $HOMEWORK does. When the key comes twice, the last one
        // counts.
        std::optional<std::string> documents;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n",
         "/home/ana/Documentos"},
        {"XDG_DOCUMENTS_DIR=\"/srv/school/ana\"", "/srv/school/ana"},
        {"  XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\r\n", "/home/ana/My \"Docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"", "/home/ana/"},  // no documents folder of its own: the home
        {"XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"", "/home/ana/B"},
        {"#XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=$HOME/Documentos", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"Documentos\"", std::nullopt},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(user_dirs_documents(c.text, "/home/ana"), c.documents) << c.text;
}

TEST(DocumentsFolder, ARunsFolderIsNamedByItsDateTimeAndSeed) {
    const std::string name = run_folder_name(1798833303, 42);
    // The shape is compared and not the hour itself, so the result does not hang on the machine's
    // time zone.
    EXPECT_TRUE(testing::has_shape(name, "20##-##-## ##-##-## seed 42"))
        << name;
    // Windows does not allow a colon in a file name, and a clock time would usually bring one in.
    EXPECT_EQ(name.find(':'), std::string::npos);
}

}  // namespace
}  // namespace particulas
