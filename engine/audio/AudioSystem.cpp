/*
 * Holds the backend that sounds play on and starts delayed sources once the world's clock reaches
 * their time. A backend is in place from construction on, silent until another replaces it, and
 * each replacement raises generation_ so that voice ids of the old one can be told apart.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/platform/Log.h"

namespace engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

double AudioSystem::now() const { return World::current().time.realtimeSinceStartup; }

bool AudioSystem::useDevice() {
    if (device_) return true;
    std::string error;
    auto sdl = SdlAudioBackend::open(error);
    if (!sdl) {
        Log::warning("[Audio] No sound device (" + error + "); playing silently");
        return false;
    }
    useBackend(std::move(sdl));
    // Has to follow useBackend, which clears it. From here on clips are decoded at load, and
    // decodeWaiting catches up on the older ones.
    device_ = true;
    AudioClipLibrary::decodeWaiting();
    Log::info("[Audio] Sound device open");
    return true;
}

void AudioSystem::useBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    backend_->stopAll();
    backend_ = std::move(backend);
    device_ = false;
    ++generation_;
}

void AudioSystem::schedule(AudioSource& source) { scheduled_.emplace_back(&source); }

void AudioSystem::update() {
    if (scheduled_.empty()) return;
    double t = now();
    // Sources started here may schedule others (from their own code): work on a copy.
    std::vector<Ref<AudioSource>> due;
    std::erase_if(scheduled_, [&](const Ref<AudioSource>& r) {
        AudioSource* s = r.get();
        if (!s || !s->waiting()) return true;
        // The margin absorbs rounding in a summed clock: ten steps of 0.1 end just under 1.0, yet
        // a source due at 1.0 starts.
        if (s->startsAt() > t + 1e-9) return false;
        due.push_back(r);
        return true;
    });
    // Checked again because starting one source may stop or destroy a later one.
    for (auto& r : due)
        if (AudioSource* s = r.get(); s && s->waiting()) s->startScheduled();
}

}  // namespace engine
