/*
 * Runs a clock through the current controller state and writes each track's sampled value to its
 * target object. A step in advance moves the clock, takes at most one transition, then has
 * evaluate sample the tracks and apply write them. params_ runs parallel to the controller's
 * parameters and bindings_ to the current state's tracks, so both are rebuilt in reset and
 * bindings_ again in enter. Additive offsets must be taken back while the state that added them is
 * still current, which dictates the order of steps in setController and enter.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/time/World.h"

namespace engine {

FD_COMPONENT(Animator);

namespace {
// Built on first use, so a hook can be set during static initialisation whatever order the source
// files start in.
Animator::ColorHook& colorHook() {
    static Animator::ColorHook hook;
    return hook;
}
// currentStateName returns a reference, so the answer for "no state" needs a string that outlives
// the call.
const std::string kNoState;
}  // namespace

void Animator::setColorHook(ColorHook hook) { colorHook() = std::move(hook); }

void Animator::visit(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    // The controller is parsed with the content that names it, so a copy that wakes mid-level
    // (a pooled effect, a dress stage) finds it ready instead of reading a file in that frame.
    if (f.mode() == Fields::Mode::Read && !controller.empty()) AnimatorController::load(controller);
}

void Animator::Awake() { setController(controller); }

void Animator::setController(const std::string& name) {
    // Comes before data_ changes, because the offsets are found through the old controller's
    // tracks.
    takeBackAdditive();
    // Awake and OnEnable pass the controller field itself as the name, so the field must not be
    // cleared before it is read.
    controller = name;
    loadedName_ = name;
    // load gives null when the controller cannot be read; reset then leaves no state, and advance
    // does nothing.
    data_ = name.empty() ? nullptr : AnimatorController::load(name);
    reset();
}

void Animator::OnEnable() {
    // The field is public and can be written without setController; comparing the names picks up
    // such a change.
    if (loadedName_ != controller) {
        setController(controller);
    } else {
        reset();
    }
    // Disabling leaves listed_ set until the system's next update drops the entry, so switching
    // off and on between two updates does not list the animator twice.
    if (!listed_) {
        listed_ = true;
        World::current().system<AnimationSystem>().add(*this);
    }
}

void Animator::OnDisable() { takeBackAdditive(); }

void Animator::OnDestroy() { takeBackAdditive(); }

// Expects additive offsets to be gone already: once state_ is -1, the take-back inside enter finds
// no state and does nothing.
void Animator::reset() {
    state_ = -1;
    params_.clear();
    bindings_.clear();
    if (!data_) return;
    for (auto& p : data_->parameters) params_.push_back(p.defaultValue);
    // Room for the state with the most tracks: playing any state later allocates nothing.
    size_t most = 0;
    for (const AnimationState& s : data_->states) most = std::max(most, s.tracks.size());
    bindings_.reserve(most);
    enter(data_->defaultState);
}

const AnimationState* Animator::state() const {
    return data_ && state_ >= 0 ? &data_->states[static_cast<size_t>(state_)] : nullptr;
}

bool Animator::hasState(std::string_view name) const { return data_ && data_->findState(name) >= 0; }

bool Animator::play(std::string_view name) {
    int s = data_ ? data_->findState(name) : -1;
    if (s < 0) {
        Log::warning("[Animator] " + (gameObject() ? gameObject()->name : std::string("?")) + ": no state \"" + std::string(name) +
                     "\" in controller \"" + controller + "\"");
        return false;
    }
    enter(s);
    return true;
}

// Entering the state that is already playing restarts it. The fresh bindings also make every track
// look up its target again.
void Animator::enter(int s) {
    takeBackAdditive();
    state_ = s;
    time_ = 0;
    fresh_ = true;
    bindings_.assign(state() ? state()->tracks.size() : 0, Binding{});
}

// Applying a zero offset makes apply remove exactly what is recorded in b.applied. A second call
// changes nothing, since the record is 0 by then.
void Animator::takeBackAdditive() {
    const AnimationState* st = state();
    if (!st) return;
    for (size_t i = 0; i < bindings_.size() && i < st->tracks.size(); ++i) {
        const AnimationTrack& track = st->tracks[i];
        Binding& b = bindings_[i];
        if (!track.additive || !b.bound) continue;
        if (b.target) apply(track, b, Vec4(0));
        b.applied = Vec4(0);
    }
}

// The index also fits params_, which reset fills in the same order. A parameter of the other type
// counts as missing.
int Animator::parameter(const std::string& name, AnimatorParameter::Type type, const char* action) const {
    int p = data_ ? data_->findParameter(name) : -1;
    if (p < 0 || data_->parameters[static_cast<size_t>(p)].type != type) {
        Log::warning(std::string("[Animator] ") + (gameObject() ? gameObject()->name : std::string("?")) + ": cannot " +
                     action + " \"" + name + "\": controller \"" + controller + "\" has no such " +
                     (type == AnimatorParameter::Type::Bool ? "boolean" : "trigger"));
        return -1;
    }
    return p;
}

void Animator::setTrigger(const std::string& name) {
    int p = parameter(name, AnimatorParameter::Type::Trigger, "set trigger");
    if (p >= 0) params_[static_cast<size_t>(p)] = true;
}

void Animator::resetTrigger(const std::string& name) {
    int p = parameter(name, AnimatorParameter::Type::Trigger, "reset trigger");
    if (p >= 0) params_[static_cast<size_t>(p)] = false;
}

void Animator::setBool(const std::string& name, bool value) {
    int p = parameter(name, AnimatorParameter::Type::Bool, "set boolean");
    if (p >= 0) params_[static_cast<size_t>(p)] = value;
}

bool Animator::getBool(const std::string& name) const {
    int p = parameter(name, AnimatorParameter::Type::Bool, "read boolean");
    return p >= 0 && params_[static_cast<size_t>(p)];
}

const std::string& Animator::currentStateName() const { return state() ? state()->name : kNoState; }

float Animator::currentStateLength() const { return state() ? state()->length : 0.0f; }

float Animator::currentStateNormalizedTime() const {
    const AnimationState* st = state();
    // Not capped, even for a state that does not loop: 3 seconds into a 2 second state gives 1.5.
    // The parser refuses lengths of 0 or below, so the division holds.
    return st ? time_ / st->length : 0.0f;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    // A negative exitTime means no time condition. The small allowance accepts a clock that
    // rounding left just short of the mark.
    if (t.exitTime >= 0 && currentStateNormalizedTime() < t.exitTime - 1e-6f) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const AnimatorParameter& p = data_->parameters[static_cast<size_t>(c.parameter)];
        bool v = params_[static_cast<size_t>(c.parameter)];
        // For a trigger only being set counts; the condition's value is ignored.
        if (p.type == AnimatorParameter::Type::Trigger ? !v : v != c.value) return false;
    }
    return true;
}

void Animator::fire(const AnimatorTransition& t) {
    // Triggers this transition does not name stay set, and may fire another one in a later step.
    for (const AnimatorCondition& c : t.conditions)
        if (data_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameter::Type::Trigger)
            params_[static_cast<size_t>(c.parameter)] = false;  // a trigger is spent by the transition it fires
    enter(t.to);
    fresh_ = false;  // already in this step: it plays from 0 now
}

void Animator::advance(float dt) {
    const AnimationState* st = state();
    if (!st) return;
    if (fresh_) fresh_ = false;
    else time_ += dt * speed * st->speed;
    // Any-state transitions first, then the current state's; one transition a step.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : data_->transitions) {
            bool any = t.from < 0;
            if (pass == 0 ? !any : t.from != state_) continue;
            // Otherwise an any-state transition on a boolean that stays true would restart its own
            // target every step.
            if (any && t.to == state_ && !t.toSelf) continue;
            if (!conditionsHold(t)) continue;
            fire(t);
            // The break leaves only the inner loop; this ends the outer one, so a state just
            // entered cannot be left in the same step.
            pass = 2;
            break;
        }
    }
    evaluate();
}

void Animator::evaluate() {
    const AnimationState* st = state();
    if (!st || !gameObject()) return;
    // A state that does not loop holds its end pose. At 5 seconds with length 2, a loop samples 1
    // and a single run samples 2.
    float t = st->loop ? std::fmod(time_, st->length) : std::min(time_, st->length);
    for (size_t i = 0; i < st->tracks.size() && i < bindings_.size(); ++i) {
        const AnimationTrack& track = st->tracks[i];
        Binding& b = bindings_[i];
        if (!b.bound) {
            // Marked before the lookup, so a missing path is warned about once per entry into the
            // state, not every frame.
            b.bound = true;
            GameObject* g = track.path.empty() ? gameObject() : gameObject()->find(track.path);
            if (!g)
                Log::warning("[Animator] " + gameObject()->name + ": state \"" + st->name + "\" animates \"" +
                             track.path + "\", which is not below it");
            b.target = g;
        }
        if (!b.target) continue;
        Vec4 v = track.sample(t);
        // Additive tracks count from their first key: values going from 2 to 5 add 0 to 3.
        if (track.additive) v -= track.keys.front().value;
        apply(track, b, v);
        if (!isActiveAndEnabled()) return;  // an active switch may have turned this animator off
    }
}

void Animator::apply(const AnimationTrack& track, Binding& b, const Vec4& value) {
    GameObject& g = *b.target;
    Transform& tr = g.transform();
    using P = AnimationTrack::Property;
    Vec3 v(value);
    // Only the change since the last offset is written, so movement from other code survives. With
    // x at 10, a previous offset of 2 and a new one of 3, x becomes 11.
    if (track.additive) {
        Vec3 before(b.applied);
        b.applied = value;
        switch (track.property) {
            case P::LocalPosition: tr.setLocalPosition(tr.localPosition() + v - before); break;
            case P::LocalScale: tr.setLocalScale(tr.localScale() + v - before); break;
            case P::LocalRotation:
                // The old offset is undone on the right, where it was put on, before the new one
                // follows. Quaternion products depend on order, so these factors cannot be
                // swapped.
                tr.setLocalRotation(tr.localRotation() * glm::inverse(math::fromEuler(before)) * math::fromEuler(v));
                break;
            default: break;
        }
        return;
    }
    switch (track.property) {
        case P::LocalPosition: tr.setLocalPosition(v); break;
        case P::LocalScale: tr.setLocalScale(v); break;
        case P::LocalRotation: tr.setLocalRotation(math::fromEuler(v)); break;
        case P::Color:
            if (colorHook()) colorHook()(g, Color(value.x, value.y, value.z, value.w));
            break;
        case P::Active:
            // Active keys hold 0 or 1. Comparing first avoids a setActive call on every frame.
            if (g.activeSelf() != (value.x > 0.5f)) g.setActive(value.x > 0.5f);
            break;
    }
}

}  // namespace engine
