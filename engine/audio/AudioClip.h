#pragma once
// A sound: 16-bit samples, interleaved by channel, at its own sample rate. Decoded once from a
// WAV (PCM 8/16/24/32-bit or 32-bit float) or OGG Vorbis file and shared by every source.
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

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }

    // Decodes a whole file held in memory; answers none and says why in `error`.
    static std::shared_ptr<AudioClip> decode(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    static std::shared_ptr<AudioClip> decodeWav(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    static std::shared_ptr<AudioClip> decodeOgg(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error);
    // 16-bit PCM WAV bytes of a clip (for generated sounds and tests).
    static std::vector<uint8_t> encodeWav(const AudioClip& clip);
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
