/*
 * Gives an object one main voice for its clip and a list of one-shot voices, all played by the
 * world's audio backend. An immediate start and a delayed one both end in `begin`, the delayed one
 * after the audio system finds it due. Voice ids belong to the backend that gave them, so the
 * backend's generation is stored beside them and compared before they are used. Stopping ends the
 * wait, the main voice and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"

namespace engine {

FD_COMPONENT(AudioSource);

namespace {
AudioSystem& audio() { return World::current().system<AudioSystem>(); }
}  // namespace

void AudioSource::visit(Fields& f) {
    f("clip", clip);
    f("loop", loop);
    f("volume", volume);
    f("pitch", pitch);
    f("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() { stop(); }

void AudioSource::OnDestroy() { stop(); }

void AudioSource::play() {
    stop();
    if (!clip) {
        Log::warning("[Audio] " + (gameObject() ? gameObject()->name : std::string("?")) + ": play without a clip");
        return;
    }
    begin(audio().now());
}

void AudioSource::begin(double at) {
    AudioSystem& a = audio();
    // The pitch in use is kept because later changes to `pitch` do not reach the running voice,
    // and `time` must reckon with the old one. Zero or less plays at 1.
    startedPitch_ = pitch > 0 ? pitch : 1.0f;
    voice_ = a.backend().start(clip, VoiceSettings{std::clamp(volume, 0.0f, 1.0f), startedPitch_, loop}, at);
    generation_ = a.generation();
    startedAt_ = at;
}

void AudioSource::playDelayed(float seconds) {
    if (seconds <= 0) return play();
    // This has to come before `waiting_` is set, as it clears that flag.
    stop();
    if (!clip) {
        Log::warning("[Audio] " + (gameObject() ? gameObject()->name : std::string("?")) + ": play without a clip");
        return;
    }
    waiting_ = true;
    startsAt_ = audio().now() + seconds;
    audio().schedule(*this);
}

void AudioSource::startScheduled() {
    // Two delayed plays in a row list this source twice. The first start clears the flag, so the
    // second does nothing.
    if (!waiting_) return;
    waiting_ = false;
    begin(startsAt_);  // as if started on time, even when the frame came late
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioSystem& a = audio();
    // One-shot ids of an older backend could match unrelated voices of the new one, so they are
    // dropped before the new generation is noted.
    if (generation_ != a.generation()) {
        oneShots_.clear();
        generation_ = a.generation();
    }
    // Drops ended one-shots at each call, or the list would grow until the next stop.
    std::erase_if(oneShots_, [&](int v) { return !a.backend().isPlaying(v, a.now()); });
    float v = std::clamp(volume * volumeScale, 0.0f, 1.0f);
    if (int id = a.backend().start(oneShot, VoiceSettings{v, pitch > 0 ? pitch : 1.0f, false}, a.now())) oneShots_.push_back(id);
}

void AudioSource::stop() {
    waiting_ = false;
    // Runs on destruction too, when the world or its audio system may already be gone, so neither
    // is taken for granted.
    AudioSystem* a = World::exists() ? World::current().findSystem<AudioSystem>() : nullptr;
    if (a && generation_ == a->generation()) {
        if (voice_) a->backend().stop(voice_);
        for (int v : oneShots_) a->backend().stop(v);
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::setVolume(float v) {
    volume = v;
    // The field keeps the value as given and the backend gets it clamped. One-shots already
    // playing keep their volume.
    if (voice_ && generation_ == audio().generation()) audio().backend().setVolume(voice_, std::clamp(v, 0.0f, 1.0f));
}

bool AudioSource::voiceAlive(int voice) const {
    AudioSystem& a = audio();
    return voice && generation_ == a.generation() && a.backend().isPlaying(voice, a.now());
}

bool AudioSource::isPlaying() const { return waiting_ || voiceAlive(voice_); }

float AudioSource::time() const {
    if (waiting_ || !clip || !voiceAlive(voice_)) return 0;
    // Three seconds after a start at pitch 2 the clip is 6 seconds in; looping a 4-second clip,
    // that is 2.
    double t = (audio().now() - startedAt_) * startedPitch_;
    double len = clip->length();
    if (loop && len > 0) t = std::fmod(t, len);
    return static_cast<float>(std::clamp(t, 0.0, len));
}

Vec3 AudioSource::position() const { return gameObject() ? transform().position() : Vec3(0); }

}  // namespace engine
