#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& reason) {
    const std::string path = folder + "/.lock";
    // Without blocking: a FIFO under the name must not hold up the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) {
        reason = "the data folder " + folder + " cannot be used: cannot create " + path + ": " + std::strerror(errno);
        return Result::Unusable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        reason = "the data folder " + folder + " cannot be used: " + path + " is not a regular file";
        return Result::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            reason = "another Fabric Dash is running with the data folder " + folder;
            return Result::OtherInstance;
        }
        reason = "the data folder " + folder + " cannot be used: cannot lock " + path + ": " + std::strerror(err);
        return Result::Unusable;
    }
    // The game writes its files beside the lock: a folder it cannot write is refused now, not at
    // the first save.
    if (::access(folder.c_str(), W_OK) != 0) {
        const int err = errno;
        ::close(fd);
        reason = "the data folder " + folder + " cannot be used: " + std::strerror(err);
        return Result::Unusable;
    }
    fd_ = fd;
    return Result::Held;
}
