/*
 * Keeps an flock for as long as its descriptor stays open in fd_. take() first lets go of any lock
 * already held, and it does not wait for another holder. Since it can return true without a lock,
 * held() is what tells.
 */
#include "5-os/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace particulas {

bool FolderLock::take(const std::string& folder) {
    release();
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return true;
    }
    // Read before close(), which may change errno.
    const bool held_elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !held_elsewhere;
}

void FolderLock::release() {
    if (fd_ < 0) return;
    // Closing the descriptor lets go of the lock.
    ::close(fd_);
    fd_ = -1;
}

}  // namespace particulas
