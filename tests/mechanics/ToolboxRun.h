#pragma once
// The toolbox scene run headless as the app runs it: the dispatcher, then "Toolbox", stepped at 60
// frames a second on a 1080x1920 screen, with pointer taps and key presses queued like a player's,
// and a recorder of the events its mechanics raise.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/DispatcherHelper.h"
#include "game/foundation/EventManager.h"

struct Heard {
    std::string name;
    long long frame;
    game::EventParam param;
};

struct ToolboxRun {
    TempDataDir data;
    engine::World world;
    std::vector<Heard> heard;
    int owner = 0;

    ToolboxRun() {
        game::DispatcherHelper::CreateInstance();
        EXPECT_TRUE(world.scenes.loadScene("Toolbox"));
        frames(1);
    }
    ~ToolboxRun() { world.applicationQuit(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 60.0);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    engine::GameObject& find(const std::string& path) {
        engine::GameObject* g = world.find(path);
        EXPECT_NE(g, nullptr) << path;
        if (!g) throw std::runtime_error("no object " + path);
        return *g;
    }

    // Records every raise of `name` from now on.
    void listen(const std::string& name) {
        game::EventManager::StartListening(name, game::EventListener(&owner, "run:" + name, [this, name](game::EventParam& p) {
            heard.push_back({name, engine::Time::frameCount(), p});
        }));
    }
    std::vector<const Heard*> of(const std::string& name) const {
        std::vector<const Heard*> out;
        for (auto& h : heard)
            if (h.name == name) out.push_back(&h);
        return out;
    }

    void pointer(engine::PointerEvent::Kind kind, engine::Vec2 at) { world.input.queuePointer(kind, at); }
    // A press and release on the centre of a UI element, one frame apart.
    void tap(const std::string& path) {
        auto corners = engine::RectTransform::of(find(path)).worldCorners();
        engine::Vec2 centre((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
        pointer(engine::PointerEvent::Kind::Down, centre);
        frames(1);
        pointer(engine::PointerEvent::Kind::Up, centre);
        frames(1);
    }
    void pressKey(engine::Key key) {
        world.input.queueKey(key, true);
        frames(1);
        world.input.queueKey(key, false);
        frames(1);
    }
};
