#pragma once
// Keeps a player's feedback text on the device: this build has no service to send it to, so each
// text becomes one JSON line in <persistent data folder>/feedback.jsonl
// ({"utc_ms":…,"version":…,"language":…,"text":…,"cut":bool}). A text longer than kMaxBytes is cut
// there (at a character boundary) and marked, so a pasted megabyte neither fills the device nor
// disappears without a word.
#include <string>

namespace game {

class FeedbackStore {
public:
    static constexpr size_t kMaxBytes = 4000;

    enum class Result { Empty, Kept, KeptCut, Failed };

    // An empty text (or only white space) keeps nothing and answers Empty.
    static Result Keep(const std::string& text);
    static std::string Path();
    // `text` cut to at most `maxBytes` bytes without splitting a UTF-8 character.
    static std::string Cut(const std::string& text, size_t maxBytes);
};

}  // namespace game
