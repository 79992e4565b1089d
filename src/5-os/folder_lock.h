// The lock a run holds on the folder it writes in, so that two runs never
// write one folder's files at once.  It is taken on the folder itself,
// which no fate of a file in it can undo: a data file removed, replaced,
// made a folder or a FIFO nobody reads leaves the folder locked, and a
// folder reached by another path (a symbolic link, `--output`) is the same
// folder.
//
// An advisory lock (flock) on a descriptor of the folder, opened for
// reading.  On NFS the lock holds among the runs of one machine only; the
// lock the run also takes on pressao.dat (5-os/text_file.h) reaches the
// server, and is what an older version of the program looks at.
#pragma once

#include <string>

namespace particulas {

class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { release(); }

    // Locks `folder`.  False only when another process holds its lock.
    // Where no lock can be had (a folder that cannot be opened for
    // reading, a file system without locks) true, and nothing is held.
    bool take(const std::string& folder);
    // Lets go of the lock; nothing when none is held.
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace particulas
