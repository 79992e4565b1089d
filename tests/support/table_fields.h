// Reading the CSV table back in the tests: a row's fields, and a field as
// the number it must be, whole, with nothing left over.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace particulas::testing {

inline std::vector<std::string> fields_of(const std::string& row) {
    std::vector<std::string> fields;
    std::istringstream in(row);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

template <typename Number>
Number read_back(const std::string& text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << "'" << text << "' is no number";
    return value;
}

}  // namespace particulas::testing
