#include "platform/text_file.h"

#include <cerrno>
#include <cstring>

namespace particulas {

TextFile::~TextFile() { close(); }

void TextFile::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool TextFile::open(const std::string& name) {
    close();
    name_ = name;
    error_ = 0;
    // Binary mode: the line ends are translated here, not by the C library,
    // so that every platform writes the same bytes.
    file_ = std::fopen(name.c_str(), "wb");
    if (file_ == nullptr) {
        fail(errno);
        return false;
    }
    return true;
}

void TextFile::write(const char* text, std::size_t length) {
    if (file_ == nullptr) return;
    const char* run = text;
    const char* end = text + length;
    while (run < end) {
        const char* lf = static_cast<const char*>(std::memchr(run, '\n', end - run));
        const char* stop = lf != nullptr ? lf : end;
        errno = 0;
        if (stop > run && std::fwrite(run, 1, stop - run, file_) != static_cast<std::size_t>(stop - run)) {
            fail(errno);
            return;
        }
        if (lf == nullptr) break;
        if (std::fwrite("\r\n", 1, 2, file_) != 2) {
            fail(errno);
            return;
        }
        run = lf + 1;
    }
}

void TextFile::flush() {
    if (file_ == nullptr) return;
    errno = 0;
    if (std::fflush(file_) != 0) fail(errno);
}

bool TextFile::close() {
    if (file_ != nullptr) {
        errno = 0;
        const bool flushed = std::fflush(file_) == 0;
        const int flush_error = errno;
        errno = 0;
        const bool closed = std::fclose(file_) == 0;
        const int close_error = errno;
        file_ = nullptr;
        if (!flushed) {
            if (error_ == 0) error_ = flush_error != 0 ? flush_error : EIO;
        } else if (!closed) {
            if (error_ == 0) error_ = close_error != 0 ? close_error : EIO;
        }
    }
    return error_ == 0;
}

}  // namespace particulas
