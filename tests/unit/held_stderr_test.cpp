// Holding stderr while the window is opened: what the libraries write
// meanwhile is dropped or passed on whole, descriptor 2 is as it was after,
// and nothing is left open.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "5-os/held_stderr.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

// Descriptor 2 on a file of the test's own while the test runs.
class HeldStderrTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/particulas-stderr-test-XXXXXX";
        const int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        path_ = pattern;
        std::fflush(stderr);
        original_ = dup(STDERR_FILENO);
        ASSERT_GE(original_, 0);
        ASSERT_EQ(dup2(fd, STDERR_FILENO), STDERR_FILENO);
        close(fd);
        open_before_ = open_descriptors();
    }
    void TearDown() override {
        std::fflush(stderr);
        dup2(original_, STDERR_FILENO);
        close(original_);
        std::filesystem::remove(path_);
    }
    // What reached descriptor 2.
    std::string written() {
        std::fflush(stderr);
        return testing::read_file(path_);
    }
    static int open_descriptors() {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
        return count;
    }
    static void say(const std::string& text) { ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size())); }

    std::string path_;
    int original_ = -1;
    int open_before_ = 0;
};

TEST_F(HeldStderrTest, WhatIsWrittenWhileHeldIsDropped) {
    say("before\n");
    {
        HeldStderr held;
        say("error: XDG_RUNTIME_DIR is invalid or not set in the environment.\n");
        std::fputs("through stdio\n", stderr);
    }
    say("after\n");
    EXPECT_EQ(written(), "before\nafter\n");
    EXPECT_EQ(open_descriptors(), open_before_);
}

TEST_F(HeldStderrTest, PassedOnItArrivesWholeAndInOrder) {
    // More than a pipe holds, so that a hold that could block would show.
    const std::string noise = std::string(200000, 'x') + "\n";
    say("before\n");
    {
        HeldStderr held;
        say(noise);
        std::fputs("through stdio\n", stderr);
        held.pass_on();
        say("after\n");
    }
    say("end\n");
    EXPECT_EQ(written(), "before\n" + noise + "through stdio\nafter\nend\n");
    EXPECT_EQ(open_descriptors(), open_before_);
}

TEST_F(HeldStderrTest, AClosedStderrStaysClosed) {
    // Were the hold to open a file now, it would be descriptor 2.
    close(STDERR_FILENO);
    {
        HeldStderr held;
        EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), -1);
        held.pass_on();
    }
    EXPECT_EQ(fcntl(STDERR_FILENO, F_GETFD), -1);
    EXPECT_EQ(open_descriptors(), open_before_ - 1);
}

}  // namespace
}  // namespace particulas
