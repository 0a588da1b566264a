#pragma once
// No device: a voice "plays" for its clip's length (divided by its pitch) on the world's real
// clock, which headless runs advance by the fixed frame time, so "is playing" ends on time and
// runs repeat exactly. Looping voices play until stopped.
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    int start(const AudioClipRef& clip, const VoiceSettings& settings, double at) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice, double now) override;
    void stopAll() override { voices_.clear(); }

    int voiceCount() const { return static_cast<int>(voices_.size()); }

    int startedCount() const { return started_; }

private:
    struct Voice {
        int id;
        double start;
        double length;
        bool loop;
        float volume;
    };
    // The voices playing: a handful, so a list searched in place, kept with its capacity.
    std::vector<Voice> voices_;
    Voice* find(int voice);
    void forget(Voice* v);
    int nextId_ = 1;
    int started_ = 0;
};

}  // namespace engine
