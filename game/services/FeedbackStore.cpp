/*
 * Appends feedback texts to a local file, one JSON object per line. Keep turns blank text away,
 * shortens long text through Cut, writes the line and answers with a Result that tells the caller
 * what became of the text.
 */
#include "game/services/FeedbackStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/services/Localization.h"
#include "game/foundation/Utilities.h"

namespace game {

std::string FeedbackStore::Path() { return engine::App::persistentDataPath() + "/feedback.jsonl"; }

std::string FeedbackStore::Cut(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the character that does not fit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For example "aé" takes 3 bytes; with maxBytes 2, byte 2 is the second half of "é", so end
    // steps back to 1 and "a" remains.
    return text.substr(0, end);
}

FeedbackStore::Result FeedbackStore::Keep(const std::string& text) {
    // all_of is true for an empty range, so an empty text counts as blank too. The cast matters
    // because isspace is undefined for negative char values.
    bool blank = std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (blank) return Result::Empty;
    const bool cut = text.size() > kMaxBytes;
    engine::Json line = engine::Json::object();
    line["utc_ms"] = static_cast<int64_t>(Utilities::SystemTimeInMilliseconds());
    line["version"] = engine::App::version();
    line["language"] = engine::Localization::currentLanguage();
    line["text"] = Cut(text, kMaxBytes);
    line["cut"] = cut;
    std::string problem;
    const int fd = engine::FileRead::openForAppend(Path(), problem);
    // Whole lines only: a full disk leaves the file as it was, and the popup says it was not kept.
    bool ok = fd >= 0 && engine::FileRead::appendWhole(fd, engine::json::write(line) + "\n", problem);
    // Closing can report a late write error, which also counts as not kept. Testing ok last
    // preserves the text of an earlier problem.
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        problem = std::strerror(errno);
    }
    if (!ok) {
        engine::Log::error("[FeedbackStore] Cannot write " + Path() + ": " + problem);
        return Result::Failed;
    }
    engine::Log::info("[FeedbackStore] Feedback kept in " + Path() + (cut ? " (cut to " + std::to_string(kMaxBytes) + " bytes)" : ""));
    return cut ? Result::KeptCut : Result::Kept;
}

}  // namespace game
