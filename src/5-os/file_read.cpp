/*
 * Reads files through plain read() calls, either gathering the whole text or handing out lines as
 * they pass. Both ways retry a read that a signal interrupted. The limit is held against the bytes
 * that really arrive, not against a size asked of the file system, so it works for pipes and
 * devices too.
 */
#include "5-os/file_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace particulas {

ReadOutcome read_whole_file(const std::string& name, std::size_t limit, std::string& text, int* error) {
    text.clear();
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    auto failed = [&](int code) {
        if (error != nullptr) *error = code;
        return ReadOutcome::failed;
    };
    if (fd < 0) return failed(errno);
    char chunk[65536];
    for (;;) {
        // One byte past the limit is asked for, to tell a full file from one too large. With a
        // limit of 10 and 10 bytes read, room is 1: getting 0 means the end, getting 1 means too
        // large.
        const std::size_t room = limit + 1 - text.size();
        const ssize_t got = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close() may change errno.
            const int code = errno;
            ::close(fd);
            return failed(code);
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > limit) {
            ::close(fd);
            return ReadOutcome::too_large;
        }
    }
    ::close(fd);
    return ReadOutcome::read;
}

// Lines are handed over as they are completed, so `each` may have seen part of the file before
// `failed` or `too_large` is returned. Its view is of a buffer reused for the next line and must
// not be kept after the call.
ReadOutcome read_lines(const std::string& name, std::size_t limit, std::size_t keep,
                       const std::function<bool(std::string_view line, bool cut)>& each, int* error) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error != nullptr) *error = errno;
        return ReadOutcome::failed;
    }
    std::string line;
    line.reserve(keep);
    bool cut = false;
    std::size_t total = 0;
    char chunk[65536];
    ReadOutcome outcome = ReadOutcome::read;
    for (bool going = true; going;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (error != nullptr) *error = errno;
            outcome = ReadOutcome::failed;
            break;
        }
        if (got == 0) {
            // A last line without a newline. After a final newline, line is empty and cut is
            // false, so no extra empty line is reported.
            if (!line.empty() || cut) each(line, cut);
            break;
        }
        total += static_cast<std::size_t>(got);
        if (total > limit) {
            outcome = ReadOutcome::too_large;
            break;
        }
        // Each line of the chunk, the last of which may go on in the next.
        for (const char* at = chunk; going && at < chunk + got;) {
            const std::size_t left = static_cast<std::size_t>(chunk + got - at);
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', left));
            const std::size_t length = newline != nullptr ? static_cast<std::size_t>(newline - at) : left;
            // line never grows past keep, so this cannot wrap. With keep 4, "abcdef" leaves "abcd"
            // and sets cut; what follows of that line in the next chunk finds room 0.
            const std::size_t room = keep - line.size();
            line.append(at, length < room ? length : room);
            cut = cut || length > room;
            if (newline == nullptr) break;
            going = each(line, cut);
            line.clear();
            cut = false;
            at = newline + 1;
        }
    }
    ::close(fd);
    return outcome;
}

}  // namespace particulas
