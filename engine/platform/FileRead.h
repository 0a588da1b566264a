#pragma once
// Reading and appending files that come from outside (the data folder, --input, --content) without
// ever waiting on them: a file is opened without blocking, so a FIFO or a device under a file's name
// cannot hold up start-up; anything but a regular file is refused, and a file is read only up to a
// limit that fits its kind, so a link to an endless device or a huge file is refused instead of
// filling the memory.
#include <cstddef>
#include <string>

namespace engine {

class FileRead {
public:
    enum class Status { Read, Missing, Refused };

    // Limits by kind of file (the README lists them).
    static constexpr size_t kContentFileBytes = 16u << 20;  // a scene, template or table
    static constexpr size_t kAssetFileBytes = 64u << 20;    // a picture, font, sound or mesh
    static constexpr size_t kDataFileBytes = 1u << 20;      // save.json, localisation.json
    static constexpr size_t kInputFileBytes = 64u << 20;    // an --input script

    // The whole file in `text`. Missing: it does not exist (`error` says so). Refused: it is not a
    // regular file, is larger than `maxBytes`, or cannot be opened or read (`error` says why).
    static Status read(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

    // A descriptor open for appending to `path` (created when missing), or -1 with the reason when
    // it cannot be opened or is not a regular file. The caller closes it.
    static int openForAppend(const std::string& path, std::string& error);

    // Writes all of `text` at the end of the file open as `fd`, whole or not at all: after a failed
    // or short write (a full disk) the file is cut back to its length before, so no torn line is
    // left for the next one to be glued onto. Answers false with the reason.
    static bool appendWhole(int fd, const std::string& text, std::string& error);
};

}  // namespace engine
