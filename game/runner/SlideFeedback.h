#pragma once
// A panel that leaves on a named event: it sets its animation trigger ("exit"), waits `waitDelay`
// seconds (below 0: the length of the state it is in at that moment) and reports
// "TUTORIAL_COMPLETED".
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"
#include "game/foundation/EventParam.h"

namespace game {

class SlideFeedback : public engine::Component {
public:
    static constexpr const char* kTutorialCompleted = "TUTORIAL_COMPLETED";

    std::string feedbackEventString;
    std::string animationTriggerString = "exit";
    float waitDelay = -1;

    void OnEvent(EventParam& param);
    void ExecuteFeedback();
    engine::Routine FeedbackSequence();

    void visit(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string subscribed_;
};

}  // namespace game
