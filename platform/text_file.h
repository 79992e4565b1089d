// Text files as the data files are written: created or emptied on open
// ("wt"), every "\n" written as the two bytes CR LF, one block write per
// line, buffered, complete on disk once closed.
//
// A file that cannot be created or written is not an exception: the run goes
// on without it.  The first failure is kept (with errno) so that the caller
// can name the file and the system's reason once; later writes are dropped.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace particulas {

class TextFile {
public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Creates or empties `name`.  False (and failed()) when it cannot.
    bool open(const std::string& name);
    // One block write of `length` characters; each '\n' reaches the disk as
    // CR LF.  Ignored once the file has failed.
    void write(const char* text, std::size_t length);
    // Hands what the stream holds to the system now, so that a record is on
    // disk as soon as it is made and a full disk shows at once.
    void flush();
    // Writes out what the stream holds and closes it.  False when anything
    // since open() could not be written.
    bool close();

    bool is_open() const { return file_ != nullptr; }
    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // errno of the first failure
    const std::string& name() const { return name_; }

private:
    void fail(int error);

    std::FILE* file_ = nullptr;
    std::string name_;
    int error_ = 0;
};

}  // namespace particulas
