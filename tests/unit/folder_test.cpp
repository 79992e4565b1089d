// Making the folder of a run: every folder on the way, and nothing left
// behind when one of them cannot be made.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "5-os/folder.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

namespace fs = std::filesystem;

using FolderTest = testing::InScratchFolder;

TEST_F(FolderTest, EveryFolderOnTheWayIsMadeAndKept) {
    fs::create_directory("there");
    std::vector<std::string> made;
    ASSERT_TRUE(make_folders("there/a/b/c/", made, nullptr));
    EXPECT_TRUE(fs::is_directory("there/a/b/c"));
    EXPECT_EQ(made, (std::vector<std::string>{"there/a", "there/a/b", "there/a/b/c"}));
    made.clear();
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
    std::ofstream("file") << "in the way";
    struct Case {
        const char* what;
        std::string path;
        std::string at_fault;
        int error;
    };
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
        EXPECT_TRUE(made.empty());
        EXPECT_FALSE(fs::exists("new")) << "a folder made on the way was left";
    }
}

}  // namespace
}  // namespace particulas
