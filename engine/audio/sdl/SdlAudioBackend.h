#pragma once
// Sound on the device through SDL2_mixer. Clips are converted once to the device's format.
// SDL2_mixer has no pitch control: pitch is ignored here.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default device; answers none and says why in `error` when it cannot.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int start(const AudioClipRef& clip, const VoiceSettings& settings, double at) override;
    void stop(int voice) override;
    void setVolume(int voice, float volume) override;
    bool isPlaying(int voice, double now) override;
    void stopAll() override;

private:
    SdlAudioBackend() = default;
    struct Converted {
        AudioClipRef clip;  // kept alive while its chunk may play
        std::vector<uint8_t> buffer;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* chunkFor(const AudioClipRef& clip);
    int channelOf(int voice) const;

    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;
    int mixChannels_ = 0;
    std::unordered_map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
    // The voice now on each mixer channel (0: none); a voice is found by its channel, a few dozen
    // at most, so starting and stopping sounds allocates nothing.
    std::vector<int> channelVoice_;
    int nextId_ = 1;
};

}  // namespace engine
