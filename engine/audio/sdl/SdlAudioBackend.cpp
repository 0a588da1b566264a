#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

// SDL2_mixer's functions, from the library opened with the first sound device (a headless run
// plays silently and never loads it, nor the decoders and sound servers it needs).
struct Mixer {
    // decltype takes each signature from the SDL_mixer header without using the function itself,
    // so calls are type-checked but nothing needs linking.
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;

    // Stops at the first name not found and leaves the later pointers null; mixer() then answers
    // none instead of a half-filled table.
    bool load(const SharedLibrary& lib, std::string& error) {
        return lib.find(OpenAudio, "Mix_OpenAudio", error) && lib.find(CloseAudio, "Mix_CloseAudio", error) &&
               lib.find(QuerySpec, "Mix_QuerySpec", error) && lib.find(AllocateChannels, "Mix_AllocateChannels", error) &&
               lib.find(QuickLoad_RAW, "Mix_QuickLoad_RAW", error) && lib.find(FreeChunk, "Mix_FreeChunk", error) &&
               lib.find(PlayChannelTimed, "Mix_PlayChannelTimed", error) &&
               lib.find(HaltChannel, "Mix_HaltChannel", error) && lib.find(Volume, "Mix_Volume", error) &&
               lib.find(Playing, "Mix_Playing", error);
    }
};

// The library, loaded once per process; none (and why in `error`) when it cannot be.
const Mixer* mixer(std::string& error) {
    static std::string failure;
#ifdef __EMSCRIPTEN__
    // A page loads no libraries: the browser build links SDL2_mixer in.
    static const Mixer linked{&::Mix_OpenAudio, &::Mix_CloseAudio, &::Mix_QuerySpec, &::Mix_AllocateChannels,
                              &::Mix_QuickLoad_RAW, &::Mix_FreeChunk, &::Mix_PlayChannelTimed, &::Mix_HaltChannel,
                              &::Mix_Volume, &::Mix_Playing};
    static const Mixer* loaded = &linked;
#else
    static const Mixer* loaded = []() -> const Mixer* {
        static SharedLibrary lib;
        static Mixer m;
        if (!lib.open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, failure) || !m.load(lib, failure)) return nullptr;
        return &m;
    }();
#endif
    if (!loaded) error = failure;
    return loaded;
}

// ALSA, which SDL opens for the device, writes its own complaints (no card, no configuration for a
// sound server) straight to stderr. They go to our log file instead, as information: the audio
// system says itself, once, when there is no sound.
extern "C" void alsaToLog(const char* file, int line, const char* function, int, const char* fmt, ...) {
    char message[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(message, sizeof message, fmt, args);
    va_end(args);
    Log::info(std::string("[ALSA] ") + (function ? function : "") + " (" + (file ? file : "") + ":" + std::to_string(line) +
              "): " + message);
}

void quietAlsa() {
#ifndef __EMSCRIPTEN__  // the browser's audio has no ALSA, and a page cannot open libraries
    static bool done = false;
    if (done) return;
    done = true;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    static SharedLibrary alsa;  // stays loaded, so SDL's own opening finds this handler set
    std::string unused;
    int (*setHandler)(ErrorHandler) = nullptr;
    if (alsa.open({"libasound.so.2"}, unused) && alsa.find(setHandler, "snd_lib_error_set_handler", unused))
        setHandler(&alsaToLog);
#endif
}

// Set once a backend exists: the library is loaded.
const Mixer& mix() {
    std::string unused;
    return *mixer(unused);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (!mixer(error)) return nullptr;
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (mix().OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = SDL_GetError();  // SDL2_mixer reports through SDL
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    mix().QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    b->mixChannels_ = mix().AllocateChannels(32);
    b->channelVoice_.assign(static_cast<size_t>(b->mixChannels_), 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // -1 means all channels. They stop first so that none is still reading a buffer about to be
    // freed.
    mix().HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c->chunk) mix().FreeChunk(c->chunk);  // the buffer is ours (QuickLoad), freed with the map
    chunks_.clear();
    mix().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const AudioClipRef& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second->chunk;
    auto c = std::make_unique<Converted>();
    c->clip = clip;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0)
        return nullptr;
    const std::vector<int16_t>& samples = clip->decoded().samples;
    size_t bytes = samples.size() * sizeof(int16_t);
    cvt.len = static_cast<int>(bytes);
    c->buffer.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
    if (bytes) std::memcpy(c->buffer.data(), samples.data(), bytes);
    cvt.buf = c->buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    c->buffer.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
    c->chunk = mix().QuickLoad_RAW(c->buffer.data(), static_cast<Uint32>(c->buffer.size()));
    Mix_Chunk* chunk = c->chunk;
    chunks_[clip.get()] = std::move(c);
    return chunk;
}

int SdlAudioBackend::start(const AudioClipRef& clip, const VoiceSettings& settings, double) {
    if (!clip || clip->decoded().samples.empty()) return 0;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return 0;
    int ch = mix().PlayChannelTimed(-1, chunk, settings.loop ? -1 : 0, -1);
    if (ch < 0) {
        // Every channel busy: make more rather than drop the sound.
        mixChannels_ = mix().AllocateChannels(mixChannels_ * 2);
        channelVoice_.resize(static_cast<size_t>(mixChannels_), 0);
        ch = mix().PlayChannelTimed(-1, chunk, settings.loop ? -1 : 0, -1);
        if (ch < 0) return 0;
    }
    int id = nextId_++;
    channelVoice_[static_cast<size_t>(ch)] = id;
    mix().Volume(ch, static_cast<int>(std::clamp(settings.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    return id;
}

int SdlAudioBackend::channelOf(int voice) const {
    // 0 marks an empty slot, so without this test voice 0 would match an idle channel.
    if (voice <= 0) return -1;
    for (size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (channelVoice_[ch] == voice) return static_cast<int>(ch);
    return -1;
}

void SdlAudioBackend::stop(int voice) {
    int ch = channelOf(voice);
    if (ch >= 0) {
        mix().HaltChannel(ch);
        channelVoice_[static_cast<size_t>(ch)] = 0;
    }
}

void SdlAudioBackend::setVolume(int voice, float volume) {
    int ch = channelOf(voice);
    if (ch >= 0) mix().Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A finished sound may still hold its slot, so the mixer has to be asked as well.
bool SdlAudioBackend::isPlaying(int voice, double) {
    int ch = channelOf(voice);
    return ch >= 0 && mix().Playing(ch) != 0;
}

void SdlAudioBackend::stopAll() {
    mix().HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}

}  // namespace engine
