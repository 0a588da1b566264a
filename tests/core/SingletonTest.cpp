/*
 * Checks two shared-object patterns with tiny local types: a component that registers one instance
 * for its class, and a settings object read from a content file or filled with defaults. The
 * component tests build objects in a world and look at who is registered after creation, with only
 * inactive instances present and after a scene unload. The settings tests call Unload before a
 * read, because a loaded object is otherwise shared by later calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/TempDataDir.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "game/foundation/SingletonComponent.h"
#include "game/foundation/SingletonSettingsAsset.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

namespace {

class SampleManager : public game::SingletonComponent<SampleManager> {
public:
    // Counts runs of Awake, so a test can tell that an early lookup did not make the creation step
    // run twice.
    int awakeCount = 0;
    void Awake() override {
        SingletonComponent::Awake();
        ++awakeCount;
    }
};

class AnotherManager : public game::SingletonComponent<AnotherManager> {};

// Keeps what the lookup returned in the middle of its own Awake, so the test can compare it once
// the scene is up.
struct Probe : engine::Component {
    SampleManager* seen = nullptr;
    void Awake() override { seen = SampleManager::Instance(); }
};

struct SampleSettings : game::SingletonSettingsAsset<SampleSettings> {
    // Differs from the 7 in the test's asset file, so a value read from the file cannot be
    // mistaken for the default.
    int retries = 3;
    void visit(engine::Fields& f) { f("retries", retries); }
};

}  // namespace

TEST(SingletonComponent, FirstInstanceRegistersAndANewcomerWarnsAndStaysUnregistered) {
    TestWorld w;
    LogCapture log;
    auto* first = w.make("First")->addComponent<SampleManager>();
    EXPECT_TRUE(SampleManager::Exists());
    EXPECT_EQ(SampleManager::Instance(), first);

    auto* second = w.make("Second")->addComponent<SampleManager>();
    EXPECT_TRUE(log.has("[SingletonComponent] Instance already set for type SampleManager"));
    EXPECT_EQ(SampleManager::Instance(), first);
    EXPECT_NE(second->gameObject(), nullptr);  // not destroyed
    w.frames(1);
    EXPECT_FALSE(second->destroyPending());
}

TEST(SingletonComponent, ManagersReachEachOtherDuringCreationInAnyOrder) {
    engine::World world;
    LogCapture log;
    // The probe's creation step runs first and asks for the manager, whose own step has not run.
    auto scene = std::make_unique<engine::Scene>("Main");
    auto probeObject = std::make_unique<engine::GameObject>("Probe");
    // The objects are put together outside any world, so no creation step runs until the scene is
    // added. The raw pointers stay usable after the moves below because only ownership changes
    // hands.
    auto* probe = static_cast<Probe*>(
        probeObject->addComponent(std::make_unique<Probe>(), engine::Component::detectCallbacks<Probe>()));
    auto managerObject = std::make_unique<engine::GameObject>("Manager");
    auto* manager = static_cast<SampleManager*>(managerObject->addComponent(
        std::make_unique<SampleManager>(), engine::Component::detectCallbacks<SampleManager>()));
    scene->adopt(std::move(probeObject));
    scene->adopt(std::move(managerObject));
    world.scenes.addScene(std::move(scene), true);

    EXPECT_EQ(probe->seen, manager);
    EXPECT_EQ(manager->awakeCount, 1);
    EXPECT_TRUE(SampleManager::Exists());
    EXPECT_FALSE(log.contains("[SingletonComponent]"));
}

TEST(SingletonComponent, WithoutAnyInstanceItWarnsAndAnswersNone) {
    TestWorld w;
    LogCapture log;
    engine::GameObject* g = w.make("Inactive");
    // Switching the object off before the component is added keeps the manager's creation step
    // from registering it.
    g->setActive(false);
    g->addComponent<SampleManager>();  // inactive objects are not searched
    EXPECT_EQ(SampleManager::Instance(), nullptr);
    EXPECT_FALSE(SampleManager::Exists());
    EXPECT_TRUE(log.has("[SingletonComponent] Returning null instance for component of type SampleManager."));
    EXPECT_EQ(SampleManager::InstanceIfExists(), nullptr);
    // Only the Instance call above warns; Exists and InstanceIfExists answer without adding a
    // line.
    EXPECT_EQ(log.count("[SingletonComponent] Returning null instance for component of type SampleManager."), 1);
}

TEST(SingletonComponent, AKeptManagerSurvivesASceneLoadUnlessItsSwitchIsOff) {
    TestWorld w;
    auto* kept = w.make("Kept")->addComponent<SampleManager>();
    engine::GameObject* localObject = w.make("Local");
    // The object is inactive while the switch is set, so the manager's creation step, which runs
    // on activation, already sees false.
    localObject->setActive(false);
    auto* local = localObject->addComponent<AnotherManager>();
    local->dontDestroyOnLoad = false;
    localObject->setActive(true);
    // A weak reference taken while the manager lives can be asked after the unload, when the raw
    // pointer may no longer be used.
    engine::Ref<AnotherManager> localRef(local);

    w.world.scenes.unloadScene(*w.world.scenes.find("Test"));
    w.world.scenes.createScene("Next");
    EXPECT_EQ(SampleManager::Instance(), kept);
    EXPECT_FALSE(localRef);
    EXPECT_FALSE(AnotherManager::Exists());
}

TEST(SingletonSettingsAsset, MissingAssetLogsItsCreationAndUsesDefaults) {
    LogCapture log;
    SampleSettings::Unload();
    EXPECT_EQ(SampleSettings::Instance().retries, 3);
    EXPECT_TRUE(log.has("Creating Resources/SampleSettings.asset"));
    EXPECT_EQ(&SampleSettings::Instance(), &SampleSettings::Instance());  // loaded once, shared
    // Instance was called three times since the Unload, yet the line appears once.
    EXPECT_EQ(log.count("Creating Resources/SampleSettings.asset"), 1);
}

TEST(SingletonSettingsAsset, AnAssetFileSetsTheFieldsAndABrokenOneFallsBackToDefaults) {
    // The content folder is a process-wide setting, so the old one is kept here and put back at
    // the end.
    const std::string savedContent = engine::App::contentDir();
    TempDataDir dir;
    std::filesystem::create_directories(dir.file("settings"));
    engine::App::setContentDir(dir.path);

    // The temporary stream closes at the end of the statement, so the file is complete before
    // Instance reads it.
    std::ofstream(dir.file("settings/SampleSettings.json")) << R"({"retries": 7})";
    SampleSettings::Unload();
    EXPECT_EQ(SampleSettings::Instance().retries, 7);

    LogCapture log;
    std::ofstream(dir.file("settings/SampleSettings.json")) << R"({"retries": "many"})";
    SampleSettings::Unload();
    // Text in a number field gives the default 3; neither the text nor the 7 loaded before it is
    // left behind.
    EXPECT_EQ(SampleSettings::Instance().retries, 3);
    EXPECT_TRUE(log.contains("[SampleSettings] Cannot read the settings asset, using default values"));

    // Dropping the object made from the temporary folder lets a later test load anew from the
    // restored one.
    SampleSettings::Unload();
    engine::App::setContentDir(savedContent);
}
