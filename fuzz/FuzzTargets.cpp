/*
 * Feeds arbitrary bytes to the game's loaders, one function per loader. Each silences the log,
 * passes the input on in the form its loader takes, drops the result and returns 0, so refused
 * input counts as a normal run. entryNamed() turns a target's name into the function that the
 * caller then runs for each input.
 */
#include "fuzz/FuzzTargets.h"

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
#include "game/persistence/RecordReader.h"
#include "game/persistence/SaveFile.h"

namespace fuzz {
namespace {

// A view into the caller's bytes: nothing is copied and no terminating zero follows, so its length
// must be respected.
std::string_view text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// Log lines are part of what runs, but thousands a second would only slow the search down.
void quietLog() {
    // The static's initialiser runs on the first call only; later calls cost just a check.
    static const bool once = [] {
        engine::Log::setStderr(false);
        return true;
    }();
    (void)once;
}

}  // namespace

int saveDocument(const uint8_t* data, size_t size) {
    quietLog();
    // SaveFile::read takes a path, so the input goes through a real file. The process id keeps
    // fuzzers running side by side from overwriting each other's file, and each process reuses its
    // one name.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fd-fuzz-save-" + std::to_string(::getpid()) + ".json")).string();
    {
        // The inner block closes the stream, so all bytes are flushed before the read. Truncating
        // removes the tail of a longer earlier input.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::SaveFile::ReadResult r = game::SaveFile::read(path);
    if (r.document.is_object()) {
        for (auto it = r.document.begin(); it != r.document.end(); ++it) {
            game::RecordReader read(*it, it.key());
            // Every key is read as each type, whatever the record holds, so mismatched types and
            // out-of-range numbers are exercised too.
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
    // Only ContentError counts as a refusal. Another exception type leaves the function and shows
    // up as a fault.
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
    // The decoder is given a vector, so the input is copied into one of exactly its size.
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

// Names match exactly, case included. FuzzMain aborts on the null answer, so a misspelt target
// stops at its first input.
Entry entryNamed(const std::string& name) {
    if (name == "save") return saveDocument;
    if (name == "content") return contentFile;
    if (name == "input") return inputScript;
    if (name == "obj") return objMesh;
    if (name == "wav") return wavClip;
    if (name == "ogg") return oggClip;
    return nullptr;
}

}  // namespace fuzz
