/*
 * Turns the bytes of a sound file into a clip of 16-bit interleaved samples, and a clip back into
 * WAV bytes. The first four bytes pick the reader, so a file's extension plays no part. The WAV
 * reader walks the chunks, then checks the format it found, and only then converts, since the
 * conversion relies on those checks. A failure gives a null clip with the reason in error.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

// WAV numbers have their lowest byte first; building them bytewise works at any alignment and host
// byte order. The top byte is made unsigned first because 0x80 << 24 does not fit an int.
uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::decode(const std::string& name, const std::vector<uint8_t>& bytes,
                                             std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return decodeWav(name, bytes, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return decodeOgg(name, bytes, error);
    error = "neither a WAV nor an OGG file";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::decodeWav(const std::string& name, const std::vector<uint8_t>& bytes,
                                                std::string& error) {
    const uint8_t* d = bytes.data();
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    // format stays 0 until a fmt chunk is read and the loop ends at the data chunk, so a file with
    // data before fmt is refused as having no format chunk.
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    // Chunks: every length is checked against what is left, so a damaged file cannot read past its end.
    for (size_t pos = 12; pos + 8 <= n;) {
        uint32_t size = u32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        size_t left = n - pos - 8;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || size > left) break;
            format = u16(body);
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
            // The sub-format's code is the two bytes at offset 24, hence a chunk of at least 26
            // bytes.
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // extensible: the sub-format
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = body;
            dataSize = std::min<size_t>(size, left);  // a short last chunk: keep what is there
            break;
        }
        if (size > left) break;
        // Chunks are padded to an even length: one of 5 bytes moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!format) {
        error = "no format chunk";
        return nullptr;
    }
    if (!data) {
        error = "no data chunk";
        return nullptr;
    }
    bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
        return nullptr;
    }
    if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000) {
        error = "unsupported channel count or sample rate";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = channels;
    clip->sampleRate = static_cast<int>(rate);
    size_t width = static_cast<size_t>(bits / 8);
    size_t count = dataSize / width;
    // Keeps whole frames only, so the channels stay in step: 7 stereo samples become 6.
    count -= count % static_cast<size_t>(channels);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * width;
        int32_t v = 0;
        if (flt) {
            float f;
            std::memcpy(&f, s, 4);
            f = std::isnan(f) ? 0 : (f > 1 ? 1 : (f < -1 ? -1 : f));  // a NaN sample is silence
            v = static_cast<int32_t>(f * 32767.0f);
        } else if (bits == 8) {
            // Eight-bit samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
            // 32512.
            v = (static_cast<int32_t>(s[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<int16_t>(u16(s));
        } else if (bits == 24) {
            // The three bytes fill the top of a 32-bit word, so their sign bit becomes the word's;
            // shifting down by 16 keeps the sign and drops the lowest byte. Bytes 00 00 80 give
            // -32768.
            v = static_cast<int32_t>((s[0] << 8) | (s[1] << 16) | (static_cast<uint32_t>(s[2]) << 24)) >> 16;
        } else {
            v = static_cast<int32_t>(u32(s)) >> 16;
        }
        clip->samples[i] = static_cast<int16_t>(v);
    }
    return clip;
}

std::vector<uint8_t> AudioClip::encodeWav(const AudioClip& whole) {
    // A clip still waiting has no samples yet, so reading whole directly would write an empty
    // sound.
    const AudioClip& clip = whole.decoded();
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<uint8_t>(c));
    // The RIFF size leaves out its own tag and length field: 44 header bytes less 8.
    put32(out, 36 + dataBytes);
    for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<uint8_t>(c));
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<uint16_t>(clip.channels));
    put32(out, static_cast<uint32_t>(clip.sampleRate));
    put32(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    put16(out, static_cast<uint16_t>(clip.channels * 2));
    put16(out, 16);
    for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<uint8_t>(c));
    put32(out, dataBytes);
    for (int16_t s : clip.samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace engine
