/*
 * Turns a controller's JSON into states, parameters and transitions that refer to each other by
 * index, and samples the tracks inside them. parse reads states and parameters before transitions,
 * because names are resolved against what has been read so far. A problem found on the way throws
 * a ContentError naming the file and the place, which load catches and logs. load keeps one
 * shared, read-only result per name, so animators using the same controller share its data and
 * hold their own playing state.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <map>

#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Carries the position in the document for error messages. fail never returns, so code after a
// failed check can rely on the check having passed.
struct Where {
    std::string file;
    std::string at;
    [[noreturn]] void fail(const std::string& problem) const {
        throw ContentError(file + ": " + at + ": " + problem);
    }
};

float number(const Json& j, const Where& w, const char* what) {
    if (!j.is_number()) w.fail(std::string("expected a number for ") + what + ", got " + Fields::describe(j));
    return j.get<float>();
}

std::string text(const Json& j, const Where& w, const char* what) {
    if (!j.is_string()) w.fail(std::string("expected a string for ") + what + ", got " + Fields::describe(j));
    return j.get<std::string>();
}

// Packs every property into the same four numbers, so sampling and applying need no separate
// types: active is 0 or 1 in x, a colour fills all four, and vectors leave w at 0.
Vec4 keyValue(const Json& v, AnimationTrack::Property p, const Where& w) {
    using P = AnimationTrack::Property;
    switch (p) {
        case P::Active:
            if (!v.is_boolean()) w.fail("expected true or false, got " + Fields::describe(v));
            return Vec4(v.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
        case P::Color: {
            Color c;
            if (v.is_string()) {
                if (!Color::fromHex(v.get<std::string>().c_str(), c)) w.fail("expected a colour, got " + Fields::describe(v));
            } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                // Three numbers give an opaque colour. The channels are not limited to 0..1 here.
                c = Color(number(v[0], w, "red"), number(v[1], w, "green"), number(v[2], w, "blue"),
                          v.size() == 4 ? number(v[3], w, "alpha") : 1.0f);
            } else {
                w.fail("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + Fields::describe(v));
            }
            return Vec4(c.r, c.g, c.b, c.a);
        }
        default:
            // A single number scales evenly: 2 becomes (2, 2, 2, 0). Position and rotation must
            // list all three axes.
            if (p == P::LocalScale && v.is_number()) {
                float s = v.get<float>();
                return Vec4(s, s, s, 0);
            }
            if (!v.is_array() || v.size() != 3) w.fail("expected [x, y, z], got " + Fields::describe(v));
            return Vec4(number(v[0], w, "x"), number(v[1], w, "y"), number(v[2], w, "z"), 0);
    }
}

AnimationTrack parseTrack(const Json& j, const Where& w) {
    static const std::map<std::string, AnimationTrack::Property> kProperties = {
        {"localPosition", AnimationTrack::Property::LocalPosition},
        {"localRotation", AnimationTrack::Property::LocalRotation},
        {"localScale", AnimationTrack::Property::LocalScale},
        {"color", AnimationTrack::Property::Color},
        {"active", AnimationTrack::Property::Active},
    };
    if (!j.is_object()) w.fail("expected a track object, got " + Fields::describe(j));
    AnimationTrack t;
    if (j.contains("path")) t.path = text(j["path"], w, "path");
    std::string prop = j.contains("property") ? text(j["property"], w, "property") : "";
    auto it = kProperties.find(prop);
    // A track that names no property is refused here as well.
    if (it == kProperties.end())
        w.fail("unknown property \"" + prop + "\" (localPosition, localRotation, localScale, color, active)");
    // Set before the rest is read, since both the additive check and the form of the key values
    // depend on it.
    t.property = it->second;
    if (j.contains("additive")) {
        if (!j["additive"].is_boolean()) w.fail("expected true or false for additive");
        t.additive = j["additive"].get<bool>();
        // An additive offset is later removed again by the animator, which it can do for position,
        // rotation and scale only; its additive branch ignores other properties.
        if (t.additive && (t.property == AnimationTrack::Property::Color || t.property == AnimationTrack::Property::Active))
            w.fail("colour and active tracks cannot be additive");
    }
    // One ease serves the whole track and is applied afresh between each pair of neighbouring
    // keys.
    if (j.contains("ease") && !easeFromName(text(j["ease"], w, "ease"), t.ease))
        w.fail("unknown ease \"" + j["ease"].get<std::string>() + "\"");
    // At least one key is required because the animator reads the first key of an additive track
    // as its zero point.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) w.fail("a track needs a list of keys");
    for (const Json& k : j["keys"]) {
        AnimationTrack::Key key;
        if (k.is_array() && k.size() == 2) {
            key.time = number(k[0], w, "key time");
            key.value = keyValue(k[1], t.property, w);
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            key.time = number(k["time"], w, "key time");
            key.value = keyValue(k["value"], t.property, w);
        } else {
            w.fail("expected a key [time, value] or {\"time\", \"value\"}, got " + Fields::describe(k));
        }
        t.keys.push_back(key);
    }
    // sample searches by time and needs this order. Keys at the same time keep their order in the
    // file, and the last of them starts the next segment.
    std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return t;
}

}  // namespace

Vec4 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vec4(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Times at or outside the ends have returned already, so there is a key on both sides of the
    // time.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *hi;
    const Key& a = *(hi - 1);
    // A switch has no halfway value: it holds the earlier key until the next key's time is
    // reached.
    if (property == Property::Active) return a.value;
    float span = b.time - a.time;
    // The ease reshapes the share of the segment that has passed. With keys 0 at 1 s and 10 at 3
    // s, time 1.5 is a share of 0.25; if the ease returns that unchanged, the result is 2.5.
    float s = span > 0 ? evaluate(ease, (time - a.time) / span) : 1.0f;
    return a.value + (b.value - a.value) * s;
}

// Callers must check for -1 before storing the result: in a transition's from field the same
// number means any state.
int AnimatorController::findState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

AnimatorController AnimatorController::parse(const Json& doc, const std::string& file) {
    Where w{file, "document"};
    if (!doc.is_object()) w.fail("expected an object");
    AnimatorController c;
    if (!doc.contains("states") || !doc["states"].is_array() || doc["states"].empty()) w.fail("no \"states\" list");
    for (const Json& s : doc["states"]) {
        // Errors give the state's position until its name is known, then the name. The count of
        // states read so far is that position, since a bad state ends the parse.
        Where sw{file, "state " + std::to_string(c.states.size())};
        if (!s.is_object()) sw.fail("expected a state object");
        AnimationState st;
        st.name = s.contains("name") ? text(s["name"], sw, "name") : "";
        if (st.name.empty()) sw.fail("a state needs a name");
        sw.at = "state \"" + st.name + "\"";
        // Names have to be unique because findState stops at the first match, which would leave a
        // second state out of reach.
        if (c.findState(st.name) >= 0) sw.fail("a second state of this name");
        if (s.contains("length")) st.length = number(s["length"], sw, "length");
        // The animator divides by the length and takes remainders of it, so 0 cannot be let
        // through.
        if (st.length <= 0) sw.fail("the length must be above 0");
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean()) sw.fail("expected true or false for loop");
            st.loop = s["loop"].get<bool>();
        }
        if (s.contains("speed")) st.speed = number(s["speed"], sw, "speed");
        if (s.contains("tracks")) {
            if (!s["tracks"].is_array()) sw.fail("expected a list of tracks");
            for (size_t i = 0; i < s["tracks"].size(); ++i) {
                Where tw{file, sw.at + " track " + std::to_string(i)};
                st.tracks.push_back(parseTrack(s["tracks"][i], tw));
            }
        }
        c.states.push_back(std::move(st));
    }
    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_array()) w.fail("expected a list of parameters");
        for (const Json& p : doc["parameters"]) {
            Where pw{file, "parameter " + std::to_string(c.parameters.size())};
            AnimatorParameter par;
            par.name = p.contains("name") ? text(p["name"], pw, "name") : "";
            if (par.name.empty()) pw.fail("a parameter needs a name");
            // A parameter without a type is a trigger.
            std::string type = p.contains("type") ? text(p["type"], pw, "type") : "Trigger";
            if (type == "Bool") par.type = AnimatorParameter::Type::Bool;
            else if (type != "Trigger") pw.fail("type must be Trigger or Bool, got \"" + type + "\"");
            if (p.contains("default")) {
                if (!p["default"].is_boolean()) pw.fail("expected true or false for default");
                // Accepted for triggers too: one with default true is already set when the
                // animator starts, and can fire a transition in the first step.
                par.defaultValue = p["default"].get<bool>();
            }
            if (c.findParameter(par.name) >= 0) pw.fail("a second parameter named \"" + par.name + "\"");
            c.parameters.push_back(par);
        }
    }
    if (doc.contains("transitions")) {
        if (!doc["transitions"].is_array()) w.fail("expected a list of transitions");
        for (const Json& t : doc["transitions"]) {
            Where tw{file, "transition " + std::to_string(c.transitions.size())};
            AnimatorTransition tr;
            // Leaving out from means any state. The word is reserved here, so a state that is
            // itself named Any cannot be given as a source.
            std::string from = t.contains("from") ? text(t["from"], tw, "from") : "Any";
            std::string to = t.contains("to") ? text(t["to"], tw, "to") : "";
            tr.from = from == "Any" ? -1 : c.findState(from);
            // -1 is an error only when a state was named; for Any it is the intended value.
            if (from != "Any" && tr.from < 0) tw.fail("no state \"" + from + "\"");
            tr.to = c.findState(to);
            if (tr.to < 0) tw.fail("no state \"" + to + "\"");
            if (t.contains("conditions")) {
                if (!t["conditions"].is_array()) tw.fail("expected a list of conditions");
                for (const Json& cond : t["conditions"]) {
                    AnimatorCondition ac;
                    std::string name = cond.is_object() && cond.contains("parameter") ? text(cond["parameter"], tw, "parameter") : "";
                    ac.parameter = c.findParameter(name);
                    // The animator indexes its parameters with this number unchecked, so an
                    // unknown name must stop the parse. A condition that is not an object ends
                    // here too.
                    if (ac.parameter < 0) tw.fail("no parameter \"" + name + "\"");
                    if (cond.contains("value")) {
                        if (!cond["value"].is_boolean()) tw.fail("expected true or false for value");
                        ac.value = cond["value"].get<bool>();
                    }
                    tr.conditions.push_back(ac);
                }
            }
            if (t.contains("exitTime")) tr.exitTime = number(t["exitTime"], tw, "exitTime");
            // With neither conditions nor an exit time, the transition would fire at once. An exit
            // time of 1 lets the state play through first: a state 2 seconds long, at normal
            // speed, is left at 2 seconds.
            if (tr.conditions.empty() && tr.exitTime < 0) tr.exitTime = 1;
            if (t.contains("toSelf")) {
                if (!t["toSelf"].is_boolean()) tw.fail("expected true or false for toSelf");
                tr.toSelf = t["toSelf"].get<bool>();
            }
            // File order is priority: among transitions with the same kind of source, the animator
            // takes the first whose conditions hold.
            c.transitions.push_back(std::move(tr));
        }
    }
    // Resolved by name like the transitions. Without this entry the field keeps its initial value.
    if (doc.contains("defaultState")) {
        std::string d = text(doc["defaultState"], w, "defaultState");
        c.defaultState = c.findState(d);
        if (c.defaultState < 0) w.fail("no default state \"" + d + "\"");
    }
    return c;
}

namespace {
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& name) {
    auto& c = cache();
    // Finds remembered failures as well, so a null answer does not lead to another read until the
    // cache is cleared.
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::shared_ptr<const AnimatorController> result;
    // The name becomes part of a file path, and ".." could lead out of the animations folder.
    if (name.empty() || name.find("..") != std::string::npos) {
        Log::error("[Animator] Not a controller name: \"" + name + "\"");
    } else {
        std::string file = "animations/" + name + ".json";
        try {
            auto parsed = std::make_shared<AnimatorController>(parse(ContentLoader::readFile(file), file));
            // parse knows only the file, so the name is added here, while the object can still be
            // changed; callers get it as const.
            parsed->name = name;
            result = parsed;
        } catch (const ContentError& e) {
            Log::error(std::string("[Animator] Cannot load controller \"") + name + "\": " + e.what());
        }
    }
    c[name] = result;  // a failure is remembered too: one error line, not one per object
    return result;
}

// Animators that hold a controller keep their old copy alive through the shared pointer, and
// enabling them again with the same name only resets them. New data reaches them through
// setController; names that failed before get another try on the next load.
void AnimatorController::clearCache() { cache().clear(); }

}  // namespace engine
