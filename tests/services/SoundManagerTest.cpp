/*
 * Runs the sound manager inside a small test world and checks what it plays, stops, saves and
 * reuses. The fixture writes an optional save record, adds the save manager, then fills the sound
 * table while the manager's object is inactive, and switches that object on last. Tests then
 * advance frames and look at the manager's child objects and at its two lists, one for looping
 * sources and one for one-shots. The haptics state is static, so the test that touches it resets
 * it before and after.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/TempDataDir.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/Haptics.h"
#include "game/persistence/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SoundManagerHelper.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using game::SoundManager;
using game::SoundType;

namespace {

// A sound table with one music loop that plays at start and two effects.
struct Sounds {
    // Declared before the world, so the folder is set up first and is still there when the world
    // is torn down.
    TempDataDir data;
    TestWorld t;
    SoundManager* manager = nullptr;

    explicit Sounds(const std::string& savedRecord = "") {
        // An empty argument writes no file, which stands for a first start. The temporary stream
        // is closed at the end of the statement, so the record is on disk before the save manager
        // is added.
        if (!savedRecord.empty()) std::ofstream(data.file("save.json")) << savedRecord;
        t.make("SaveManager")->addComponent<game::SaveManager>();
        engine::GameObject* g = t.make("SoundManager");
        // The object sleeps while its component is added and its table filled; otherwise the
        // manager could wake with no sound entries.
        g->setActive(false);
        manager = g->addComponent<SoundManager>();
        manager->soundInfos = {info("bkg-music", SoundType::Music, true), info("pickup_item", SoundType::SoundEffect, false),
                               info("coin", SoundType::SoundEffect, false)};
        g->setActive(true);
    }
    static game::SoundInfo info(const std::string& id, SoundType type, bool atStart) {
        game::SoundInfo s;
        s.id = id;
        s.audioClip = engine::AudioClipLibrary::load(id);
        s.type = type;
        s.playAndLoopOnStart = atStart;
        s.clipVolume = 0.5f;
        return s;
    }
    // Counts by child name and skips objects already marked for destruction, so a stopped sound
    // need not be gone from the hierarchy yet.
    int sources(const std::string& id) const {
        int n = 0;
        for (int i = 0; i < manager->gameObject()->childCount(); ++i) {
            engine::GameObject* c = manager->gameObject()->child(i);
            if (c->name == "sound_" + id && !c->destroyPending()) ++n;
        }
        return n;
    }
};

}  // namespace

TEST(SoundManager, NoRecordTurnsEverySwitchOnAndMusicStartsAtTheFirstFrame) {
    Sounds s;
    EXPECT_TRUE(s.manager->IsMusicOn());
    EXPECT_TRUE(s.manager->IsSoundEffectsOn());
    EXPECT_TRUE(s.manager->IsVibrationOn());
    // The start loop is begun by the first frame, not by activation.
    EXPECT_EQ(s.sources("bkg-music"), 0);
    s.t.frames(1);
    ASSERT_EQ(s.manager->loopingAudioSources.size(), 1u);
    engine::AudioSource* music = s.manager->loopingAudioSources[0].audioSource.get();
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(music->isPlaying());
}

TEST(SoundManager, ARecordWithoutAKeyReadsItAsOff) {
    Sounds s(R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");
    EXPECT_FALSE(s.manager->IsMusicOn());
    EXPECT_TRUE(s.manager->IsSoundEffectsOn());
    // With no record at all this switch reads as on; a record that lacks the key reads as off.
    EXPECT_FALSE(s.manager->IsVibrationOn());
    engine::Json rec = s.manager->Save();
    EXPECT_EQ(rec.dump(), R"({"is_music_on":false,"is_sound_effects_on":true,"is_vibration_on":false})");
}

TEST(SoundManager, MusicOffDropsRequestsAndSwitchingOnRestartsOnlyStartEntries) {
    Sounds s(R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true,"is_vibration_on":true}})");
    s.t.frames(1);
    // The request is dropped, not queued: the single source after switching on comes from the
    // entry's playAndLoopOnStart flag.
    s.manager->Play("bkg-music", true, 0);
    EXPECT_EQ(s.sources("bkg-music"), 0);
    s.manager->SetSoundTypeOnOff(SoundType::Music, true);
    EXPECT_EQ(s.sources("bkg-music"), 1);
    s.manager->SetSoundTypeOnOff(SoundType::Music, true);  // same value: no second loop
    EXPECT_EQ(s.sources("bkg-music"), 1);
    s.manager->SetSoundTypeOnOff(SoundType::Music, false);
    s.t.frames(1);
    EXPECT_EQ(s.sources("bkg-music"), 0);
    EXPECT_TRUE(s.manager->loopingAudioSources.empty());
}

TEST(SoundManager, PlaysOverlapStopByIdEndsAllAndOneShotsAreCleanedWhenDone) {
    Sounds s;
    s.t.frames(1);
    s.manager->Play("pickup_item");
    s.manager->Play("pickup_item");
    EXPECT_EQ(s.sources("pickup_item"), 2);
    s.manager->Stop("pickup_item");
    s.t.frames(1);
    EXPECT_EQ(s.sources("pickup_item"), 0);

    s.manager->Play("coin", false, 1.0f);  // waits a second before it starts
    float length = s.manager->soundInfos[2].audioClip->length();
    // 30 frames are half a second, half of the one-second delay.
    s.t.frames(30);
    EXPECT_EQ(s.sources("coin"), 1);  // scheduled counts as playing
    // The rest of the delay plus the clip, with five frames to spare: a clip of 1 second would
    // give (0.5 + 1) * 60 + 5 = 95 frames.
    s.t.frames(static_cast<int>((0.5f + length) * 60) + 5);
    EXPECT_EQ(s.sources("coin"), 0);
    EXPECT_TRUE(s.manager->playingAudioSources.empty());

    s.manager->Stop(SoundType::Music);
    EXPECT_TRUE(s.manager->loopingAudioSources.empty());
}

TEST(SoundManager, UnknownIdLogsAndPlaysNothing) {
    Sounds s;
    LogCapture log;
    s.manager->Play("no-such-sound");
    EXPECT_TRUE(log.has("[SoundManager] There is no Sound Info with the given id: no-such-sound"));
    // No frame has run, so the start music has not added a child either.
    EXPECT_EQ(s.manager->gameObject()->childCount(), 0);
}

TEST(SoundManager, HelperPlaysItsOnlyRandomEntry) {
    Sounds s;
    auto* helper = s.t.make("Helper")->addComponent<game::SoundManagerHelper>();
    helper->randomList = {"coin"};
    // A one-entry list leaves the random pick a single outcome; the three plays overlap as three
    // sources.
    for (int i = 0; i < 3; ++i) helper->PlayRandom();
    EXPECT_EQ(s.sources("coin"), 3);
}

TEST(SoundManager, TheVibrationSwitchSeedsTheHapticsAndIsSavedWhenChanged) {
    engine::Haptics::reset();
    {
        // The inner scope ends this manager before the last reset, so the static haptics state is
        // left fresh.
        Sounds s(R"({"sound_manager":{"is_music_on":true,"is_sound_effects_on":true,"is_vibration_on":false}})");
        EXPECT_FALSE(engine::Haptics::isActive()) << "the saved switch is off before any settings popup opens";
        EXPECT_FALSE(engine::Haptics::play(engine::HapticType::Success));
        s.manager->SetVibrationOnOff(true);
        EXPECT_TRUE(engine::Haptics::isActive());
        auto saved = [&] {
            game::SaveManager::Instance()->Save();
            std::ifstream in(s.data.file("save.json"));
            return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        std::string text = saved();
        EXPECT_NE(text.find(R"("is_vibration_on":true)"), std::string::npos) << text;
        s.manager->SetVibrationOnOff(false);
        EXPECT_FALSE(engine::Haptics::isActive());
        text = saved();
        EXPECT_NE(text.find(R"("is_vibration_on":false)"), std::string::npos) << text;
    }
    engine::Haptics::reset();
}

// An ended sound's holder is taken again by the next play, which starts it afresh: its own name,
// clip, loop and volume, from the start; a holder destroyed while it waits is not taken.
TEST(SoundManager, TheNextPlayTakesAnEndedHolderAndStartsItAfresh) {
    Sounds s;
    s.t.frames(1);
    s.manager->Play("pickup_item");
    engine::AudioSource* first = s.manager->playingAudioSources.at(0).audioSource.get();
    s.t.frames(static_cast<int>(s.manager->soundInfos[1].audioClip->length() * 60) + 5);
    EXPECT_EQ(s.sources("pickup_item"), 0);
    EXPECT_TRUE(s.manager->playingAudioSources.empty());
    // The ended holder is put to sleep, not destroyed, which keeps this pointer valid for the
    // comparison below.
    EXPECT_FALSE(first->gameObject()->activeInHierarchy());

    // A volume other than the fixture's 0.5 shows that the reused holder takes the new entry's
    // value.
    s.manager->soundInfos[2].clipVolume = 0.25f;
    s.manager->Play("coin", true, 0);
    ASSERT_EQ(s.manager->loopingAudioSources.size(), 2u);  // the music and the coin
    engine::AudioSource* again = s.manager->loopingAudioSources[1].audioSource.get();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->gameObject()->name, "sound_coin");
    EXPECT_EQ(again->gameObject()->parent(), s.manager->gameObject());
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
    EXPECT_EQ(again->clip, s.manager->soundInfos[2].audioClip);
    EXPECT_TRUE(again->loop);
    EXPECT_FLOAT_EQ(again->volume, 0.25f);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_FLOAT_EQ(again->time(), 0.0f);
    EXPECT_EQ(s.sources("coin"), 1);

    s.manager->Stop("coin");
    EXPECT_EQ(s.sources("coin"), 0);
    // Destroyed while idle: the next play must notice the dead holder and end up with a working
    // source.
    engine::World::current().destroy(first->gameObject());
    s.t.frames(1);
    s.manager->Play("pickup_item");
    engine::AudioSource* fresh = s.manager->playingAudioSources.at(0).audioSource.get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isPlaying());
    EXPECT_EQ(s.sources("pickup_item"), 1);
}
