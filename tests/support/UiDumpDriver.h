#pragma once
// Driving a running world's menus the way a player does: the UI dump (what --dump-ui writes), an
// element found by its path in it, a tap at a point of its rectangle, the back key. Each press
// and release takes one frame of 1/60 s.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UiDump.h"

namespace uidump {

inline std::vector<engine::Json> read(engine::World& world) {
    std::stringstream ss;
    engine::UiDump::write(world, ss);
    std::vector<engine::Json> out;
    for (std::string line; std::getline(ss, line);) out.push_back(engine::Json::parse(line));
    return out;
}

// The element at `path` in the dump ("path#n": its n-th copy), or null.
inline engine::Json find(engine::World& world, const std::string& path) {
    std::string p = path;
    int nth = 0;
    if (size_t hash = path.find('#'); hash != std::string::npos) {
        p = path.substr(0, hash);
        nth = std::stoi(path.substr(hash + 1));
    }
    for (auto& e : read(world))
        if (e["path"] == p && nth-- == 0) return e;
    return nullptr;
}

// A press there would land on it and it takes input.
inline bool tappable(const engine::Json& e) {
    return e.is_object() && e["raycast"].get<bool>() && e["interactable"].get<bool>();
}

// The point at the fraction (fx, fy) of the element's rectangle.
inline engine::Vec2 at(const engine::Json& e, float fx = 0.5f, float fy = 0.5f) {
    const engine::Json& r = e["rect"];
    return {r[0].get<float>() + r[2].get<float>() * fx, r[1].get<float>() + r[3].get<float>() * fy};
}

// Presses and releases at (fx, fy) of the element; it must take input.
inline void tap(engine::World& world, const engine::Json& e, float fx = 0.5f, float fy = 0.5f) {
    ASSERT_TRUE(tappable(e)) << e.dump();
    const engine::Vec2 p = at(e, fx, fy);
    world.input.queuePointer(engine::PointerEvent::Kind::Down, p);
    world.frame(1.0f / 60.0f);
    world.input.queuePointer(engine::PointerEvent::Kind::Up, p);
    world.frame(1.0f / 60.0f);
}

inline void back(engine::World& world) {
    world.input.queueKey(engine::Key::Escape, true);
    world.frame(1.0f / 60.0f);
    world.input.queueKey(engine::Key::Escape, false);
    world.frame(1.0f / 60.0f);
}

}  // namespace uidump
