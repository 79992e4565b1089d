#include "5-os/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "5-os/clock.h"

namespace particulas {

namespace {

// Room for a record as it is built: twice its length (a CR before every
// character at most).  The records of the data files and the table's rows
// are shorter than half of it, so that building one never allocates once
// the file is open.
constexpr std::size_t kRecordRoom = 1024;

}  // namespace

TextFile::~TextFile() { close(); }

void TextFile::make_room(std::size_t bytes) {
    if (record_room_ >= bytes) return;
    record_.reset(new char[bytes]);  // not cleared: every byte is written before it is read
    record_room_ = bytes;
}

void TextFile::fail(int error, const char* reason) {
    if (error_ != 0) return;
    error_ = error != 0 ? error : EIO;
    reason_ = reason;
}

std::string TextFile::reason() const { return reason_ != nullptr ? reason_ : std::strerror(error_); }

bool TextFile::open(const std::string& name, Emptying emptying) {
    return open_file(name, false, emptying) == Opened::yes;
}

TextFile::Opened TextFile::open_locked(const std::string& name) { return open_file(name, true, Emptying::at_open); }

TextFile::Opened TextFile::open_file(const std::string& name, bool lock, Emptying emptying) {
    close();
    name_ = name;
    error_ = 0;
    reason_ = nullptr;
    complete_ = 0;
    stale_ = 0;
    checked_in_ = -1;
    make_room(kRecordRoom);

    // Not emptied on open: a file that another run has locked must be left
    // as it is, so the lock comes first and the emptying after it.  Without
    // O_NONBLOCK a FIFO would hold the open until some process reads it.
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ENXIO && ::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
            fail(error, "it is a FIFO that no process is reading");
        } else {
            fail(error);
        }
        return Opened::failed;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        fail(errno);
        return Opened::failed;
    }
    regular_ = S_ISREG(st.st_mode);
    device_ = st.st_dev;
    inode_ = st.st_ino;

    if (lock && ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd_);
        fd_ = -1;
        return Opened::locked;
    }
    // A file that is already empty (one just made, above all) is not
    // emptied again: a file cut to length 0 is one that ext4 and others
    // write out to the disk when it is closed (lest a file replaced by
    // truncating it be lost in a crash), some 200 µs for a histogram.
    if (regular_ && st.st_size != 0) {
        if (emptying == Emptying::by_first_record) {
            stale_ = st.st_size;
        } else if (::ftruncate(fd_, 0) != 0) {
            fail(errno);
            return Opened::failed;
        }
    }
    // A reader that is slow is waited for, as by any program that writes
    // into a pipe; only the open must not wait.  The flag means nothing to
    // a regular file (open(2)), which is spared the two system calls.
    if (!regular_) {
        const int flags = ::fcntl(fd_, F_GETFL);
        if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    }
    return Opened::yes;
}

void TextFile::write(const char* text, std::size_t length) {
    if (fd_ < 0 || failed()) return;
    // A byte at a time, a CR before each "\n", into room for a CR before
    // every character: the lines are short (a histogram's are some ten
    // bytes), so a search for each line's end would cost more than it saves.
    make_room(2 * length);
    char* out = record_.get();
    for (std::size_t n = 0; n < length; ++n) {
        if (text[n] == '\n') *out++ = '\r';
        *out++ = text[n];
    }
    const auto size = static_cast<std::size_t>(out - record_.get());
    const char* rest = record_.get();
    std::size_t left = size;
    while (left > 0) {
        const ssize_t wrote = ::write(fd_, rest, left);
        if (wrote > 0) {
            rest += wrote;
            left -= static_cast<std::size_t>(wrote);
            continue;
        }
        // The system took part of the record, or none: what it took is
        // taken back, so that the file ends in the last whole record.
        const int error = wrote < 0 ? errno : EIO;
        if (regular_ && (left < size || stale_ > complete_)) {
            if (::ftruncate(fd_, complete_) == 0) ::lseek(fd_, complete_, SEEK_SET);
        }
        stale_ = 0;
        // Only a stop signal interrupts a write (the fatal ones end the
        // process): it came while a FIFO's reader had stopped reading, and
        // the run ends without the record.
        fail(error, error == EINTR ? "its reader stopped reading, and the run was stopped while it waited" : nullptr);
        return;
    }
    complete_ += static_cast<off_t>(size);
    cut_stale();
}

// What the file held beyond the records written over it is cut off.
void TextFile::cut_stale() {
    if (stale_ > complete_ && ::ftruncate(fd_, complete_) != 0) fail(errno);
    stale_ = 0;
}

void TextFile::overwrite(off_t offset, std::string_view bytes) {
    if (fd_ < 0 || failed()) return;
    if (offset < 0 || offset + static_cast<off_t>(bytes.size()) > complete_) {
        fail(EINVAL);
        return;
    }
    while (!bytes.empty()) {
        const ssize_t wrote = ::pwrite(fd_, bytes.data(), bytes.size(), offset);
        if (wrote <= 0) {
            fail(wrote < 0 ? errno : EIO);
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
        offset += wrote;
    }
}

bool TextFile::in_place() const {
    struct stat st {};
    return fd_ >= 0 && ::stat(name_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

void TextFile::check_in_place() {
    if (fd_ < 0 || failed()) return;
    struct stat st {};
    if (::stat(name_.c_str(), &st) != 0) {
        // Only a name that is gone says the file is: a folder that can no
        // longer be searched, for one, says nothing about it.
        if (errno == ENOENT || errno == ENOTDIR) fail(ENOENT, "it was removed while the run was writing it");
        return;
    }
    if (st.st_dev != device_ || st.st_ino != inode_) fail(EEXIST, "it was replaced while the run was writing it");
}

void TextFile::check_in_place_once_a_tick() {
    if (first_in_tick(checked_in_)) check_in_place();
}

void TextFile::discard() {
    if (fd_ < 0) return;
    stale_ = 0;
    struct stat st {};
    // The name itself, not what it may point to: a link is left alone, and
    // the file it leads to is emptied instead.
    if (::lstat(name_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device_ && st.st_ino == inode_) {
        ::unlink(name_.c_str());
    } else if (regular_) {
        if (::ftruncate(fd_, 0) == 0) complete_ = 0;
    }
}

bool TextFile::close() {
    if (fd_ >= 0) {
        cut_stale();  // no record came: emptied now
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) fail(errno);
    }
    return error_ == 0;
}

}  // namespace particulas
