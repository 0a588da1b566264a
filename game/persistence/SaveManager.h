#pragma once
// The save store: owns the save document "<persistent data folder>/save.json". Managers register
// (ISaveable) and read their record at creation; a save rebuilds the whole document from the
// registered managers, in registration order, and replaces the file atomically.
//
// One action, one write: during a frame Save() only asks for a save; at the end of the frame the
// document is built once from every manager and handed to the writer (SaveWriter.h), which puts it
// on disk away from the frame. So every record that one player action changes (a finished level and
// its coins, an award and its day stamp, a purchase and what it bought) reaches the file in the same
// write, whatever number of managers asked. Outside a frame (start-up, tests) a save is written at
// once. Quitting, pausing and the store's end wait until the writer is done.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "game/foundation/ISaveable.h"
#include "game/foundation/SingletonComponent.h"
#include "game/persistence/SaveWriter.h"

namespace game {

class SaveManager : public SingletonComponent<SaveManager> {
public:
    // Save when the app goes to the background, when it quits and when the store is destroyed.
    bool saveOnQuit = true;

    void Register(ISaveable& saveable);
    // Asks for a save (see above); the handler runs at once, the document is the one at the end of
    // the frame.
    void Save(std::function<void()> completionHandler = {});
    // Hands the asked-for document to the writer now (the end of every frame does).
    void Flush();
    // Flush(), then wait until the writer has put everything on disk.
    void WaitForWrites();
    // Replaces the writer (a synchronous one, or one that stops after N writes in trials); waits
    // for the old one first.
    void setWriter(std::unique_ptr<SaveWriter> writer);
    SaveWriter& writer();
    // A record holds a value of the wrong kind (a word where a number belongs): the document was
    // not written by this game as it is, so the file is kept aside (as a damaged one) before the
    // first save replaces it.
    void noteDamagedValue(const std::string& saveId, const std::string& what);
    std::optional<engine::Json> LoadSave(const ISaveable& saveable);
    std::optional<engine::Json> LoadSave(const std::string& saveId);
    // The record viewed as an object: none when there is none or it is no object.
    std::optional<engine::Json> LoadSaveObject(const std::string& saveId);
    static std::string SaveFilePath();

    // The cached document (none until the first record request finds a file).
    const std::optional<engine::Json>& loadedSave() const { return loadedSave_; }
    size_t registeredCount() const { return saveables_.size(); }
    // Whether the last save of this process failed to reach the file (the run's exit code says so).
    static bool LastSaveFailed() { return lastSaveFailed_.load(); }
    static void ResetLastSaveFailed() { lastSaveFailed_ = false; }
    bool savePending() const { return savePending_; }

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
    engine::Json buildDocument();
    void handOver();

    std::vector<Entry> saveables_;
    std::optional<engine::Json> loadedSave_;
    // A damaged file was found; it is renamed before the next write so it is never overwritten.
    bool damagedFilePending_ = false;
    bool savePending_ = false;
    std::unique_ptr<SaveWriter> writer_;
    static inline std::atomic<bool> lastSaveFailed_{false};
};

}  // namespace game
