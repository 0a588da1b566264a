#pragma once
// Plays the states of an animation controller (content/animations/<controller>.json) on its
// object and children: play a state by name, or let triggers and booleans move it along the
// controller's transitions. Advanced on game time by the AnimationSystem after Update, routines
// and tweens. Enabling it (or activating its object) starts over from the default state with the
// parameters at their defaults; disabling it takes back what its additive tracks added.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Animator : public Component {
public:
    std::string controller;  // content field: the controller file's name
    float speed = 1;

    void visit(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Uses another controller (content/animations/<name>.json) from its default state.
    void setController(const std::string& name);
    const AnimatorController* controllerData() const { return data_.get(); }

    // Jumps to a state, from its start. Answers false (and logs a warning) for an unknown state.
    bool play(std::string_view state);
    bool hasState(std::string_view state) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    const std::string& currentStateName() const;
    float currentStateLength() const;          // seconds; 0 without a state
    float currentStateNormalizedTime() const;  // share of the length played; above 1 once a loop has come round

    // Where colour tracks go (the renderer sets it; none: colour tracks do nothing).
    using ColorHook = std::function<void(GameObject& target, const Color& color)>;
    static void setColorHook(ColorHook hook);

    // One step of `dt` game seconds; called by the AnimationSystem.
    void advance(float dt);

private:
    struct Binding {
        Ref<GameObject> target;
        Vec4 applied{0};  // additive tracks: what is added now
        bool bound = false;
    };
    const AnimationState* state() const;
    void enter(int state);
    void reset();
    void evaluate();
    void takeBackAdditive();
    bool conditionsHold(const AnimatorTransition& t) const;
    void fire(const AnimatorTransition& t);
    int parameter(const std::string& name, AnimatorParameter::Type type, const char* action) const;
    void apply(const AnimationTrack& track, Binding& b, const Vec4& value);

    friend class AnimationSystem;
    bool listed_ = false;  // in the animation system's list
    std::shared_ptr<const AnimatorController> data_;
    std::string loadedName_;
    int state_ = -1;
    float time_ = 0;
    bool fresh_ = false;  // entered since the last step: the next step plays it from 0
    std::vector<bool> params_;
    std::vector<Binding> bindings_;  // one per track of the current state
};

}  // namespace engine
