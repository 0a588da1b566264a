#include "game/persistence/SaveManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/Clock.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/time/World.h"
#include "game/persistence/SaveFile.h"

namespace game {

FD_COMPONENT(SaveManager);

void SaveManager::visit(engine::Fields& f) {
    SingletonComponent::visit(f);
    f("saveOnQuit", saveOnQuit);
}

std::string SaveManager::SaveFilePath() { return engine::App::persistentDataPath() + "/save.json"; }

void SaveManager::Register(ISaveable& saveable) {
    // The id is stored now because it cannot be asked for once the saveable is gone, and the raw
    // pointer may be followed only while the life token has not expired.
    saveables_.push_back(Entry{&saveable, saveable.SaveId(), saveable.saveLife()});
}

void SaveManager::Start() { engine::Log::info("Save file path: " + SaveFilePath()); }

namespace {
// Hands the document asked for during a frame to the writer at the frame's end.
class SaveFlush : public engine::System {
public:
    int order() const override { return 1000; }  // after the other systems' end-of-frame work
    void endOfFrame() override {
        if (SaveManager* store = SaveManager::InstanceIfExists()) store->Flush();
    }
};
}  // namespace

// Leaving the foreground, quitting and the store's end are the points a kill may follow: the
// document is written and waited for.
void SaveManager::OnApplicationPause(bool paused) {
    if (paused && saveOnQuit) Save();
    if (paused) WaitForWrites();
}

// Quitting saves while every manager still exists; the save at destruction may come after some
// of them are gone.
void SaveManager::OnApplicationQuit() {
    if (saveOnQuit) Save();
    WaitForWrites();
}

void SaveManager::OnDestroy() {
    if (saveOnQuit) Save();
    WaitForWrites();
    writer_.reset();
}

SaveWriter& SaveManager::writer() {
    if (!writer_) writer_ = SaveWriter::makeDefault();
    return *writer_;
}

void SaveManager::setWriter(std::unique_ptr<SaveWriter> writer) {
    if (writer_) writer_->wait();
    writer_ = std::move(writer);
}

void SaveManager::Save(std::function<void()> completionHandler) {
    if (!saveables_.empty()) {
        savePending_ = true;
        if (engine::World::exists() && engine::World::current().inFrame()) engine::World::current().system<SaveFlush>();
        else WaitForWrites();
    }
    if (completionHandler) completionHandler();
}

void SaveManager::Flush() {
    if (!savePending_) return;
    savePending_ = false;
    handOver();
}

void SaveManager::WaitForWrites() {
    Flush();
    if (writer_) {
        writer_->wait();
        lastSaveFailed_ = writer_->lastWriteFailed();
    }
}

engine::Json SaveManager::buildDocument() {
    ensureLoaded();
    engine::Json doc = engine::Json::object();
    for (Entry& e : saveables_) {
        if (e.alive()) {
            e.saveId = e.saveable->SaveId();
            doc[e.saveId] = e.saveable->Save();
        } else if (loadedSave_ && loadedSave_->contains(e.saveId) && !doc.contains(e.saveId)) {
            // A manager destroyed before the store keeps the record it last had, rather than
            // vanishing from the player's document.
            doc[e.saveId] = (*loadedSave_)[e.saveId];
        }
    }
    return doc;
}

void SaveManager::handOver() {
    engine::Json doc = buildDocument();
    SaveJob job;
    job.path = SaveFilePath();
    job.text = engine::json::write(doc);
    job.setDamagedAside = damagedFilePending_;
    job.utcMilliseconds = engine::Clock::nowUtcMilliseconds();
    damagedFilePending_ = false;  // the writer sets it aside before its first write, or writes nothing
    SaveWriter& w = writer();
    w.hand(std::move(job));
    lastSaveFailed_ = w.lastWriteFailed();
    // The records are what the game holds now, written or not; later requests see them.
    loadedSave_ = std::move(doc);
}

void SaveManager::noteDamagedValue(const std::string& saveId, const std::string& what) {
    if (!damagedFilePending_)
        engine::Log::error("[SaveManager] Save file " + SaveFilePath() + ": record " + saveId + " " + what +
                           "; keeping the file aside before the next save");
    damagedFilePending_ = true;
}

void SaveManager::ensureLoaded() {
    // Without the second test, a damaged file with no usable records would be read and reported
    // again at each request.
    if (loadedSave_ || damagedFilePending_) return;
    const std::string path = SaveFilePath();
    SaveFile::ReadResult r = SaveFile::read(path);
    switch (r.state) {
        case SaveFile::State::Loaded:
            loadedSave_ = std::move(r.document);
            break;
        case SaveFile::State::Damaged:
            damagedFilePending_ = true;
            // Records that are still sound are read as usual; the file is kept aside before the
            // next write replaces it.
            if (r.document.is_object()) {
                // The document is filled in only when the text parsed as an object. Its bad
                // records are dropped, so later requests find them absent.
                engine::Json sound = engine::Json::object();
                for (auto it = r.document.begin(); it != r.document.end(); ++it)
                    if (it->is_object()) sound[it.key()] = *it;
                loadedSave_ = std::move(sound);
            }
            engine::Log::error("[SaveManager] Save file " + path + " " + r.problem +
                               "; starting from new values and keeping the file");
            break;
        case SaveFile::State::Missing:
        case SaveFile::State::Empty:
            break;  // the next request tries the file again
    }
}

std::optional<engine::Json> SaveManager::LoadSave(const ISaveable& saveable) { return LoadSave(saveable.SaveId()); }

std::optional<engine::Json> SaveManager::LoadSave(const std::string& saveId) {
    ensureLoaded();
    // A missing, empty or unparsable file looks the same to the caller as a record that was never
    // saved.
    if (!loadedSave_) return std::nullopt;
    auto it = loadedSave_->find(saveId);
    if (it == loadedSave_->end()) return std::nullopt;
    return *it;
}

std::optional<engine::Json> SaveManager::LoadSaveObject(const std::string& saveId) {
    auto node = LoadSave(saveId);
    if (!node || !node->is_object()) return std::nullopt;
    return node;
}

}  // namespace game
