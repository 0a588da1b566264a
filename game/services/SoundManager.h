#pragma once
// Plays sound effects and music by id from the scene's sound table, each play on an audio source
// of its own (a child "sound_<id>" of the manager while it plays), and keeps the music,
// sound-effect and vibration switches in the save document. The saved vibration switch seeds the
// haptics library when the record is loaded.
//
// A sound that ends (or is stopped) leaves the manager's children: its holder is switched off and
// waits under the inactive child "idle_sounds" for the next play, which starts it afresh (clip,
// loop, volume, from the start). So sounds played again and again allocate nothing.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"

namespace game {

enum class SoundType { SoundEffect = 0, Music = 1 };

struct SoundInfo {
    std::string id;
    engine::AudioClipRef audioClip;
    SoundType type = SoundType::SoundEffect;
    bool playAndLoopOnStart = false;
    float clipVolume = 1;
    void visit(engine::Fields& f);
};

struct PlayingSound {
    size_t soundInfo = 0;  // index into soundInfos
    engine::Ref<engine::AudioSource> audioSource;
};

class SoundManager : public SingletonComponent<SoundManager>, public ISaveable {
public:
    std::vector<SoundInfo> soundInfos;
    std::vector<PlayingSound> playingAudioSources;
    std::vector<PlayingSound> loopingAudioSources;

    bool IsMusicOn() const { return isMusicOn_; }
    bool IsSoundEffectsOn() const { return isSoundEffectsOn_; }
    bool IsVibrationOn() const { return isVibrationOn_; }

    void Play(const std::string& id) { Play(id, false, 0); }
    void Play(const std::string& id, bool loop, float playDelay);
    void Stop(const std::string& id);
    void Stop(SoundType type);
    void SetSoundTypeOnOff(SoundType type, bool isOn);
    // The vibration switch: kept with the next save, and the haptics library follows it.
    void SetVibrationOnOff(bool isOn);

    std::string SaveId() const override { return "sound_manager"; }
    engine::Json Save() override;
    bool LoadSave();

    void visit(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    template <class Match> void stopWhere(Match match);
    engine::AudioSource* takeSource(const std::string& id);
    void putAside(engine::AudioSource& source);
    std::vector<engine::Ref<engine::AudioSource>> idleSources_;
    engine::Ref<engine::GameObject> idleHolders_;
    bool isMusicOn_ = true;
    bool isSoundEffectsOn_ = true;
    bool isVibrationOn_ = true;
};

}  // namespace game
