#pragma once
// The save store: owns the save document "<persistent data folder>/save.json". Managers register
// (ISaveable) and read their record at creation; every save rebuilds the whole document from the
// registered managers, in registration order, and replaces the file atomically.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "game/core/SingletonComponent.h"
#include "game/persistence/ISaveable.h"

namespace game {

class SaveManager : public SingletonComponent<SaveManager> {
public:
    // Save when the app goes to the background, when it quits and when the store is destroyed.
    bool saveOnQuit = true;

    void Register(ISaveable& saveable);
    void Save(std::function<void()> completionHandler = {});
    std::optional<engine::Json> LoadSave(const ISaveable& saveable);
    std::optional<engine::Json> LoadSave(const std::string& saveId);
    // The record viewed as an object: none when there is none or it is no object.
    std::optional<engine::Json> LoadSaveObject(const std::string& saveId);
    static std::string SaveFilePath();

    // The cached document (none until the first record request finds a file).
    const std::optional<engine::Json>& loadedSave() const { return loadedSave_; }
    size_t registeredCount() const { return saveables_.size(); }
    // Whether the last save of this process failed to reach the file (the run's exit code says so).
    static bool LastSaveFailed() { return lastSaveFailed_; }
    static void ResetLastSaveFailed() { lastSaveFailed_ = false; }

    void visit(engine::Fields& f) override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct Entry {
        ISaveable* saveable;
        std::string saveId;
        std::weak_ptr<const char> life;  // expires with the saveable
        bool alive() const { return !life.expired(); }
    };
    void ensureLoaded();
    bool setDamagedFileAside();

    std::vector<Entry> saveables_;
    std::optional<engine::Json> loadedSave_;
    // A damaged file was found; it is renamed before the next write so it is never overwritten.
    bool damagedFilePending_ = false;
    static inline bool lastSaveFailed_ = false;
};

}  // namespace game
