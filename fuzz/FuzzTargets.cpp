/*
 * Feeds one block of arbitrary bytes to one of the program's loaders. Loaders that take text or
 * bytes get the input straight from memory, while those that open a file get it written first
 * under a temporary path carrying the process id. entryNamed turns a target's name into its
 * function, which FuzzMain.cpp looks up once and then calls for each input. The log setting, the
 * temporary paths and the font library's start sit in function-local statics, so they are set up
 * on first use and last for the process.
 */
#include "fuzz/FuzzTargets.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/input/InputScript.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/render/Mesh.h"
#include "engine/platform/App.h"
#include "engine/platform/Clock.h"
#include "engine/render/Texture.h"
#include "engine/services/Localization.h"
#include "engine/time/World.h"
#include "game/daily/DailyGiftManager.h"
#include "game/daily/DailySpinManager.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ThemeManager.h"
#include "game/persistence/RecordReader.h"
#include "game/persistence/SaveFile.h"
#include "game/persistence/SaveManager.h"
#include "game/services/MobileAdsManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/tutorial/TutorialManager.h"

namespace fuzz {
namespace {

// A view, not a copy: it has no terminating zero, keeps embedded zeros and is valid only while the
// caller's buffer lives.
std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Log lines are part of what runs, but thousands a second would only slow the search down.
void quietLog() {
    static const bool once = [] {
        engine::Log::setStderr(false);
        return true;
    }();
    (void)once;
}

}  // namespace

int saveDocument(const uint8_t* data, size_t size) {
    quietLog();
    // The process id keeps fuzzers running side by side from overwriting each other's input:
    // process 4711 uses fd-fuzz-save-4711.json.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fd-fuzz-save-" + std::to_string(::getpid()) + ".json")).string();
    {
        // The inner block closes the stream before the read below; otherwise buffered bytes might
        // not be in the file yet.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::SaveFile::ReadResult r = game::SaveFile::read(path);
    if (r.document.is_object()) {
        for (auto it = r.document.begin(); it != r.document.end(); ++it) {
            // An entry can be any JSON value, so {"a": 5} puts a reader over the number 5 rather
            // than over a record.
            game::RecordReader read(*it, it.key());
            // Every key is asked for as integer, boolean and string, so whatever type the input
            // gave it, some of the calls meet a mismatch.
            for (const char* key : {"num_coins", "last_level_completed", "num_levels_till_next_ad", "timestamp"}) {
                (void)read.getInt(key);
                (void)read.getInt(key, -1, 1000000);
                (void)read.getBool(key);
                (void)read.getString(key);
            }
        }
        (void)engine::json::write(r.document);
    }
    return 0;
}

int contentFile(const uint8_t* data, size_t size) {
    quietLog();
    engine::Json doc;
    if (!engine::json::parse(text(data, size), doc)) return 0;
    // Only ContentError counts as a refusal. Any other exception leaves the entry and ends the
    // process, which makes it a finding.
    try {
        auto objects = engine::ContentLoader::buildObjects(doc, "fuzz.json");
        for (auto& o : objects) {
            (void)engine::ContentLoader::copyHierarchy(*o);
            engine::ContentLoader::checkTemplate(*o, "fuzz.json");
        }
    } catch (const engine::ContentError&) {
        // A refused file is the expected answer to most inputs.
    }
    return 0;
}

int inputScript(const uint8_t* data, size_t size) {
    quietLog();
    engine::InputScript script;
    std::string error;
    (void)script.parse(std::string(text(data, size)), "fuzz.jsonl", error);
    return 0;
}

int objMesh(const uint8_t* data, size_t size) {
    quietLog();
    std::string error;
    (void)engine::Mesh::fromObj(std::string(text(data, size)), &error);
    return 0;
}

int wavClip(const uint8_t* data, size_t size) {
    quietLog();
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    (void)engine::AudioClip::decodeWav("fuzz.wav", bytes, error);
    return 0;
}

int oggClip(const uint8_t* data, size_t size) {
    quietLog();
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    (void)engine::AudioClip::decodeOgg("fuzz.ogg", bytes, error);
    return 0;
}

namespace {
// The bytes as a file of the data folder (a fresh folder per process).
std::string dataFile(const std::string& name, const uint8_t* data, size_t size) {
    // Runs on the first call only, and points the app's data path at the folder before a loader
    // looks there.
    static const std::string folder = [] {
        std::string f = (std::filesystem::temp_directory_path() / ("fd-fuzz-data-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(f);
        engine::App::setPersistentDataPath(f);
        return f;
    }();
    // Clears what the previous input left, including files the loaders wrote themselves, so a
    // result depends on this input alone and can be reproduced.
    for (auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(e.path());
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
}  // namespace

int saveStore(const uint8_t* data, size_t size) {
    quietLog();
    // The file must be in place before the components that read it are added.
    dataFile("save.json", data, size);
    engine::World world;
    engine::GameObject* root = world.createObject("Managers");
    auto* store = root->addComponent<game::SaveManager>();
    // Set ahead of the Save below, whose file is read back straight afterwards.
    store->setWriter(std::make_unique<game::SyncSaveWriter>());
    // The managers whose records need no content: each reads its record as at a start.
    root->addComponent<game::SoundManager>();
    root->addComponent<game::TutorialManager>();
    root->addComponent<game::DailySpinManager>();
    root->addComponent<game::DailyGiftManager>();
    root->addComponent<game::ShopManager>();
    root->addComponent<game::ThemeManager>();
    root->addComponent<game::MobileAdsManager>();
    store->Save();  // sets a damaged file aside, writes the document again
    (void)game::SaveFile::read(game::SaveManager::SaveFilePath());
    // Takes the managers down while their world still exists; the next input builds its own.
    world.destroyImmediate(root);
    return 0;
}

int localisationFile(const uint8_t* data, size_t size) {
    quietLog();
    dataFile("localisation.json", data, size);
    engine::Localization::loadChosenLanguage();
    return 0;
}

int utcMoment(const uint8_t* data, size_t size) {
    int64_t ms = 0;
    // Only a moment the parser accepts is formatted again, so extreme dates reach utcStamp too.
    if (engine::Clock::parseIso(std::string(text(data, size)), ms)) (void)game::SaveFile::utcStamp(ms);
    return 0;
}

int consentAnswer(const uint8_t* data, size_t size) {
    quietLog();
    (void)game::MobileAdsManager::LocationFromAnswer(std::string(text(data, size)));
    return 0;
}

int pngImage(const uint8_t* data, size_t size) {
    quietLog();
    const std::string path = dataFile("picture.png", data, size);
    std::string error;
    (void)engine::Texture::load(path, &error);
    return 0;
}

int ttfFont(const uint8_t* data, size_t size) {
    quietLog();
    static const bool ready = TTF_Init() == 0;
    // Inputs above 1,048,576 bytes are skipped, which also keeps the cast to int below in range.
    if (!ready || size > (1u << 20)) return 0;
    // SDL reads the caller's bytes in place, so they must outlive the font. The 1 hands the stream
    // to SDL_ttf, which closes it even when opening fails.
    TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, 24);
    if (!font) return 0;
    // The letters outside ASCII make the font look up glyphs it may lack. A failed rendering gives
    // null and leaves nothing to free.
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Fabric Dash ğüş ñ", SDL_Color{255, 255, 255, 255})) SDL_FreeSurface(s);
    int w = 0, h = 0;
    (void)TTF_SizeUTF8(font, "WWW", &w, &h);
    TTF_CloseFont(font);
    return 0;
}

// Names match exactly, case included. FuzzMain.cpp aborts on the null answer, so a misspelt target
// cannot pass for a run that finds nothing.
Entry entryNamed(const std::string& name) {
    if (name == "store") return saveStore;
    if (name == "localisation") return localisationFile;
    if (name == "utc") return utcMoment;
    if (name == "consent") return consentAnswer;
    if (name == "png") return pngImage;
    if (name == "ttf") return ttfFont;
    if (name == "save") return saveDocument;
    if (name == "content") return contentFile;
    if (name == "input") return inputScript;
    if (name == "obj") return objMesh;
    if (name == "wav") return wavClip;
    if (name == "ogg") return oggClip;
    return nullptr;
}

}  // namespace fuzz
