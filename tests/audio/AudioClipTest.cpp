#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/ContentLoader.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"

using engine::AudioClip;
using engine::AudioClipLibrary;

namespace {

// A WAV file of raw sample bytes in any format, built by hand.
std::vector<uint8_t> wavBytes(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                              uint32_t dataSizeField = 0xFFFFFFFF) {
    std::vector<uint8_t> out;
    auto p32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    auto p16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    p32(static_cast<uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    p32(16);
    p16(static_cast<uint16_t>(format));
    p16(static_cast<uint16_t>(channels));
    p32(static_cast<uint32_t>(rate));
    p32(static_cast<uint32_t>(rate * channels * bits / 8));
    p16(static_cast<uint16_t>(channels * bits / 8));
    p16(static_cast<uint16_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    p32(dataSizeField == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : dataSizeField);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> floatBytes(std::initializer_list<float> values) {
    std::vector<uint8_t> out;
    for (float f : values) {
        uint8_t b[4];
        std::memcpy(b, &f, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

}  // namespace

TEST(AudioClip, WavRoundTripKeepsSamplesAndLength) {
    AudioClip c;
    c.name = "stereo";
    c.channels = 2;
    c.sampleRate = 8000;
    for (int i = 0; i < 8000; ++i) {
        c.samples.push_back(static_cast<int16_t>(i));
        c.samples.push_back(static_cast<int16_t>(-i));
    }
    std::string error;
    auto back = AudioClip::decode("stereo", AudioClip::encodeWav(c), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels, 2);
    EXPECT_EQ(back->sampleRate, 8000);
    EXPECT_EQ(back->samples, c.samples);
    EXPECT_FLOAT_EQ(back->length(), 1.0f);
}

TEST(AudioClip, WavSampleFormats) {
    struct Case { const char* what; int format; int bits; std::vector<uint8_t> data; std::vector<int16_t> expected; };
    const Case cases[] = {
        {"8-bit", 1, 8, {0, 128, 255}, {-32768, 0, 32512}},
        {"16-bit", 1, 16, {0x00, 0x80, 0xFF, 0x7F}, {-32768, 32767}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F}, {-32768, 32767}},
        {"32-bit", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0x40}, {-32768, 16384}},
        {"float", 3, 32, floatBytes({-1.0f, 0.5f, 3.0f}), {-32767, 16383, 32767}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = AudioClip::decodeWav(c.what, wavBytes(c.format, 1, 8000, c.bits, c.data), error);
        ASSERT_TRUE(clip) << c.what << ": " << error;
        EXPECT_EQ(clip->samples, c.expected) << c.what;
    }
}

TEST(AudioClip, DamagedFilesAreRefusedOrCut) {
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* error; };
    std::vector<uint8_t> noData = wavBytes(1, 1, 8000, 16, {});
    noData.resize(36);  // the data chunk header cut off
    std::vector<uint8_t> tiny = {'R', 'I', 'F', 'F', 0, 0};
    const Case cases[] = {
        {"empty", {}, "neither a WAV nor an OGG file"},
        {"short", tiny, "not a RIFF WAVE file"},
        {"no data", noData, "no data chunk"},
        {"adpcm", wavBytes(2, 1, 8000, 4, {1, 2, 3}), "unsupported sample format 2 with 4 bits"},
        {"no channels", wavBytes(1, 0, 8000, 16, {1, 2}), "unsupported channel count or sample rate"},
        {"bad ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5}, "not a readable OGG Vorbis stream"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::decode(c.what, c.bytes, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    // A data chunk claiming more than the file holds keeps what is there.
    std::string error;
    auto cut = AudioClip::decode("cut", wavBytes(1, 1, 8000, 16, {1, 0, 2, 0, 3}, 1000000), error);
    ASSERT_TRUE(cut) << error;
    EXPECT_EQ(cut->samples, (std::vector<int16_t>{1, 2}));
}

TEST(AudioClipLibrary, LoadsShippedClipsByNameOnce) {
    TestWorld w;
    AudioClipLibrary::clearCache();
    auto pickup = AudioClipLibrary::load("pickup_item");
    ASSERT_TRUE(pickup);
    EXPECT_NEAR(pickup->length(), 0.15f, 0.01f);
    EXPECT_EQ(pickup, AudioClipLibrary::load("pickup_item")) << "decoded once and shared";
    auto music = AudioClipLibrary::load("bkg-music");
    ASSERT_TRUE(music) << "the music is an OGG file";
    EXPECT_NEAR(music->length(), 8.0f, 0.05f);
    auto tone = AudioClipLibrary::load("test_tone");
    ASSERT_TRUE(tone);
    EXPECT_NEAR(tone->length(), 0.5f, 0.02f);
    for (const char* id : {"success", "level_completed", "coins-awarded", "coin", "explosion", "button-click"})
        EXPECT_TRUE(AudioClipLibrary::load(id)) << id;
}

TEST(AudioClipLibrary, MissingAndUnsafeNames) {
    TestWorld w;
    LogCapture logs;
    AudioClipLibrary::clearCache();
    EXPECT_FALSE(AudioClipLibrary::load("no_such_sound"));
    EXPECT_FALSE(AudioClipLibrary::load("no_such_sound"));
    EXPECT_EQ(std::count_if(logs.lines.begin(), logs.lines.end(),
                            [](auto& l) { return l.second.find("No clip \"no_such_sound\"") != std::string::npos; }),
              1);
    for (const char* bad : {"../scenes/MainScene", "/etc/passwd", "a\\b", ""}) {
        EXPECT_FALSE(AudioClipLibrary::load(bad)) << bad;
        EXPECT_TRUE(logs.has(std::string("[Audio] Not a clip name: \"") + bad + "\"")) << bad;
    }
}

TEST(AudioClipLibrary, ClipFieldsReadByName) {
    TestWorld w;
    AudioClipLibrary::clearCache();
    engine::Json good = engine::Json::parse(
        R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "coin", "playOnAwake": false}]}]})");
    auto objects = engine::ContentLoader::buildObjects(good, "test.json");
    ASSERT_EQ(objects.size(), 1u);
    engine::Json bad = engine::Json::parse(
        R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "clip": "nothing_here"}]}]})");
    try {
        engine::ContentLoader::buildObjects(bad, "test.json");
        ADD_FAILURE() << "a missing clip was accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no readable clip \"nothing_here\""), std::string::npos) << e.what();
    }
}
