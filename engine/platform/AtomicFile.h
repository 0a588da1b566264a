#pragma once
// Replacing a file so that a crash or a power loss leaves either the old text or the new one: the
// text goes to a temporary file of this process in the same folder, is flushed to disk, renamed
// over the old file, and the folder's entry list is flushed too. Each step is checked.
#include <string>

namespace engine {

class AtomicFile {
public:
    // Answers false with the reason when any step failed (the temporary file is then removed).
    static bool replace(const std::string& path, const std::string& text, std::string& reason);
    // Flushes the entry list of `folder`, so a rename inside it survives a power loss.
    static bool syncFolder(const std::string& folder, std::string& reason);
    static std::string folderOf(const std::string& path);
    // Removes the temporary files replace() left for `path` when a process was killed mid-write
    // ("<path>.tmp-<pid>-<n>"). Only for a caller that holds the folder for itself (the data folder
    // lock), as another writer's file would go too. Answers how many were removed.
    static int removeLeftovers(const std::string& path);
};

}  // namespace engine
