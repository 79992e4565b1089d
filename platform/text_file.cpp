/*
 * Splits text at each line feed and sends the pieces to a binary stream, with CR LF in its place.
 * A null file_ turns write and flush into no-ops, and fail leaves it null after an error. error_
 * outlives the stream until the next open clears it.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace particulas {

TextFile::~TextFile() { close(); }

void TextFile::fail(int error) {
    // A failed call may leave errno at 0; EIO stands in, since an error_ of 0 reads as success.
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
    // "a", LF, "b" goes out as "a", CR LF, "b".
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
    flush();  // a failure here already closes the stream
    if (file_ != nullptr) {
        // Nulled first: fclose ends the stream even when it fails, and fail must not close it
        // again.
        std::FILE* file = std::exchange(file_, nullptr);
        errno = 0;
        if (std::fclose(file) != 0) fail(errno);
    }
    return error_ == 0;
}

}  // namespace particulas
