#include <gtest/gtest.h>

#include "platform/terminal_keys.h"

namespace particulas {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(TerminalKeys, WhatATerminalSendsBecomesConsoleCodes) {
    const std::pair<std::string_view, Codes> cases[] = {
        {"H", {72}},
        {"hiI", {104, 105, 73}},
        {"\x1b", {27}},
        {"\x1bH", {27, 72}},  // ESC then H: not a sequence
        {"\n", {13}},
        {"\r", {13}},
        {"\x7f", {8}},
        {"\t", {9}},
        {"\x1a", {26}},  // Ctrl+Z arrives as its code, it does not suspend
        {"\x1b[A", {0, 72}},
        {"\x1bOA", {0, 72}},
        {"\x1b[5~", {0, 73}},
        {"\x1b[6~h", {0, 81, 104}},
        {"\x1bOP", {0, 59}},
        {"\x1b[21~", {0, 68}},
        {"\x1b[1;3P", {0, 104}},
        {"\x1b[20;3~", {0, 112}},
        {"\x1b[3~", {0, 83}},
        {"\x1b[99~x", {'x'}},  // an unknown sequence is dropped whole
        {"\x1b[", {27, '['}},  // cut short: taken as typed
    };
    for (const auto& [bytes, codes] : cases) {
        EXPECT_EQ(terminal_codes(bytes), codes) << testing::PrintToString(std::string(bytes));
    }
}

}  // namespace
}  // namespace particulas
