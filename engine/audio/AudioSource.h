#pragma once
// Plays a clip from its object: now, after a delay, or as extra one-shots over it. Disabling or
// destroying the source stops it. Its position is its object's.
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClipRef clip;  // content: the clip's name in content/sounds
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    bool playOnAwake = true;

    void visit(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Plays the clip from its start (stopping what it played before).
    void play();
    // Plays it after `seconds` of real time; it counts as playing while it waits.
    void playDelayed(float seconds);
    // Plays `oneShot` once over whatever plays now, at volume × `volumeScale`; stop() ends it too.
    void playOneShot(const AudioClipRef& oneShot, float volumeScale = 1);
    void stop();
    void setVolume(float v);

    // The clip plays or waits for its delayed start (one-shots do not count).
    bool isPlaying() const;
    // Seconds into the clip (0 while waiting or stopped).
    float time() const;
    Vec3 position() const;

    // For the audio system.
    bool waiting() const { return waiting_; }
    double startsAt() const { return startsAt_; }
    void startScheduled();

private:
    bool voiceAlive(int voice) const;
    void begin(double at);
    int voice_ = 0;
    int generation_ = -1;
    bool waiting_ = false;
    double startsAt_ = 0;
    double startedAt_ = 0;
    float startedPitch_ = 1;
    std::vector<int> oneShots_;
};

}  // namespace engine
