#pragma once
// The world's sound: starts delayed sources on time and owns the backend. It begins silent
// (the null backend, right for headless runs); the windowed app calls useDevice() once its
// window is up to hear the sound.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Ref.h"
#include "engine/time/World.h"

namespace engine {

class AudioSource;

class AudioSystem : public System {
public:
    AudioSystem();
    ~AudioSystem() override;

    int order() const override { return -30; }
    void update() override;

    // Opens the sound device through SDL2_mixer. When none opens it logs a warning, stays
    // silent and answers false. Sounds playing at the switch are stopped.
    bool useDevice();
    void useBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    bool hasDevice() const { return device_; }
    // Changes whenever the backend does: voices of an older backend are gone.
    int generation() const { return generation_; }

    // The clock sounds play on: the world's real time (fixed steps when headless).
    double now() const;

    // A source waiting for its delayed start.
    void schedule(AudioSource& source);

private:
    std::unique_ptr<AudioBackend> backend_;
    bool device_ = false;
    int generation_ = 0;
    std::vector<Ref<AudioSource>> scheduled_;
};

}  // namespace engine
