#pragma once
// The file behind the save document: whole-file reads, atomic replacement (temporary file in the
// same folder, flushed to disk, renamed over the old one) and setting a damaged file aside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Json.h"

namespace game {

class SaveFile {
public:
    enum class State { Missing, Empty, Loaded, Damaged };
    struct ReadResult {
        State state = State::Missing;
        engine::Json document;  // the parsed object when Loaded; when Damaged, what could be read
        std::string problem;    // why the file is Damaged
    };

    // A save document is a few kilobytes; a larger file was not written by this game.
    static constexpr size_t kMaxBytes = 1u << 20;

    // Reads and parses the file. A file that cannot be read (also: not a regular file, or larger
    // than kMaxBytes) or whose text is not a JSON object (a key given twice counts as not) is
    // Damaged; so is a document with a record that is not an object (its other records are kept in
    // `document`). A file holding only white space is Empty.
    static ReadResult read(const std::string& path);

    // Replaces the file with `text` so that a crash leaves either the old or the new document.
    // Answers false with the reason when it could not.
    static bool writeAtomically(const std::string& path, const std::string& text, std::string& reason);

    // Renames the file to <path>.corrupt-<UTC stamp> (with a counter when that name is taken).
    static bool keepAside(const std::string& path, int64_t utcMilliseconds, std::string& keptPath, std::string& reason);

    // "20261223T100000Z"
    static std::string utcStamp(int64_t utcMilliseconds);
};

}  // namespace game
