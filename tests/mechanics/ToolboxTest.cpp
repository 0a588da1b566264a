#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/mechanics/Flammable.h"
#include "game/mechanics/HeatSource.h"
#include "game/mechanics/ProjectileAim.h"
#include "game/mechanics/SplatParticle.h"
#include "game/runner/MainCamera.h"
#include "game/mechanics/Bomb.h"
#include "mechanics/ToolboxRun.h"
#include "support/LogCapture.h"

using engine::Vec2;
using engine::Vec3;
using Kind = engine::PointerEvent::Kind;
using PA = game::ProjectileAim;

namespace {

// Reads one entry of an event's dictionary. A missing dictionary or key marks the test as failed
// and gives a default value, so the remaining checks still run. T has to be exactly the stored
// type: asking for an int where a float was stored throws.
template <class T> T value(const game::EventParam& p, const char* key) {
    EXPECT_TRUE(p.paramDictionary && p.paramDictionary->count(key)) << key;
    if (!p.paramDictionary || !p.paramDictionary->count(key)) return T{};
    return std::any_cast<T>(p.paramDictionary->at(key));
}

std::string objectName(const game::EventParam& p) { return p.paramObj ? p.paramObj->name : "none"; }

}  // namespace

// ---------------------------------------------------------------- aim cursor

struct Aim {
    // The references point into the run's scene, so an Aim may not outlive its ToolboxRun.
    ToolboxRun& run;
    engine::Image& cursor;
    engine::Camera& camera;
    Vec2 pointer{540, 300};
    explicit Aim(ToolboxRun& r)
        : run(r), cursor(*r.find("HUD/AimCursor").getComponent<engine::Image>()), camera(*game::mainCamera()) {}
    // Brings the cursor into screen pixels, the same space as screenOf, so that the two can be
    // subtracted.
    Vec2 cursorOnScreen() const { return cursor.rectTransform().worldToScreenPoint(cursor.transform().position()); }
    Vec2 screenOf(const Vec3& world) const { return Vec2(camera.worldToScreenPoint(world)); }
    void press() {
        run.pointer(Kind::Down, pointer);
        run.frames(1);
    }
    // Moves the finger by `step` pixels a frame for `frames` frames.
    void drag(Vec2 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            pointer += step;
            run.pointer(Kind::Move, pointer);
            run.frames(1);
        }
    }
    // Drags until the cursor sits within 8 px of `goal` along one axis.
    void dragUntil(Vec2 goal) {
        // Steers by where the cursor really is, not by the finger. With the cursor moving 8 px a
        // frame, a distance of (20, -5) shrinks to 12 and then 4, and the loop stops. The band is
        // 16 px wide, so a step cannot jump over it. At that speed 400 rounds cover 3200 px, more
        // than the width and height of a 1080x1920 screen together.
        for (int guard = 0; guard < 400; ++guard) {
            Vec2 d = goal - cursorOnScreen();
            if (std::abs(d.x) <= 8 && std::abs(d.y) <= 8) return;
            // The finger's 3 px give only a direction. Moving along one axis at a time, x before
            // y, gives the cursor its full step on that axis.
            Vec2 step = std::abs(d.x) > 8 ? Vec2(d.x > 0 ? 3 : -3, 0) : Vec2(0, d.y > 0 ? 3 : -3);
            drag(step, 1);
        }
        ADD_FAILURE() << "the cursor never reached the goal";
    }
    void release() {
        run.pointer(Kind::Up, pointer);
        run.frames(1);
    }
};

TEST(ToolboxAim, ReleasingOverATargetReportsItAndOverNothingAnEmptyDictionary) {
    ToolboxRun run;
    run.listen(PA::ProjectileEvents::PROJECTILE_DRAWN);
    run.listen(PA::ProjectileEvents::PROJECTILE_THROWN);
    Aim aim(run);
    auto* handler = run.find("HUD").getComponent<PA>();
    // Taken before the press, while no target can be in focus, to compare with after the cursor
    // has left the targets.
    const engine::Color own = aim.cursor.color;

    aim.press();
    ASSERT_EQ(run.of("PROJECTILE_DRAWN").size(), 1u);
    // Drawing carries no dictionary at all, which differs from the throw over nothing further
    // down: that one carries a dictionary with no entries. Listeners can tell the two apart.
    EXPECT_FALSE(run.of("PROJECTILE_DRAWN")[0]->param.paramDictionary.has_value());
    aim.dragUntil(aim.screenOf(run.find("TargetRange/Target2").transform().position()));
    // Has to be checked while the finger is still down, before the release ends the aim.
    EXPECT_EQ(aim.cursor.color, handler->focusColor) << "over a target the cursor shows the focus colour";
    aim.release();

    auto thrown = run.of("PROJECTILE_THROWN");
    ASSERT_EQ(thrown.size(), 1u);
    const game::EventParam& hit = thrown[0]->param;
    EXPECT_EQ(hit.paramDictionary->size(), 3u);
    EXPECT_EQ(value<engine::Ref<engine::GameObject>>(hit, PA::ProjectileParameters::HIT_COLLIDER)->name, "Target2");
    EXPECT_EQ(value<engine::Ref<engine::GameObject>>(hit, PA::ProjectileParameters::PROJECTILE_SOURCE)->name, "HUD");
    // The board's front face (it is 0.3 deep around z = 14).
    EXPECT_NEAR(value<Vec3>(hit, PA::ProjectileParameters::HIT_POINT).z, 13.85f, 1e-3);

    // Off to the gap between two boards, where the ray meets only the ground.
    aim.press();
    const Vec3 gap(2, 1.5f, 14);
    aim.dragUntil(aim.screenOf(gap));
    EXPECT_EQ(aim.cursor.color, own);
    aim.release();
    thrown = run.of("PROJECTILE_THROWN");
    ASSERT_EQ(thrown.size(), 2u);
    ASSERT_TRUE(thrown[1]->param.paramDictionary.has_value());
    EXPECT_TRUE(thrown[1]->param.paramDictionary->empty());
    EXPECT_EQ(run.of("PROJECTILE_DRAWN").size(), 2u);
}

// The finger's movement sets the direction and its length is ignored. Ten frames move the cursor
// 80 px for a step of 1 as well as for 120, even though the fast finger ends at x = 1740, beyond
// the screen's edge. On the diagonal the 80 px split into about 56.6 on each axis.
TEST(ToolboxAim, TheCursorMovesAFixedStepAFrameWhateverTheFingersSpeed) {
    struct Case {
        const char* name;
        Vec2 fingerStep;
        Vec2 cursorStep;
    } cases[] = {
        {"slow right", {1, 0}, {8, 0}},
        {"fast right", {120, 0}, {8, 0}},
        {"fast diagonal", {-90, 90}, {-8 / std::sqrt(2.0f), 8 / std::sqrt(2.0f)}},
        {"resting finger", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        ToolboxRun run;
        Aim aim(run);
        aim.press();
        // One resting frame after the press, so that whatever the press does to the cursor is not
        // part of the measured distance.
        aim.drag({0, 0}, 1);
        const Vec2 before = aim.cursorOnScreen();
        aim.drag(c.fingerStep, 10);
        const Vec2 moved = aim.cursorOnScreen() - before;
        EXPECT_NEAR(moved.x, 10 * c.cursorStep.x, 0.01) << c.name;
        EXPECT_NEAR(moved.y, 10 * c.cursorStep.y, 0.01) << c.name;
        aim.release();
    }
}

// ---------------------------------------------------------------- bombs

TEST(ToolboxBombs, ADroppedBombReportsTheThreeObjectsInsideItsRadiusOnly) {
    ToolboxRun run;
    // The sounds started on the scene's sound manager (one child per playing sound).
    struct SoundProbe : engine::Component {
        std::vector<std::string> started;
        void LateUpdate() override {
            engine::GameObject* manager = engine::World::current().find("SoundManager");
            for (int i = 0; manager && i < manager->childCount(); ++i) {
                const std::string& name = manager->child(i)->name;
                if (name.rfind("sound_", 0) == 0 && std::find(started.begin(), started.end(), name) == started.end())
                    started.push_back(name);
            }
        }
    };
    auto* sounds = run.world.createObject("SoundProbe")->addComponent<SoundProbe>();
    run.listen(game::Bomb::BOMB_EXPLODED);
    run.listen(game::Bomb::BOMB_EXPLODED_NEARBY);
    engine::Transform& camera = game::mainCamera()->gameObject()->transform();
    const Vec3 cameraAt = camera.position();

    run.tap("HUD/BtnBomb");
    int shakes = 0;
    for (int f = 0; f < 120 && run.of("BOMB_EXPLODED").empty(); ++f) run.frames(1);
    shakes = engine::Tween::killAll(camera);

    auto exploded = run.of("BOMB_EXPLODED");
    auto nearby = run.of("BOMB_EXPLODED_NEARBY");
    ASSERT_EQ(exploded.size(), 3u);
    ASSERT_EQ(nearby.size(), 3u);
    EXPECT_EQ(shakes, 3) << "one camera shake per reported object";
    EXPECT_EQ(camera.position(), cameraAt);
    // The explosion effect is left where the bomb went off: on the ground, at the field's centre,
    // the first step its shape sinks into the ground.
    engine::GameObject* effect = run.world.find("Explosion");
    ASSERT_NE(effect, nullptr);
    const Vec3 at = effect->transform().position();
    EXPECT_EQ(at, Vec3(0, 0.375f, -2));
    EXPECT_EQ(effect->transform().localScale(), Vec3(1.5f)) << "radius 3 times the multiplier 0.5";
    std::set<std::string> reported;
    for (const Heard* h : nearby) {
        reported.insert(objectName(h->param));
        EXPECT_FALSE(h->param.paramStr.has_value());
        EXPECT_EQ(value<float>(h->param, game::Bomb::DAMAGE), 25);
        EXPECT_EQ(value<float>(h->param, game::Bomb::EXPLOSION_FORCE), 500);
        EXPECT_EQ(value<float>(h->param, game::Bomb::EXPLOSION_RADIUS), 3);
    }
    for (const Heard* h : exploded) EXPECT_FALSE(h->param.paramDictionary.has_value());
    EXPECT_EQ(reported, (std::set<std::string>{"Barrel", "CrateA", "CrateB"}));
    // The crate that is not reported lies exactly on the radius, so the test means what it says.
    EXPECT_EQ(glm::distance(run.find("BombField/CrateEdge").transform().position(), at), 3.0f);
    EXPECT_EQ(sounds->started, std::vector<std::string>{"sound_explosion"});

    // Passing through the barrel (not a detonating layer) left sparks on it, not an explosion.
    EXPECT_NE(run.find("BombField/Barrel").find("Sparks"), nullptr);
    run.frames(1);
    EXPECT_EQ(run.world.findObjectOfType<game::Bomb>(), nullptr) << "the bomb is gone after its frame";

    // The button keeps its bomb: a second drop explodes again. The crates the first blast pushed
    // out of its radius are not reported; the barrel right under it still is.
    run.tap("HUD/BtnBomb");
    run.seconds(2);
    const auto again = run.of("BOMB_EXPLODED_NEARBY");
    std::set<std::string> reportedAgain;
    for (size_t i = 3; i < again.size(); ++i) reportedAgain.insert(objectName(again[i]->param));
    EXPECT_TRUE(reportedAgain.count("Barrel")) << "the second blast was not reported";
}

// The blast pushes the crates on moving bodies inside its radius away along the ground, the nearer
// the harder; the one on the radius and the one beyond it stay where they are.
TEST(ToolboxBombs, TheBlastPushesTheCratesInsideItsRadiusAwayFromIt) {
    ToolboxRun run;
    run.listen(game::Bomb::BOMB_EXPLODED);
    const char* crates[] = {"CrateA", "CrateB", "CrateEdge", "CrateFar"};
    std::map<std::string, Vec3> before;
    for (const char* c : crates) before[c] = run.find(std::string("BombField/") + c).transform().position();
    run.tap("HUD/BtnBomb");
    for (int f = 0; f < 120 && run.of("BOMB_EXPLODED").empty(); ++f) run.frames(1);
    ASSERT_FALSE(run.of("BOMB_EXPLODED").empty());
    const Vec3 centre = run.world.find("Explosion")->transform().position();
    run.seconds(1.5);
    for (const char* c : crates) {
        const Vec3 at = run.find(std::string("BombField/") + c).transform().position();
        const float was = glm::distance(before[c], centre), now = glm::distance(at, centre);
        EXPECT_FLOAT_EQ(at.y, before[c].y) << c << " stays on the ground";
        if (was < 3) {
            EXPECT_GT(now, was + 0.5f) << c << " was not pushed away";
            EXPECT_LT(now, 6.0f) << c << " flew off";
        } else {
            EXPECT_EQ(at, before[c]) << c << " lies outside the blast";
        }
    }
    // Pushed, they come to rest.
    const Vec3 rest = run.find("BombField/CrateA").transform().position();
    run.seconds(1);
    EXPECT_EQ(run.find("BombField/CrateA").transform().position(), rest);
}

// The toolbox starts without warnings (it has no save store, and needs none), and Escape is the
// back key: with nothing open there it quits, as on the home screen.
TEST(ToolboxStart, NoWarningsAndEscapeQuits) {
    LogCapture log;
    ToolboxRun run;
    run.frames(5);
    for (const auto& [level, line] : log.lines) EXPECT_NE(level, engine::LogLevel::Warning) << line;
    EXPECT_FALSE(run.world.quitRequested());
    run.pressKey(engine::Key::Escape);
    EXPECT_TRUE(run.world.quitRequested());
}

// ---------------------------------------------------------------- fire

TEST(ToolboxFire, FireSpreadsAlongTheCratesWhileTheirHeatAllowsAndStopsAtTheWetOne) {
    ToolboxRun run;
    run.listen(game::Flammable::ON_BURNING);
    run.tap("HUD/BtnFire");
    // Taken after the tap, which itself steps two frames, so the first crate may already be
    // burning at this point.
    const long long lit = engine::Time::frameCount();
    // Four crates need about 3 x 1.4 = 4.2 s, so the rest of the ten seconds gives the fifth
    // plenty of time to catch fire wrongly.
    run.seconds(10);

    std::vector<std::string> order;
    std::vector<long long> frames;
    for (const Heard* h : run.of("ON_BURNING")) {
        order.push_back(objectName(h->param));
        frames.push_back(h->frame);
    }
    // Stops the test on a mismatch, because the lines below index the frame numbers without
    // checking how many there are.
    ASSERT_EQ(order, (std::vector<std::string>{"Crate1", "Crate2", "Crate3", "Crate4"}));
    EXPECT_LE(frames[0] - lit, 2) << "the torch touches the first crate at once";
    // Each burning crate's flame (heat 50) grows until it reaches the next crate: one crate about
    // every 1.4 s, as long as the next one needs no more heat than that. The wet crate needs 70.
    for (size_t i = 2; i < frames.size(); ++i) EXPECT_LE(std::abs((frames[i] - frames[i - 1]) - (frames[1] - frames[0])), 1);
    EXPECT_NEAR((frames[1] - frames[0]) / 60.0, 1.4, 0.1);
    for (int i = 1; i <= 5; ++i) {
        engine::GameObject& crate = run.find("FireRow/Crate" + std::to_string(i));
        int sources = 0;
        for (int c = 0; c < crate.childCount(); ++c) sources += crate.child(c)->getComponent<game::HeatSource>() ? 1 : 0;
        EXPECT_EQ(crate.getComponent<game::Flammable>()->burning, i <= 4) << i;
        EXPECT_EQ(sources, i <= 4 ? 1 : 0) << "crate " << i << " carries one heat source once burning";
    }
}

// ---------------------------------------------------------------- paint

TEST(ToolboxPaint, ThreeHitsLeaveThreeSplatsEachDrawnBehindTheLast) {
    ToolboxRun run;
    // A burst of three drops for this run.
    engine::GameObject* burst = engine::ContentLoader::loadTemplate("mechanics/paint_burst");
    ASSERT_NE(burst, nullptr);
    auto& bursts = burst->getComponent<engine::ParticleSystem>()->bursts;
    // The template is shared by whatever loads it later in the same process. The count is changed
    // just before the key press that spawns the burst and restored right after it, with no
    // assertion in between that could leave the test early.
    const int saved = bursts.at(0).count;
    bursts.at(0).count = 3;
    run.pressKey(engine::Key::S);
    bursts.at(0).count = saved;
    run.seconds(4);

    auto* splats = run.world.findObjectOfType<game::SplatParticle>();
    ASSERT_NE(splats, nullptr);
    EXPECT_EQ(splats->getComponent<engine::ParticleSystem>()->startColor, engine::Color(1, 0, 0, 1));
    std::vector<int> orders;
    // The splats are direct children of the particle object, in the order in which they landed,
    // and the check of the orders below relies on that.
    for (int i = 0; i < splats->gameObject()->childCount(); ++i) {
        engine::GameObject* s = splats->gameObject()->child(i);
        auto* sprite = s->getComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        orders.push_back(sprite->sortingOrder);
        EXPECT_TRUE(sprite->color == engine::Color(1, 0, 0, 1) || sprite->color == engine::Color(0, 1, 1, 1));
        EXPECT_NEAR(s->transform().position().y, 0, 1e-3) << "on the ground";
        EXPECT_NEAR(s->transform().localEulerAngles().x, 90, 1e-2) << "lying flat";
        // The size is 0.7 times a factor between 0.6 and 1.4, so from 0.42 to 0.98, with a little
        // room for rounding.
        const float size = s->transform().localScale().x;
        EXPECT_TRUE(size >= 0.7f * 0.6f - 1e-4f && size <= 0.7f * 1.4f + 1e-4f) << size;
    }
    EXPECT_EQ(orders, (std::vector<int>{0, -1, -2}));
    // The counter already holds the order for the next splat: after 0, -1 and -2 it stands at -3.
    EXPECT_EQ(splats->numberOfLayer, -3);

    // The PAINT button shoots a full burst of its own.
    run.tap("HUD/BtnPaint");
    run.seconds(4);
    EXPECT_EQ(run.world.findObjectsOfType<game::SplatParticle>().size(), 2u);
}

// ---------------------------------------------------------------- content mistakes

TEST(ToolboxContent, MistakesAreReportedByObjectAndTheSceneGoesOn) {
    // Capturing begins before the scene is loaded, so it covers everything that is logged from
    // then on.
    LogCapture log;
    ToolboxRun run;
    run.listen(game::Bomb::BOMB_EXPLODED);
    const engine::Json doc = engine::Json::parse(R"({"objects": [
        {"name": "BadBomb", "position": [-6, 3, -3], "components": [
            {"type": "Bomb", "detonateMask": 256, "damageTriggerMask": 2097152, "explosionRadius": -2},
            {"type": "Rigidbody", "velocity": [0, -6.25, 0]}, {"type": "SphereCollider", "radius": 0.5}]},
        {"name": "ColdTorch", "position": [-6, 0.5, 4], "components": [{"type": "HeatSource", "heat": 90}]},
        {"name": "EmptySpawner", "components": [{"type": "Spawner"}]},
        {"name": "EmptyBurst", "components": [{"type": "ParticleSystem"}, {"type": "SplatParticle"}]}]})");
    auto built = engine::ContentLoader::buildObjects(doc, "mistakes.json");
    // The parent gives the broken objects their path, which is why the expected messages read
    // Mistakes/BadBomb and so on.
    engine::GameObject* placed = run.world.createObject("Mistakes");
    for (auto& b : built) run.world.instantiate(*b, placed);
    // Lets the new components start, since that is when they can report what is wrong with them.
    run.frames(2);

    const std::pair<const char*, const char*> reports[] = {
        {"[Bomb] Mistakes/BadBomb: explosionRadius is -2", "not go off"},
        {"[HeatSource] Mistakes/ColdTorch: ", "trigger contact shape"},
        {"[Spawner] Mistakes/EmptySpawner: ", "no splashParticle"},
        {"[SplatParticle] Mistakes/EmptyBurst: ", "no splatTemplate"},
    };
    for (auto [start, reason] : reports) {
        bool found = false;
        // The message must begin with the component and path and contain the reason somewhere
        // after. Each further match overwrites the result, so the last matching line has to be at
        // error level.
        for (auto& [level, line] : log.lines)
            if (line.rfind(start, 0) == 0 && line.find(reason) != std::string::npos) found = level == engine::LogLevel::Error;
        EXPECT_TRUE(found) << start;
    }

    // The broken bomb lands without going off; the spawner ignores S; the scene's own bomb still works.
    run.pressKey(engine::Key::S);
    // The bomb's centre falls from 3 to about 0.5 at 6.25 units a second or faster, which takes at
    // most 0.4 s. By now it has long touched the ground.
    run.seconds(1.5);
    EXPECT_TRUE(run.of("BOMB_EXPLODED").empty());
    EXPECT_NE(run.world.find("Mistakes/BadBomb"), nullptr);
    run.tap("HUD/BtnBomb");
    run.seconds(2);
    // The listener has been active since before the broken bomb was placed, so exactly three means
    // that all of them came from the scene's own bomb.
    EXPECT_EQ(run.of("BOMB_EXPLODED").size(), 3u);
}
