#pragma once
// A sound: 16-bit samples, interleaved by channel, at its own sample rate. Decoded once from a
// WAV (PCM 8/16/24/32-bit or 32-bit float) or OGG Vorbis file and shared by every source. An OGG
// clip may wait to be decoded until its samples are first needed (decodeOggLater): readers of
// `samples` go through decoded(); frames() and length() decode it too.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;
    int channels = 1;
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // frames() * channels

    size_t frames() const {
        const AudioClip& c = decoded();
        return c.channels > 0 ? c.samples.size() / static_cast<size_t>(c.channels) : 0;
    }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }
    // This clip with its samples in place: a clip still waiting is decoded now (a file that fails
    // then is logged and stays silent).
    const AudioClip& decoded() const {
        if (!encoded_.empty()) const_cast<AudioClip*>(this)->decodeNow();
        return *this;
    }
    bool waiting() const { return !encoded_.empty(); }

    // Decodes a whole file held in memory; answers none and says why in `error`.
    static std::shared_ptr<AudioClip> decode(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    static std::shared_ptr<AudioClip> decodeWav(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    static std::shared_ptr<AudioClip> decodeOgg(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    // An OGG Vorbis clip whose headers are checked and read now (channels, rate) and whose samples
    // are decoded at their first use; none and why in `error` when the headers are unreadable.
    static std::shared_ptr<AudioClip> decodeOggLater(const std::string& name, std::vector<uint8_t> bytes, std::string& error);
    // 16-bit PCM WAV bytes of a clip (for generated sounds and tests).
    static std::vector<uint8_t> encodeWav(const AudioClip& clip);

private:
    void decodeNow();
    std::vector<uint8_t> encoded_;  // the OGG file of a clip still waiting to be decoded
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
