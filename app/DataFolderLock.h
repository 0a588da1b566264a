#pragma once
// One running game per data folder: an advisory lock on "<data folder>/.lock", held for the whole
// run and dropped by the system when the process ends, however it ends.
#include <string>

class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result { Held, OtherInstance, Unusable };
    // Takes the lock. OtherInstance: another process holds it. Unusable: the folder cannot hold the
    // game's files (missing and not creatable, read-only, a file, a .lock that is no regular file).
    Result acquire(const std::string& folder, std::string& reason);

private:
    int fd_ = -1;
};
