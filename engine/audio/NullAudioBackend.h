#pragma once
// No device: a voice "plays" for its clip's length (divided by its pitch) on the world's real
// clock, which headless runs advance by the fixed frame time, so "is playing" ends on time and
// runs repeat exactly. Looping voices play until stopped.
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    int start(const AudioClipRef& clip, const VoiceSettings& settings, double at) override;
    void stop(int voice) override { voices_.erase(voice); }
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice, double now) override;
    void stopAll() override { voices_.clear(); }

    int voiceCount() const { return static_cast<int>(voices_.size()); }
    int startedCount() const { return started_; }

private:
    struct Voice {
        double start;
        double length;
        bool loop;
        float volume;
    };
    std::unordered_map<int, Voice> voices_;
    int nextId_ = 1;
    int started_ = 0;
};

}  // namespace engine
