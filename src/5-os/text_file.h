// Text files as the data files are written: created or emptied on open,
// every "\n" written as the two bytes CR LF, one record per write().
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

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Creates or empties `name`.  A FIFO or a device is opened without
    // waiting for a reader: a FIFO that nobody reads fails at once.  False
    // (and failed()) when it cannot be opened.
    bool open(const std::string& name);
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
    Opened open_file(const std::string& name, bool lock);
    void fail(int error, const char* reason = nullptr);

    int fd_ = -1;
    bool regular_ = false;      // a regular file can be cut back; a FIFO or device cannot
    dev_t device_ = 0;          // what the name led to when the file was opened
    ino_t inode_ = 0;
    off_t complete_ = 0;        // bytes of the records written whole
    std::string name_;
    std::string record_;        // the record being written, with its CR LF
    int error_ = 0;
    const char* reason_ = nullptr;
};

}  // namespace particulas
