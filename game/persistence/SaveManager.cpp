/*
 * Keeps the save document in memory and moves it between the registered managers and the file.
 * LoadSave answers from the cached document, reading the file when there is none yet. Save also
 * loads first, collects a record from each living manager, carries over those of destroyed ones,
 * sets a damaged file aside, writes, and caches the new document. The pause, quit and destroy
 * hooks lead to Save while saveOnQuit is set.
 */
#include "game/persistence/SaveManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/platform/App.h"
#include "engine/platform/Clock.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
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

void SaveManager::OnApplicationPause(bool paused) {
    if (paused && saveOnQuit) Save();
}

// Quitting saves while every manager still exists; the save at destruction may come after some
// of them are gone.
void SaveManager::OnApplicationQuit() {
    if (saveOnQuit) Save();
}

void SaveManager::OnDestroy() {
    if (saveOnQuit) Save();
}

// The handler is called whether or not the write worked; LastSaveFailed() tells the difference.
void SaveManager::Save(std::function<void()> completionHandler) {
    // With nothing registered the new document would be empty, so the file is left alone instead
    // of losing its records.
    if (saveables_.empty()) {
        if (completionHandler) completionHandler();
        return;
    }
    // Has to come before the loop, which copies the records of destroyed managers from
    // loadedSave_, and before the write, so that damage in the old file is noticed while it is
    // still there.
    ensureLoaded();
    engine::Json doc = engine::Json::object();
    // A living saveable supplies its own record. For a destroyed one the cached record is used
    // only when no earlier entry has filled the same id, so an old record does not replace a fresh
    // one.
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
    const std::string path = SaveFilePath();
    const std::string text = engine::json::write(doc);
    // The rename is tried only while a damaged file is pending. If it fails, the write is skipped
    // and the flag stays set, so the next Save tries again.
    if (!damagedFilePending_ || setDamagedFileAside()) {
        std::string reason;
        if (SaveFile::writeAtomically(path, text, reason)) {
            lastSaveFailed_ = false;
        } else {
            lastSaveFailed_ = true;
            engine::Log::error("[SaveManager] Cannot write save file " + path + ": " + reason);
        }
    } else {
        lastSaveFailed_ = true;
    }
    // The records are what the game holds now, written or not; later requests see them.
    loadedSave_ = std::move(doc);
    if (completionHandler) completionHandler();
}

bool SaveManager::setDamagedFileAside() {
    const std::string path = SaveFilePath();
    std::string kept, reason;
    if (!SaveFile::keepAside(path, engine::Clock::nowUtcMilliseconds(), kept, reason)) {
        engine::Log::error("[SaveManager] Cannot set damaged save file " + path + " aside (" + reason +
                           "); not overwriting it");
        return false;
    }
    damagedFilePending_ = false;
    engine::Log::error("[SaveManager] Damaged save file " + path + " kept as " + kept);
    return true;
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
