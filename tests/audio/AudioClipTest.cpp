/*
 * Checks the decoding of sound files to 16-bit samples and the loading of clips by name. The WAV
 * cases feed hand-built bytes from wavBytes to the decoder, so a header field can be set wrong on
 * purpose; the OGG header cases edit or cut copies of a shipped file. The library tests empty the
 * clip cache before loading, since it is shared state and a clip left by an earlier test would
 * hide what a first load does. The tables of damaged input compare the exact error text, so
 * rewording a message means changing them too.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/App.h"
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
    // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's header make 36, plus the samples. It follows the real data even when
    // dataSizeField does not.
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
    // 0xFFFFFFFF stands for the true size, so that one value cannot be written as a false claim.
    p32(dataSizeField == 0xFFFFFFFF ? static_cast<uint32_t>(data.size()) : dataSizeField);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Copies each float's bytes in the machine's own order, which matches the file format on a
// little-endian machine.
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
    // 8000 frames at 8000 a second make the length of 1.0 expected below; the second channel is
    // the first one negated, so swapped channels would show.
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
    // Each width is brought to 16 bits. 8-bit samples are unsigned around 128, so 255 becomes 127
    // * 256 = 32512; 24 and 32 bits keep their top two bytes, so 0x40000000 becomes 0x4000 =
    // 16384. Floats are scaled by 32767 with the fraction dropped, 0.5 giving 16383, and 3.0 is
    // held at the maximum.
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
    // The leading bytes decide which error is due: the empty input matches neither signature, tiny
    // has RIFF and fails as a WAV, and OggS leads to the Vorbis message.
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
    // Five bytes behind a claim of 1000000 hold two whole 16-bit samples, 1 and 2; the odd last
    // byte is dropped.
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

TEST(AudioClipLibrary, WithoutASoundDeviceAnOggClipIsDecodedAtItsFirstUseToTheSameSoundAndLength) {
    // A headless run plays against the length of a clip only; the samples it never needs are
    // decoded when first asked for, and must be those an eager decode gives.
    TestWorld w;
    for (const char* id : {"bkg-music", "test_tone"}) {
        // Emptied for each id, so that load returns a clip whose samples are still undecoded.
        AudioClipLibrary::clearCache();
        auto clip = AudioClipLibrary::load(id);
        ASSERT_TRUE(clip) << id;
        // Has to be checked before length() is called below, after which the clip no longer waits.
        EXPECT_TRUE(clip->waiting()) << id;
        std::ifstream in(engine::App::contentDir() + "/sounds/" + id + ".ogg", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto eager = AudioClip::decode(id, bytes, error);
        ASSERT_TRUE(eager) << error;
        EXPECT_EQ(clip->channels, eager->channels) << id;
        EXPECT_EQ(clip->sampleRate, eager->sampleRate) << id;
        EXPECT_EQ(clip->length(), eager->length()) << id;  // the first use decodes it
        EXPECT_FALSE(clip->waiting()) << id;
        EXPECT_EQ(clip->decoded().samples, eager->samples) << id;
    }
    // Headers that cannot be read are still refused when the clip is loaded.
    std::vector<uint8_t> broken = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
    std::string error;
    // Eight bytes cannot hold even one Ogg page header, which takes at least 27, so the failure
    // has to come here and not at the first use.
    EXPECT_FALSE(AudioClip::decodeOggLater("broken", broken, error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioClipLibrary, MissingAndUnsafeNames) {
    TestWorld w;
    LogCapture logs;
    AudioClipLibrary::clearCache();
    EXPECT_FALSE(AudioClipLibrary::load("no_such_sound"));
    EXPECT_FALSE(AudioClipLibrary::load("no_such_sound"));
    // Two failed loads must log one line between them: the miss is not reported again.
    EXPECT_EQ(std::count_if(logs.lines.begin(), logs.lines.end(),
                            [](auto& l) { return l.second.find("No clip \"no_such_sound\"") != std::string::npos; }),
              1);
    // A parent path, an absolute path, a backslash and an empty name are turned down as names,
    // with another message than a clip that is not found.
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
    // Caught by hand and not with EXPECT_THROW because the message is checked too; reaching
    // ADD_FAILURE means nothing was thrown.
    try {
        engine::ContentLoader::buildObjects(bad, "test.json");
        ADD_FAILURE() << "a missing clip was accepted";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("no readable clip \"nothing_here\""), std::string::npos) << e.what();
    }
}

// The headers' lengths and sizes are checked before the Vorbis decoder sees them: it would allocate
// and read whatever a length claims, and overflow its int arithmetic on a huge codebook.
TEST(AudioClip, OggHeaderLengthsAndSizesAreChecked) {
    std::ifstream in(engine::App::contentDir() + "/sounds/test_tone.ogg", std::ios::binary);
    const std::vector<uint8_t> tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comment packet of test_tone.ogg: 68 bytes from 0x63, its vendor length at 0x6a and, after
    // the 52-byte vendor string, the comment count at 0xa2.
    ASSERT_GT(tone.size(), 0xa7u);
    // The offsets hold for this one file, so the test stops here if the comment packet is not
    // where they expect it.
    ASSERT_EQ(std::memcmp(&tone[0x63], "\x03vorbis", 7), 0);
    // Takes the bytes by value, so each case edits its own copy and tone stays intact.
    auto put32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> noFraming = tone;
    // The packet's last byte: 7 + 4 + 52 + 4 + 1 = 68 bytes from 0x63 end at 0xa6.
    noFraming[0xa6] = 0;
    // The setup packet follows at 0xa7; its codebook 22, a lattice of 81 entries in 4 dimensions,
    // has its dimensions at byte 0x4f1.
    std::vector<uint8_t> wideBook = tone;
    ASSERT_EQ(wideBook[0x4f1], 4);
    wideBook[0x4f1] = 64;
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* error; };
    // The three cuts end in different places: 0x80 is inside the vendor string, 3000 inside the
    // setup packet, and 58 right after the first page (27 bytes of header, 1 segment entry, the
    // 30-byte identification packet), where no comment header has begun that could be called
    // damaged.
    const Case cases[] = {
        {"vendor", put32(tone, 0x6a, 0xFFFFFFF0u), "damaged Vorbis comment header: vendor string of 4294967280 bytes in a header of 68"},
        {"count", put32(tone, 0xa2, 0x7FFFFFFFu), "damaged Vorbis comment header: 2147483647 comments in a header of 68 bytes"},
        {"framing", noFraming, "damaged Vorbis comment header: no framing bit"},
        {"cut header", std::vector<uint8_t>(tone.begin(), tone.begin() + 0x80), "damaged Vorbis comment header: cut off"},
        {"wide codebook", wideBook, "damaged Vorbis setup header: codebook 22 of 81 entries in 64 dimensions"},
        {"cut setup", std::vector<uint8_t>(tone.begin(), tone.begin() + 3000), "damaged Vorbis setup header: cut off"},
        {"cut audio", std::vector<uint8_t>(tone.begin(), tone.begin() + 58), "not a readable OGG Vorbis stream"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::decode(c.what, c.bytes, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
    }
    std::string error;
    // The unedited file must still decode, which shows that the checks do not refuse good headers.
    EXPECT_TRUE(AudioClip::decode("tone", tone, error)) << error;
}
