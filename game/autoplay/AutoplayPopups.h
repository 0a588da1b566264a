#pragma once
// The autoplay bot's way past popups, as a player gets past them: it looks at the UI (the
// --dump-ui lines) for an open popup, and taps one of its controls through the same pointer input
// a player's finger gives: an answer that shares nothing (the consent question: no), a prize to
// take (a gift box, the free spin, collect), then the way out (close). It taps at a person's pace,
// never the same prize twice in one showing, and gives up with a reason when a popup offers
// nothing it knows or stays open whatever it taps.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Json.h"

namespace game {

class HeadlessSession;

class AutoplayPopups {
public:
    explicit AutoplayPopups(HeadlessSession& session) : session_(session) {}

    // Call once a frame. Answers true while a popup is open (nothing else should take the
    // pointer then); may queue a tap for the next frame.
    bool handle();
    // Why the bot cannot go on (a popup it cannot get past); empty while all is well.
    const std::string& stuck() const { return stuck_; }
    // The popup ids met and the controls tapped, in order ("dailySpin/BtnSpin"), for tests and the log.
    const std::vector<std::string>& taps() const { return taps_; }

    // Seconds between looks at the UI, and between a tap and the next look.
    static constexpr double kLookEvery = 0.5;
    static constexpr double kAfterTap = 0.8;
    // A popup still open this long after its last tap, or offering nothing to tap, stops the bot.
    static constexpr double kGiveUpAfter = 30;

private:
    // The open popup drawn on top ("" when none) and the element of the control to tap in it.
    std::string topPopup(const std::vector<engine::Json>& ui) const;
    const engine::Json* choose(const std::vector<engine::Json>& ui, const std::string& popup) const;
    void tap(const engine::Json& element);

    HeadlessSession& session_;
    std::string open_;              // the popup being dealt with
    std::vector<std::string> tapped_;  // its controls tapped in this showing
    std::vector<std::string> taps_;
    double nextLook_ = 0, since_ = 0, lastTap_ = 0;
    bool releaseNext_ = false;
    engine::Vec2 pressed_{0, 0};
    std::string stuck_;
};

}  // namespace game
