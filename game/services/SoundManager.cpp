/*
 * Turns a sound id into a playing audio source taken from a pool. Play finds the id in soundInfos,
 * checks the switch of its type, takes a source and records it in the one-shot or the looping
 * list. Update returns finished one-shots to the pool, while looping sounds stay listed until one
 * of the Stop calls removes them. Awake loads the switches that the Play calls made by Start
 * depend on.
 */
#include "game/services/SoundManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/services/Haptics.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"
#include "game/persistence/RecordReader.h"
#include "game/persistence/SaveManager.h"

namespace game {

FD_COMPONENT(SoundManager);

void SoundInfo::visit(engine::Fields& f) {
    f("id", id);
    f("audioClip", audioClip);
    f.enumeration("type", type, {"SoundEffect", "Music"});
    f("playAndLoopOnStart", playAndLoopOnStart);
    f("clipVolume", clipVolume);
}

void SoundManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("soundInfos", soundInfos);
}

void SoundManager::Awake() {
    SingletonComponent::Awake();
    if (SaveManager* save = SaveManager::InstanceIfExists()) save->Register(*this);
    playingAudioSources.clear();
    loopingAudioSources.clear();
    LoadSave();
}

// Returns whether a record was found. Without a save manager or a record all three switches are
// on.
bool SoundManager::LoadSave() {
    SaveManager* save = SaveManager::InstanceIfExists();
    std::optional<engine::Json> record = save ? save->LoadSaveObject(SaveId()) : std::nullopt;
    if (!record) {
        isMusicOn_ = isSoundEffectsOn_ = isVibrationOn_ = true;
    } else {
        // A record without a key reads it as off.
        RecordReader read(*record, SaveId());
        isMusicOn_ = read.getBool("is_music_on");
        isSoundEffectsOn_ = read.getBool("is_sound_effects_on");
        isVibrationOn_ = read.getBool("is_vibration_on");
    }
    // Runs on both paths, so haptics are also switched on when there is no record.
    engine::Haptics::setActive(isVibrationOn_);
    return record.has_value();
}

// The keys must match those LoadSave reads, or a switch would come back as off.
engine::Json SoundManager::Save() {
    engine::Json record = engine::Json::object();
    record["is_music_on"] = isMusicOn_;
    record["is_sound_effects_on"] = isSoundEffectsOn_;
    record["is_vibration_on"] = isVibrationOn_;
    return record;
}

void SoundManager::Start() {
    for (size_t i = 0; i < soundInfos.size(); ++i)
        if (soundInfos[i].playAndLoopOnStart) Play(soundInfos[i].id, true, 0);
}

void SoundManager::Play(const std::string& id, bool loop, float playDelay) {
    // The table size marks "not found": with 3 entries, index 3 after the loop means no match.
    // When ids repeat, the first entry wins.
    size_t index = soundInfos.size();
    for (size_t i = 0; i < soundInfos.size(); ++i)
        if (soundInfos[i].id == id) {
            index = i;
            break;
        }
    if (index == soundInfos.size()) {
        engine::Log::error("[SoundManager] There is no Sound Info with the given id: " + id);
        return;
    }
    const SoundInfo& info = soundInfos[index];
    // A sound whose type is off is dropped, not held back; switching the type on later starts only
    // entries with playAndLoopOnStart.
    if ((info.type == SoundType::SoundEffect && !isSoundEffectsOn_) || (info.type == SoundType::Music && !isMusicOn_)) return;

    engine::AudioSource* source = takeSource(id);
    // The source may come from the pool with the settings of its previous sound, so clip, loop and
    // volume are all written before it plays.
    source->clip = info.audioClip;
    source->loop = loop;
    source->volume = info.clipVolume;
    if (playDelay > 0) source->playDelayed(playDelay);
    else source->play();
    (loop ? loopingAudioSources : playingAudioSources).push_back({index, source});
}

// A holder "sound_<id>" under the manager with a silent source: one that waits, else a new one.
engine::AudioSource* SoundManager::takeSource(const std::string& id) {
    // The most recently idled source is tried first. Sources that are gone or about to be
    // destroyed, alone or with their holder, are discarded on the way.
    while (!idleSources_.empty()) {
        engine::AudioSource* source = idleSources_.back().get();
        idleSources_.pop_back();
        if (!source || source->destroyPending() || source->gameObject()->destroyPending()) continue;
        engine::GameObject* holder = source->gameObject();
        holder->name.assign("sound_").append(id);
        holder->setParent(gameObject(), false);
        holder->setActive(true);
        return source;
    }
    engine::GameObject* holder = engine::World::current().createObject("sound_" + id, gameObject());
    auto source = std::make_unique<engine::AudioSource>();
    // Cleared before the component is added, so that Play alone decides when it sounds.
    source->playOnAwake = false;
    return static_cast<engine::AudioSource*>(
        holder->addComponent(std::move(source), engine::Component::detectCallbacks<engine::AudioSource>()));
}

// Returns a source to the pool. The caller must also erase its list entry, or the lists would
// still refer to a source that a later play can reuse.
void SoundManager::putAside(engine::AudioSource& source) {
    source.stop();
    engine::GameObject* holder = source.gameObject();
    // The idle parent is made at the first need, and again if the reference has become null.
    if (!idleHolders_) {
        idleHolders_ = engine::World::current().createObject("idle_sounds", gameObject());
        idleHolders_->setActive(false);
    }
    holder->setActive(false);
    holder->setParent(idleHolders_.get(), false);
    idleSources_.emplace_back(&source);
}

void SoundManager::Update() {
    // The index moves on only past entries that are kept: when entry 0 is erased, the old entry 1
    // becomes entry 0 and is checked next. An entry whose source has vanished is erased without
    // pooling.
    for (size_t i = 0; i < playingAudioSources.size();) {
        engine::AudioSource* s = playingAudioSources[i].audioSource.get();
        if (s && s->isPlaying()) {
            ++i;
            continue;
        }
        if (s) putAside(*s);
        playingAudioSources.erase(playingAudioSources.begin() + static_cast<long>(i));
    }
}

// Goes through both lists, so stopping covers one-shots as well as loops. Entries whose index lies
// outside soundInfos cannot be matched and are left alone.
template <class Match> void SoundManager::stopWhere(Match match) {
    for (auto* list : {&playingAudioSources, &loopingAudioSources}) {
        for (size_t i = 0; i < list->size();) {
            PlayingSound& p = (*list)[i];
            if (p.soundInfo >= soundInfos.size() || !match(soundInfos[p.soundInfo])) {
                ++i;
                continue;
            }
            if (engine::AudioSource* s = p.audioSource.get()) putAside(*s);
            list->erase(list->begin() + static_cast<long>(i));
        }
    }
}

void SoundManager::Stop(const std::string& id) {
    stopWhere([&](const SoundInfo& info) { return info.id == id; });
}

void SoundManager::Stop(SoundType type) {
    stopWhere([&](const SoundInfo& info) { return info.type == type; });
}

void SoundManager::SetVibrationOnOff(bool isOn) {
    isVibrationOn_ = isOn;
    engine::Haptics::setActive(isOn);
}

void SoundManager::SetSoundTypeOnOff(SoundType type, bool isOn) {
    bool& sw = type == SoundType::Music ? isMusicOn_ : isSoundEffectsOn_;
    // An unchanged switch must stop here; otherwise a repeated "on" would start each looping sound
    // a second time.
    if (sw == isOn) return;
    // Set before the Play calls below, because Play checks this same switch.
    sw = isOn;
    if (isOn) {
        for (size_t i = 0; i < soundInfos.size(); ++i)
            if (soundInfos[i].type == type && soundInfos[i].playAndLoopOnStart) Play(soundInfos[i].id, true, 0);
    } else {
        Stop(type);
    }
}

}  // namespace game
