// OGG Vorbis decoding through stb_vorbis (libstb-dev), compiled into this one file.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace {

// The memory of one decode. stb_vorbis leaks what it allocated when a damaged setup header makes it
// give up half way, frees comment pointers it never set after a failed allocation, and asks for
// whatever size a damaged header implies. Its malloc, realloc and free come here instead: blocks
// start zeroed (a pointer it never set is null), a block it does not own is not freed, a request
// beyond the limit fails as an allocation would, and everything still held is freed when the decode
// ends.
class VorbisHeap {
public:
    static constexpr size_t kLimit = size_t(256) << 20;

    VorbisHeap() : outer_(current_) { current_ = this; }
    ~VorbisHeap() {
        for (auto& block : live_) std::free(block.first);
        current_ = outer_;
    }
    VorbisHeap(const VorbisHeap&) = delete;
    VorbisHeap& operator=(const VorbisHeap&) = delete;

    static void* allocate(size_t n) {
        VorbisHeap* h = current_;
        if (!h || n == 0 || n > kLimit - h->total_) return nullptr;
        void* p = std::calloc(n, 1);
        if (p) {
            h->live_[p] = n;
            h->total_ += n;
        }
        return p;
    }
    static void* reallocate(void* p, size_t n) {
        if (!p) return allocate(n);
        VorbisHeap* h = current_;
        if (!h) return nullptr;
        auto it = h->live_.find(p);
        if (it == h->live_.end() || n == 0 || n > kLimit - (h->total_ - it->second)) return nullptr;
        const size_t old = it->second;
        void* q = std::realloc(p, n);
        if (!q) return nullptr;
        h->live_.erase(it);
        h->live_[q] = n;
        h->total_ = h->total_ - old + n;
        return q;
    }
    static void release(void* p) {
        VorbisHeap* h = current_;
        if (!p || !h) return;
        auto it = h->live_.find(p);
        if (it == h->live_.end()) return;
        h->total_ -= it->second;
        h->live_.erase(it);
        std::free(p);
    }

private:
    static inline thread_local VorbisHeap* current_ = nullptr;
    std::unordered_map<void*, size_t> live_;
    size_t total_ = 0;
    VorbisHeap* outer_;
};

}  // namespace

// The C headers the decoder includes are in already, so these reach only its own calls.
#define malloc(n) VorbisHeap::allocate(n)
#define realloc(p, n) VorbisHeap::reallocate(p, n)
#define free(p) VorbisHeap::release(p)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <stb/stb_vorbis.h>
#pragma GCC diagnostic pop
#undef malloc
#undef realloc
#undef free

namespace engine {
namespace {

// Ten minutes of stereo at 48 kHz: more than any clip of the game, less than a damaged stream of
// empty packets could make the decoder produce.
constexpr size_t kMaxOggSamples = size_t(600) * 48000 * 2;

// stb_vorbis trusts the headers' numbers. A vendor or comment length beyond its packet makes it
// allocate and read gigabytes; a codebook of many entries in many dimensions overflows the int sizes
// and the float-to-int conversions it computes its tables with, and can leave a table shorter than it
// then fills. So the three headers are read here first, the way the decoder will read them: every
// comment length is checked against its packet, and every codebook's entries and dimensions against
// what the decoder's arithmetic holds. problem() says what is wrong, or is empty.
class VorbisHeaderCheck {
public:
    explicit VorbisHeaderCheck(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    std::string problem() {
        // The first page holds exactly the 30-byte identification packet.
        if (!readPage() || !(flags_ & kFirstPage) || (flags_ & (kLastPage | kContinued)) || segments_.size() != 1 ||
            segments_[0] != 30 || bytes_.size() - pos_ < 30 || bytes_[pos_] != 1 ||
            std::memcmp(&bytes_[pos_ + 1], "vorbis", 6) != 0)
            return kUnreadable;
        pos_ += 30;
        next_ = 1;
        // The comment packet starts on the next page; the setup packet follows it.
        std::vector<uint8_t> packet;
        if (std::string bad = readPacket(packet, "comment"); !bad.empty()) return bad;
        if (std::string bad = commentProblem(packet); !bad.empty()) return bad;
        if (std::string bad = readPacket(packet, "setup"); !bad.empty()) return bad;
        return codebookProblem(packet);
    }

private:
    static constexpr const char* kUnreadable = "not a readable OGG Vorbis stream";
    static constexpr uint8_t kContinued = 1, kFirstPage = 2, kLastPage = 4;

    // Reads the page header at pos_ and leaves pos_ at its first data byte; false when the header or
    // its segment table run past the end, or when it holds no segment (the decoder would read the
    // previous page's table). A page cut short is the decoder's to handle.
    bool readPage() {
        if (bytes_.size() - pos_ < 27 || std::memcmp(&bytes_[pos_], "OggS", 4) != 0 || bytes_[pos_ + 4] != 0)
            return false;
        flags_ = bytes_[pos_ + 5];
        const size_t count = bytes_[pos_ + 26];
        pos_ += 27;
        if (count == 0 || bytes_.size() - pos_ < count) return false;
        segments_.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        pos_ += count;
        next_ = 0;
        return true;
    }

    // The next packet of the stream: its segments, over as many pages as it runs on.
    std::string readPacket(std::vector<uint8_t>& packet, const char* what) {
        packet.clear();
        if (next_ == segments_.size() && (!readPage() || (flags_ & kContinued))) return kUnreadable;
        for (;;) {
            if (next_ == segments_.size() && (!readPage() || !(flags_ & kContinued)))
                return std::string("damaged Vorbis ") + what + " header: cut off";
            const size_t n = segments_[next_++];
            if (bytes_.size() - pos_ < n) return std::string("damaged Vorbis ") + what + " header: cut off";
            packet.insert(packet.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                          bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
            pos_ += n;
            if (n < 255) return "";
        }
    }

    static std::string commentProblem(const std::vector<uint8_t>& p) {
        if (p.size() < 7 || p[0] != 3 || std::memcmp(&p[1], "vorbis", 6) != 0) return kUnreadable;
        size_t at = 7;
        auto length = [&](uint32_t& n) {
            if (p.size() - at < 4) return false;
            n = uint32_t(p[at]) | uint32_t(p[at + 1]) << 8 | uint32_t(p[at + 2]) << 16 | uint32_t(p[at + 3]) << 24;
            at += 4;
            return true;
        };
        auto text = [&](const char* what) -> std::string {
            uint32_t n = 0;
            if (!length(n)) return std::string("damaged Vorbis comment header: no ") + what + " length";
            if (n > p.size() - at)
                return std::string("damaged Vorbis comment header: ") + what + " of " + std::to_string(n) +
                       " bytes in a header of " + std::to_string(p.size());
            at += n;
            return "";
        };
        if (std::string bad = text("vendor string"); !bad.empty()) return bad;
        uint32_t count = 0;
        if (!length(count)) return "damaged Vorbis comment header: no comment count";
        if (count > (p.size() - at) / 4)  // each comment needs at least its length
            return "damaged Vorbis comment header: " + std::to_string(count) + " comments in a header of " +
                   std::to_string(p.size()) + " bytes";
        for (uint32_t i = 0; i < count; ++i)
            if (std::string bad = text("comment"); !bad.empty()) return bad;
        if (at == p.size() || !(p[at] & 1)) return "damaged Vorbis comment header: no framing bit";
        return "";
    }

    // Walks the setup header's codebooks as the decoder reads them (bits least significant first).
    static std::string codebookProblem(const std::vector<uint8_t>& p) {
        if (p.size() < 7 || p[0] != 5 || std::memcmp(&p[1], "vorbis", 6) != 0) return kUnreadable;
        size_t bit = 7 * 8;
        bool ended = false;
        auto bits = [&](int n) {
            uint32_t v = 0;
            for (int i = 0; i < n; ++i, ++bit) {
                if (bit / 8 >= p.size()) {
                    ended = true;
                    return uint32_t(0);
                }
                v |= uint32_t((p[bit / 8] >> (bit % 8)) & 1) << i;
            }
            return v;
        };
        auto ilog = [](uint32_t n) {
            int b = 0;
            for (; n; n >>= 1) ++b;
            return b;
        };
        const std::string cutOff = "damaged Vorbis setup header: cut off in its codebooks";
        const uint32_t count = bits(8) + 1;
        for (uint32_t book = 0; book < count; ++book) {
            if (bits(24) != 0x564342) return ended ? cutOff : kUnreadable;
            const uint32_t dimensions = bits(16);
            const uint32_t entries = bits(24);
            const bool ordered = bits(1);
            const bool sparse = !ordered && bits(1);
            if (dimensions == 0 && entries != 0) return kUnreadable;
            if (ordered) {
                uint32_t entry = 0, length = bits(5) + 1;
                while (entry < entries && !ended) {
                    const uint32_t n = bits(ilog(entries - entry));
                    if (length >= 32 || n > entries - entry) return kUnreadable;
                    entry += n;
                    ++length;
                }
            } else {
                for (uint32_t j = 0; j < entries && !ended; ++j)
                    if ((!sparse || bits(1)) && bits(5) + 1 == 32) return kUnreadable;
            }
            const uint32_t lookup = bits(4);
            if (ended) return cutOff;
            if (lookup > 2) return kUnreadable;
            if (lookup == 0) continue;
            bits(32);  // minimum
            bits(32);  // delta
            const int valueBits = int(bits(4)) + 1;
            bits(1);  // sequence
            // The decoder sizes its tables as ints of entries times dimensions floats, and for a
            // lattice finds the values per dimension with a power of the entries it keeps as an int.
            const std::string tooLarge = "damaged Vorbis setup header: codebook " + std::to_string(book) + " of " +
                                         std::to_string(entries) + " entries in " + std::to_string(dimensions) +
                                         " dimensions";
            if (uint64_t(entries) * dimensions * sizeof(float) > uint64_t(INT_MAX)) return tooLarge;
            uint64_t values = uint64_t(entries) * dimensions;
            if (lookup == 1) {
                // The decoder's own steps, each power checked before it becomes an int.
                const int e = int(entries), dim = int(dimensions);
                int r = (int)floor(exp((float)log((float)e) / dim));
                if (pow((float)r + 1, dim) > INT_MAX || pow((float)r, dim) > INT_MAX) return tooLarge;
                if ((int)floor(pow((float)r + 1, dim)) <= e) ++r;
                if (pow((float)r + 1, dim) > INT_MAX) return tooLarge;
                if (pow((float)r + 1, dim) <= e || (int)floor(pow((float)r, dim)) > e) return kUnreadable;
                values = uint64_t(r);
            }
            for (uint64_t j = 0; j < values && !ended; ++j) bits(valueBits);
            if (ended) return cutOff;
        }
        return "";
    }

    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
    uint8_t flags_ = 0;
    std::vector<uint8_t> segments_;
    size_t next_ = 0;  // the next segment of the page to read
};

// What both decodes check before any sample: the size, the stream's headers, and that the decoder
// opens it with a sample rate it can report. Answers the open stream (closed by the caller) and its
// info, or nullptr with the reason. The caller holds the VorbisHeap.
stb_vorbis* openChecked(const std::vector<uint8_t>& bytes, stb_vorbis_info& info, std::string& error) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "file too large";
        return nullptr;
    }
    if (std::string problem = VorbisHeaderCheck(bytes).problem(); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    int failure = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &failure, nullptr);
    if (vorbis) info = stb_vorbis_get_info(vorbis);
    if (!vorbis || info.sample_rate > static_cast<unsigned>(INT_MAX)) {
        if (vorbis) stb_vorbis_close(vorbis);
        error = "not a readable OGG Vorbis stream";
        return nullptr;
    }
    return vorbis;
}

std::shared_ptr<AudioClip> emptyClip(const std::string& name, const stb_vorbis_info& info) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->channels = info.channels;
    clip->sampleRate = static_cast<int>(info.sample_rate);
    return clip;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::decodeOgg(const std::string& name, const std::vector<uint8_t>& bytes,
                                                std::string& error) {
    VorbisHeap heap;
    stb_vorbis_info info{};
    stb_vorbis* vorbis = openChecked(bytes, info, error);
    if (!vorbis) return nullptr;
    auto clip = emptyClip(name, info);
    // Frames are taken as floats and converted here: the decoder's own conversion to 16 bits
    // overflows an int on the wild values a damaged packet decodes to.
    float** frame = nullptr;
    for (int n; (n = stb_vorbis_get_frame_float(vorbis, nullptr, &frame)) > 0;) {
        if (clip->samples.size() > kMaxOggSamples) {
            stb_vorbis_close(vorbis);
            error = "longer than a clip may be";
            return nullptr;
        }
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < info.channels; ++c) {
                const float f = frame[c][i];
                const float v = std::isnan(f) ? 0.0f : std::clamp(f * 32768.0f, -32768.0f, 32767.0f);
                clip->samples.push_back(static_cast<int16_t>(std::lround(v)));
            }
    }
    stb_vorbis_close(vorbis);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::decodeOggLater(const std::string& name, std::vector<uint8_t> bytes, std::string& error) {
    VorbisHeap heap;
    stb_vorbis_info info{};
    stb_vorbis* vorbis = openChecked(bytes, info, error);
    if (!vorbis) return nullptr;
    stb_vorbis_close(vorbis);
    auto clip = emptyClip(name, info);
    clip->encoded_ = std::move(bytes);
    return clip;
}

void AudioClip::decodeNow() {
    const std::vector<uint8_t> bytes = std::move(encoded_);
    encoded_.clear();
    std::string error;
    if (std::shared_ptr<AudioClip> full = decodeOgg(name, bytes, error)) {
        channels = full->channels;
        sampleRate = full->sampleRate;
        samples = std::move(full->samples);
    } else {
        Log::error("[Audio] Cannot read the clip \"" + name + "\": " + error);
    }
}

}  // namespace engine
