// The messages the run's files would write on stderr, caught in a file of
// their own for a test to read back: point FileFaults::messages at file(),
// then compare said() with what the program should have said.
#pragma once

#include <cstdio>
#include <string>

namespace particulas::testing {

class CaughtMessages {
public:
    CaughtMessages() : file_(std::tmpfile()) {}
    ~CaughtMessages() {
        if (file_ != nullptr) std::fclose(file_);
    }
    CaughtMessages(const CaughtMessages&) = delete;
    CaughtMessages& operator=(const CaughtMessages&) = delete;

    std::FILE* file() const { return file_; }

    // Everything caught so far.
    std::string said() const {
        std::string text;
        if (file_ == nullptr) return text;
        std::fflush(file_);
        std::rewind(file_);
        for (int c; (c = std::fgetc(file_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

private:
    std::FILE* file_;
};

}  // namespace particulas::testing
