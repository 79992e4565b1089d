// Text files as the data files are written: created or emptied on open (or
// by the first record: Emptying), every "\n" written as the two bytes
// CR LF, one record per write().
//
// A record reaches the file whole or not at all: it goes out in one write()
// (continued where the system stopped, if it took only part), and when the
// rest cannot be written the file is cut back to the end of the record
// before it.  So a file always ends in a whole line, whatever the disk does.
// There is no buffer in between: a record is on disk as soon as write()
// returns, and a full disk shows at the record that meets it.
//
// A file that cannot be created or written is not an exception: the run goes
// on without it.  The first failure is kept (with errno, and a reason of our
// own where the system's would mislead) so that the caller can name the file
// once; later writes are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace particulas {

class TextFile {
public:
    enum class Opened {
        yes,
        failed,  // failed() says why
        locked,  // another process holds its lock; the file was left as it was
    };

    // How a file that holds something is emptied: as it is opened, or by
    // its first record, written over what it held, which is then cut off
    // after it.  The second is for a file written whole in one record (a
    // histogram): a file cut to length 0 is written out to the disk at its
    // close by ext4 and others, and cutting one that is still on its way
    // there (the same histogram of the run before) waits for the disk,
    // some milliseconds.  Meanwhile the name shows what the file held.
    enum class Emptying {
        at_open,
        by_first_record,
    };

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Creates or empties `name`.  A FIFO or a device is opened without
    // waiting for a reader: a FIFO that nobody reads fails at once.  False
    // (and failed()) when it cannot be opened.
    bool open(const std::string& name, Emptying emptying = Emptying::at_open);
    // As open(), but first takes an exclusive lock on the file, so that two
    // processes never write it at once; a file another process has locked
    // is neither emptied nor failed.  A file system that has no locks opens
    // the file unlocked.
    Opened open_locked(const std::string& name);

    // One record of `length` characters, each '\n' reaching the disk as
    // CR LF.  Ignored once the file has failed.
    void write(const char* text, std::size_t length);
    // Writes `bytes` as they are (no CR is added) over the file's own from
    // `offset` on, all of them inside the records written whole: a record
    // corrected in place.  Ignored once the file has failed, and fails it
    // when they cannot all be written.
    void overwrite(off_t offset, std::string_view bytes);
    // Whether its name still leads to it.
    bool in_place() const;
    // Fails the file if its name no longer leads to it: it was removed or
    // replaced while it was written, and what goes on being written is lost.
    void check_in_place();
    // check_in_place(), but at most once a tick of the coarse clock
    // (5-os/clock.h, 1 to 10 ms): for a check after every record, which
    // would otherwise cost a system call a record.  A file removed or
    // replaced is failed at the first call a tick or more after the last
    // check: at the next record when records come less often than that, at
    // most a tick late when they come faster.
    void check_in_place_once_a_tick();
    // Removes a file that failed part-way, so that no damaged file is left:
    // the file itself if its name still leads to it, else its contents.
    // Nothing happens to a file that could not be opened.
    void discard();
    // Closes the file (and releases its lock).  False when anything since
    // open() could not be written.
    bool close();

    bool is_open() const { return fd_ >= 0; }
    bool is_regular() const { return fd_ >= 0 && regular_; }  // and so can be overwritten in place
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // errno of the first failure
    // The first failure in words: the system's, or ours where it would mislead.
    std::string reason() const;
    const std::string& name() const { return name_; }

private:
    Opened open_file(const std::string& name, bool lock, Emptying emptying);
    void cut_stale();
    void make_room(std::size_t bytes);
    void fail(int error, const char* reason = nullptr);

    int fd_ = -1;
    bool regular_ = false;      // a regular file can be cut back; a FIFO or device cannot
    dev_t device_ = 0;          // what the name led to when the file was opened
    ino_t inode_ = 0;
    off_t complete_ = 0;        // bytes of the records written whole
    off_t stale_ = 0;           // what the file held, while it is not yet cut off (Emptying::by_first_record)
    std::string name_;
    // The record being written, with its CR LF, in room that only grows
    // (and is not cleared first, as a string's would be).
    std::unique_ptr<char[]> record_;
    std::size_t record_room_ = 0;
    int error_ = 0;
    const char* reason_ = nullptr;
    std::int64_t checked_in_ = -1;  // the tick of the last check_in_place_once_a_tick (first_in_tick)
};

}  // namespace particulas
