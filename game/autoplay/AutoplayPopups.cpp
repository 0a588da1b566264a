#include "game/autoplay/AutoplayPopups.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/ui/UiDump.h"
#include "game/autoplay/HeadlessSession.h"

namespace game {

namespace {

constexpr const char* kPopups = "Popups/";

// What a player presses to get past a popup, best first. Controls that spend, share, open a link
// or ask for a video are none of these, and are never pressed.
enum Rank { kAnswer = 0, kTake = 1, kClose = 2, kNone = 3 };

bool giftBox(const std::string& name, const std::string& path) {
    if (name.size() < 4 || name.compare(0, 3, "Box") != 0) return false;
    if (!std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return false;
    return path.find("/Boxes/") != std::string::npos;
}

Rank rankOf(const engine::Json& e) {
    const std::string name = e.value("name", "");
    const std::string text = e.value("text", "");
    // The consent question is answered the way that shares nothing; rate-us is put off.
    if (name == "BtnNo" || name == "BtnLater") return kAnswer;
    for (const char* take : {"BtnSpin", "BtnCollect", "BtnClaim", "BtnResume", "BtnOk", "BtnContinue"})
        if (name == take) return kTake;
    if (giftBox(name, e.value("path", ""))) return kTake;
    if (name == "BtnClose" || text == "X") return kClose;
    return kNone;
}

bool tappable(const engine::Json& e) {
    const std::string type = e.value("type", "");
    return (type == "Button" || type == "Toggle") && e.value("raycast", false) && e.value("interactable", false);
}

}  // namespace

std::string AutoplayPopups::topPopup(const std::vector<engine::Json>& ui) const {
    // Closed popups are not listed; of the open ones the last listed is drawn on top.
    std::string top;
    for (const engine::Json& e : ui) {
        const std::string path = e.value("path", "");
        if (path.rfind(kPopups, 0) == 0 && path.find('/', std::char_traits<char>::length(kPopups)) == std::string::npos)
            top = path.substr(std::char_traits<char>::length(kPopups));
    }
    return top;
}

const engine::Json* AutoplayPopups::choose(const std::vector<engine::Json>& ui, const std::string& popup) const {
    const std::string under = kPopups + popup + "/";
    const engine::Json* best = nullptr;
    Rank bestRank = kNone;
    for (const engine::Json& e : ui) {
        if (e.value("path", "").rfind(under, 0) != 0 || !tappable(e)) continue;
        const Rank rank = rankOf(e);
        if (rank == kNone || rank >= bestRank) continue;
        // An answer or a prize is pressed once a showing; closing is tried again.
        const std::string id = e.value("path", "");
        if (rank != kClose && std::find(tapped_.begin(), tapped_.end(), id) != tapped_.end()) continue;
        best = &e;
        bestRank = rank;
    }
    return best;
}

void AutoplayPopups::tap(const engine::Json& e) {
    const engine::Json& r = e["rect"];
    pressed_ = engine::Vec2(r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2);
    session_.pointerDown(pressed_);
    releaseNext_ = true;  // a finger rests a frame; the release is the click
    const std::string path = e.value("path", "");
    tapped_.push_back(path);
    taps_.push_back(open_ + "/" + e.value("name", ""));
    engine::Log::info("Autoplay: the popup " + open_ + " is open: tapping " + e.value("name", "") + " \"" + e.value("text", "") + "\"");
}

bool AutoplayPopups::handle() {
    const double now = session_.gameTime();
    if (releaseNext_) {
        session_.pointerUp(pressed_);
        releaseNext_ = false;
        return true;
    }
    if (now < nextLook_) return !open_.empty();
    nextLook_ = now + kLookEvery;
    std::stringstream dump;
    engine::UiDump::write(session_.world(), dump);
    std::vector<engine::Json> ui;
    for (std::string line; std::getline(dump, line);) {
        engine::Json e = engine::Json::parse(line, nullptr, false);
        if (e.is_object()) ui.push_back(std::move(e));
    }
    const std::string top = topPopup(ui);
    if (top.empty()) {
        open_.clear();
        tapped_.clear();
        return false;
    }
    if (top != open_) {
        // A popup coming in slides and fades; a player waits for it to settle before pressing.
        open_ = top;
        tapped_.clear();
        since_ = now;
        nextLook_ = now + kAfterTap;
        return true;
    }
    if (now - since_ > kGiveUpAfter) {
        stuck_ = "the popup \"" + open_ + "\" is still open after " + std::to_string(static_cast<int>(kGiveUpAfter)) +
                 " s; the bot knows no control of it that gets past it (it answers no, takes gifts and spins, and closes)";
        return true;
    }
    if (const engine::Json* control = choose(ui, open_)) {
        tap(*control);
        lastTap_ = now;
        nextLook_ = now + kAfterTap;
    }
    return true;
}

}  // namespace game
