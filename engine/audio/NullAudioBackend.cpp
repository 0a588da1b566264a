#include "engine/audio/NullAudioBackend.h"

namespace engine {

int NullAudioBackend::start(const AudioClipRef& clip, const VoiceSettings& settings, double at) {
    if (!clip) return 0;
    float pitch = settings.pitch > 0 ? settings.pitch : 1.0f;
    int id = nextId_++;
    voices_[id] = Voice{at, static_cast<double>(clip->length()) / pitch, settings.loop, settings.volume};
    ++started_;
    return id;
}

void NullAudioBackend::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool NullAudioBackend::isPlaying(int voice, double now) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.loop || now < it->second.start + it->second.length - 1e-6) return true;
    voices_.erase(it);  // ended: forget it
    return false;
}

}  // namespace engine
