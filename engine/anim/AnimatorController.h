#pragma once
// The states, parameters and transitions an Animator plays, read from
// content/animations/<name>.json:
//
//   {"defaultState": "Idle",
//    "parameters": [{"name": "exit", "type": "Trigger"}, {"name": "MouseDown", "type": "Bool", "default": false}],
//    "states": [{"name": "Pop", "length": 0.3, "loop": false,
//                "tracks": [{"path": "", "property": "localScale", "additive": true, "ease": "OutQuad",
//                            "keys": [[0, [0, 0, 0]], [0.15, [0.3, 0.3, 0.3]], [0.3, [0, 0, 0]]]}]}],
//    "transitions": [{"from": "Any", "to": "Pop", "conditions": [{"parameter": "exit"}]},
//                    {"from": "Pop", "to": "Idle", "exitTime": 1}]}
//
// Track properties: localPosition, localRotation (Euler degrees, interpolated per angle so a key
// of 720 spins twice), localScale (a number or [x, y, z]), color ("#RRGGBBAA" or [r, g, b, a];
// applied through the animator's colour hook), active (true/false, stepped). "path" names a child
// ("Body/Head"; empty: the animator's own object). Additive tracks add the change since the
// state began to whatever else moves the object, and take it back when the state ends.
// Transitions are instant; "Any" transitions are tried first, then those of the current state,
// in file order. A transition with no conditions waits for "exitTime" (share of the state's
// length, 1 when not given).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/math/Math.h"
#include "engine/platform/Json.h"

namespace engine {

struct AnimationTrack {
    enum class Property { LocalPosition, LocalRotation, LocalScale, Color, Active };
    struct Key {
        float time = 0;
        Vec4 value{0};
    };
    std::string path;
    Property property = Property::LocalPosition;
    bool additive = false;
    Ease ease = Ease::Linear;  // within each pair of keys
    std::vector<Key> keys;     // sorted by time

    Vec4 sample(float time) const;
};

struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    float speed = 1;
    std::vector<AnimationTrack> tracks;
};

struct AnimatorParameter {
    enum class Type { Trigger, Bool };
    std::string name;
    Type type = Type::Trigger;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = -1;
    bool value = true;  // for booleans: the value that lets the transition pass
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // share of the state's length; below 0: none
    bool toSelf = false;  // an "Any" transition may restart the state it is in
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimationState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int findState(std::string_view state) const;
    int findParameter(std::string_view parameter) const;

    // Parses a controller document; throws ContentError naming `file` and the bad part.
    static AnimatorController parse(const Json& doc, const std::string& file);
    // content/animations/<name>.json, parsed once and shared. Logs the error and answers none
    // when the file is missing or malformed.
    static std::shared_ptr<const AnimatorController> load(const std::string& name);
    static void clearCache();
};

}  // namespace engine
