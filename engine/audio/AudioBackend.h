#pragma once
// Where sound goes: a device (SDL2_mixer) or nowhere (headless). Voices are started clips.
#include "engine/audio/AudioClip.h"

namespace engine {

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts `clip` as if at real time `at` (seconds, the world's clock). Answers a voice id
    // above 0, or 0 when it cannot play.
    virtual int start(const AudioClipRef& clip, const VoiceSettings& settings, double at) = 0;
    virtual void stop(int voice) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual bool isPlaying(int voice, double now) = 0;
    virtual void stopAll() = 0;
};

}  // namespace engine
