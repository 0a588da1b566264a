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

    // Takes the lock; answers false with the reason when another process holds it or the lock
    // file cannot be made.
    bool acquire(const std::string& folder, std::string& reason);

private:
    int fd_ = -1;
};
