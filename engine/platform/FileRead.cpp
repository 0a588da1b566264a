/*
 * Reads a whole file under a size limit and appends text to one, reporting failures as text
 * instead of throwing. read() and openForAppend() both open first and then check the open
 * descriptor with regularFile(), so what was checked is what gets used. A caller of appendWhole()
 * passes a descriptor such as the one openForAppend() returns.
 */
#include "engine/platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string errnoText() { return std::strerror(errno); }

bool regularFile(int fd, const std::string& path, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = path + ": " + errnoText();
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
        return false;
    }
    return true;
}

}  // namespace

FileRead::Status FileRead::read(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is looked at before the message is built, as building it may change errno.
        const bool missing = errno == ENOENT;
        error = "cannot open " + path + ": " + errnoText();
        return missing ? Status::Missing : Status::Refused;
    }
    struct stat st {};
    if (!regularFile(fd, path, error) || ::fstat(fd, &st) != 0) {
        ::close(fd);
        return Status::Refused;
    }
    // Refuses by the reported size before any memory is taken for the text; the loop below covers
    // a size that was reported too small.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return Status::Refused;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    // The file may grow while it is read: one byte past the limit is enough to refuse it.
    for (;;) {
        if (done == text.size()) {
            if (text.size() > maxBytes) break;
            // Grows by 4096 bytes but never beyond maxBytes + 1. With a limit of 2000 and a file
            // reported as 1000 bytes, the buffer goes from 1000 to 2001: a read of 0 then ends at
            // 1000 bytes, while a full buffer means the file is over the limit.
            text.resize(text.size() + 4096 > maxBytes + 1 ? maxBytes + 1 : text.size() + 4096);
            if (done == text.size()) break;
        }
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal interrupted the read before any data came; the same read is tried again.
            if (errno == EINTR) continue;
            error = "cannot read " + path + ": " + errnoText();
            ::close(fd);
            text.clear();
            return Status::Refused;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) {
        error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        text.clear();
        return Status::Refused;
    }
    // Cuts off the part of the buffer that no read filled.
    text.resize(done);
    return Status::Read;
}

int FileRead::openForAppend(const std::string& path, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot open " + path + ": " + errnoText();
        return -1;
    }
    if (!regularFile(fd, path, error)) {
        ::close(fd);
        return -1;
    }
    // Appends of a regular file do not block; the flag only kept the open itself from waiting.
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

bool FileRead::appendWhole(int fd, const std::string& text, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errnoText();
        return false;
    }
    // The length to cut back to after a failure. This counts on one writer at a time, since text
    // another writer added after this point would be cut as well.
    const off_t before = st.st_size;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure too; otherwise the loop would go round without
        // progress.
        if (n <= 0) {
            error = n < 0 ? errnoText() : "nothing written";
            // Cut back what this write left, so the file still ends on a whole line.
            if (done > 0 && ::ftruncate(fd, before) != 0) error += " (and the partial line could not be removed)";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace engine
