/*
 * Keeps a record of voices without making any sound: a start notes the time and the length, and
 * `isPlaying` compares them with the caller's clock. An ended voice stays listed until it is asked
 * about or stopped.
 */
#include "engine/audio/NullAudioBackend.h"

namespace engine {

int NullAudioBackend::start(const AudioClipRef& clip, const VoiceSettings& settings, double at) {
    if (!clip) return 0;
    float pitch = settings.pitch > 0 ? settings.pitch : 1.0f;
    int id = nextId_++;
    // A 3-second clip at pitch 1.5 lasts 2 seconds.
    voices_.push_back(Voice{id, at, static_cast<double>(clip->length()) / pitch, settings.loop, settings.volume});
    ++started_;
    return id;
}

NullAudioBackend::Voice* NullAudioBackend::find(int voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

// Fills the gap with the last voice, so the order changes and pointers from `find` must not be
// used afterwards.
void NullAudioBackend::forget(Voice* v) {
    *v = voices_.back();
    voices_.pop_back();
}

void NullAudioBackend::stop(int voice) {
    if (Voice* v = find(voice)) forget(v);
}

void NullAudioBackend::setVolume(int voice, float volume) {
    if (Voice* v = find(voice)) v->volume = volume;
}

bool NullAudioBackend::isPlaying(int voice, double now) {
    Voice* v = find(voice);
    if (!v) return false;
    if (v->loop || now < v->start + v->length - 1e-6) return true;
    forget(v);  // ended: forget it
    return false;
}

}  // namespace engine
