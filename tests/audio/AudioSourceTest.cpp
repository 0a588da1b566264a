/*
 * Drives audio sources frame by frame in a small test world and checks when they count as playing,
 * how far playback has got and how many voices the backend holds. Most sources get a silent clip
 * of known length, and the null backend keeps the time, so no sound hardware is involved. Frames
 * are a sixtieth of a second, which turns clip lengths into exact frame counts: 0.5 s is 30
 * frames. The later tests swap the backend or ask for a real device, with SDL's driver chosen
 * through an environment variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/ContentLoader.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using engine::AudioClip;
using engine::AudioSource;

namespace {

// A clip of exactly `seconds`, without touching files.
engine::AudioClipRef clipOf(float seconds) {
    // At 1000 samples a second the sample count is the length in milliseconds, so 0.5 s gives 500
    // zero samples. The cast drops any fraction of a sample.
    auto c = std::make_shared<AudioClip>();
    c->name = "beep";
    c->sampleRate = 1000;
    c->samples.assign(static_cast<size_t>(seconds * 1000), 0);
    return c;
}

AudioSource* makeSource(TestWorld& w, float seconds, const char* name = "Speaker") {
    auto* s = w.make(name)->addComponent<AudioSource>();
    s->clip = clipOf(seconds);
    return s;
}

// Looks the backend up in the current world on each call, so a test world has to be alive. The
// reference cast throws std::bad_cast if a test has switched to another kind of backend.
engine::NullAudioBackend& nullBackend() {
    return dynamic_cast<engine::NullAudioBackend&>(engine::World::current().system<engine::AudioSystem>().backend());
}

}  // namespace

TEST(AudioSource, AClipPlaysForItsLength) {
    TestWorld w;
    AudioSource* s = makeSource(w, 0.5f);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    w.frames(15);
    EXPECT_NEAR(s->time(), 0.25f, 1e-3);
    // 15 + 14 = 29 frames, one short of the 30 that 0.5 s takes; the next frame ends the clip and
    // sets its time back to 0.
    w.frames(14);
    EXPECT_TRUE(s->isPlaying());
    w.frames(1);
    EXPECT_FALSE(s->isPlaying()) << "ended on time";
    EXPECT_EQ(s->time(), 0);
}

TEST(AudioSource, LoopsPlayUntilStopped) {
    TestWorld w;
    AudioSource* s = makeSource(w, 0.5f);
    s->loop = true;
    s->play();
    w.frames(75);  // 1.25 s
    EXPECT_TRUE(s->isPlaying());
    // 1.25 s is two full passes of 0.5 s plus 0.25 s, so time() is the position within the current
    // pass, not the total played.
    EXPECT_NEAR(s->time(), 0.25f, 1e-3);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, DelayedPlayCountsAsPlayingWhileItWaits) {
    TestWorld w;
    AudioSource* s = makeSource(w, 0.2f);
    s->playDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    w.frames(20);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    EXPECT_EQ(nullBackend().startedCount(), 0) << "not started before its time";
    w.frames(20);  // 0.667 s: started at 0.5
    EXPECT_EQ(nullBackend().startedCount(), 1);
    EXPECT_TRUE(s->isPlaying());
    // 40 frames are 0.667 s, less the 0.5 s delay: the clip's own time excludes the wait.
    EXPECT_NEAR(s->time(), 0.1667f, 2e-3);
    w.frames(3);  // 0.717 s: past 0.5 + 0.2
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSource, StoppedBeforeItsDelayNeverPlays) {
    TestWorld w;
    AudioSource* s = makeSource(w, 0.2f);
    s->playDelayed(0.3f);
    w.frames(5);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    // Runs far past the 0.3 s delay, so a start that was still pending would show up in the count.
    w.frames(60);
    EXPECT_EQ(nullBackend().startedCount(), 0);
}

TEST(AudioSource, SourcesOverlapAndRestart) {
    TestWorld w;
    AudioSource* a = makeSource(w, 0.5f, "A");
    AudioSource* b = makeSource(w, 0.5f, "B");
    a->play();
    w.frames(15);
    b->play();
    w.frames(15);
    // Source A has had its 30 frames and B just 15, which shows that each source keeps its own
    // time.
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    a->play();
    w.frames(10);
    a->play();  // from the start again
    EXPECT_NEAR(a->time(), 0, 1e-6);
    // B is at frame 25 of 30 and still sounding, so the two voices are B's and A's new one; a
    // leftover from A's earlier play would make three.
    EXPECT_EQ(nullBackend().voiceCount(), 2) << "a restart replaces the source's voice";
}

TEST(AudioSource, PitchShortensAndDisableOrDestroyStops) {
    TestWorld w;
    AudioSource* fast = makeSource(w, 1.0f, "Fast");
    fast->pitch = 2;
    fast->play();
    // At pitch 2 the 1 s clip lasts 0.5 s, or 30 frames; the extra frame is margin.
    w.frames(31);
    EXPECT_FALSE(fast->isPlaying());

    AudioSource* off = makeSource(w, 5, "Off");
    AudioSource* gone = makeSource(w, 5, "Gone");
    off->play();
    gone->play();
    off->setEnabled(false);
    EXPECT_FALSE(off->isPlaying());
    engine::destroy(gone->gameObject());
    // Disabling stops the voice at once, while the destroyed object is checked after a frame has
    // run. Both clips last 5 s, so neither can have ended by itself.
    w.frames(1);
    EXPECT_EQ(nullBackend().voiceCount(), 0);
}

TEST(AudioSource, OneShotsPlayOverTheClipAndStopWithIt) {
    TestWorld w;
    AudioSource* s = makeSource(w, 1);
    s->playOneShot(clipOf(0.3f), 0.5f);
    EXPECT_FALSE(s->isPlaying()) << "one-shots do not count as the source playing";
    EXPECT_EQ(nullBackend().voiceCount(), 1);
    s->play();
    EXPECT_EQ(nullBackend().voiceCount(), 1) << "play() restarted the source, ending its one-shots";
    s->playOneShot(clipOf(0.3f));
    s->playOneShot(clipOf(0.3f));
    // The clip's voice plus two one-shots. No frames run in this test, so voices end through
    // play() and stop(), not by running out.
    EXPECT_EQ(nullBackend().voiceCount(), 3);
    s->stop();
    EXPECT_EQ(nullBackend().voiceCount(), 0);
}

TEST(AudioSource, PlayOnAwakeFromContentAndItsPosition) {
    TestWorld w;
    engine::Json doc = engine::Json::parse(R"({"objects": [{"name": "Jukebox", "position": [1, 2, 3],
        "components": [{"type": "AudioSource", "clip": "bkg-music", "loop": true, "volume": 0.4}]}]})");
    auto objects = engine::ContentLoader::buildObjects(doc, "test.json");
    auto* g = w.world.instantiate(*objects[0]);
    auto* s = g->getComponent<AudioSource>();
    ASSERT_TRUE(s);
    // The content never mentions starting, yet the source is playing straight after instantiation.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_EQ(s->position(), engine::Vec3(1, 2, 3));
}

TEST(AudioSource, PlayWithoutAClipWarns) {
    TestWorld w;
    LogCapture logs;
    auto* s = w.make("Mute")->addComponent<AudioSource>();
    s->play();
    s->playDelayed(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(logs.count("[Audio] Mute: play without a clip"), 2);
}

TEST(AudioSystem, SwitchingBackendsEndsOldVoices) {
    TestWorld w;
    AudioSource* s = makeSource(w, 5);
    s->play();
    auto& audio = w.world.system<engine::AudioSystem>();
    audio.useBackend(std::make_unique<engine::NullAudioBackend>());
    // The 5 s clip has not run out; the source stops counting as playing because its voice went
    // with the old backend.
    EXPECT_FALSE(s->isPlaying());
    s->stop();  // harmless on the new backend
    s->play();
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSystem, NoDeviceMeansSilenceAndAWarning) {
    TestWorld w;
    LogCapture logs;
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    auto& audio = w.world.system<engine::AudioSystem>();
    EXPECT_FALSE(audio.useDevice());
    // The variable belongs to the whole process, so it is cleared before the checks to keep it
    // from reaching later tests.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_TRUE(logs.contains("[Audio] No sound device ("));
    AudioSource* s = makeSource(w, 0.2f);
    s->play();
    EXPECT_TRUE(s->isPlaying()) << "the null backend still keeps time";
}

TEST(AudioSystem, DummyDevicePlaysAndStops) {
    TestWorld w;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto& audio = w.world.system<engine::AudioSystem>();
    bool opened = audio.useDevice();
    unsetenv("SDL_AUDIODRIVER");
    // Skipping returns from the test at once, which is why the variable is cleared first.
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(audio.hasDevice());
    EXPECT_STREQ(audio.backend().name(), "sdl");
    AudioSource* s = makeSource(w, 2);
    s->clip = engine::AudioClipLibrary::load("coins-awarded");
    ASSERT_TRUE(s->clip);
    // Looping keeps the clip's real length from mattering to the playing check.
    s->loop = true;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    s->setVolume(0.5f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}
