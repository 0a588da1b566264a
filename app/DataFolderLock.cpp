/*
 * Holds an exclusive flock on a file in the data folder by keeping its descriptor open until the
 * object is destroyed.
 */
#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

bool DataFolderLock::acquire(const std::string& folder, std::string& reason) {
    const std::string path = folder + "/.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a second process fail at once instead of waiting for the first to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close() may overwrite errno.
        const int err = errno;
        ::close(fd);
        reason = err == EWOULDBLOCK ? "another Fabric Dash is running with the data folder " + folder
                                    : "cannot lock " + path + ": " + std::strerror(err);
        return false;
    }
    fd_ = fd;
    return true;
}
