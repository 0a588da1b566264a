/*
 * Keeps one shared clip per name for the whole process. load answers from the cache, or checks the
 * name, reads the file and decodes it; an OGG may stay undecoded while no device needs its
 * samples, and decodeWaiting later completes it in place. Content fields take the same path
 * through FieldTraits, which reports a clip that cannot be loaded as a failure of the field.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <map>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
std::map<std::string, AudioClipRef>& cache() {
    static std::map<std::string, AudioClipRef> c;
    return c;
}

// Subfolders pass, as in "ui/click". Only a whole path part equal to ".." is refused, so "a..b"
// passes too.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

// A headless run plays against the length of a clip only; a window or a page decodes at load,
// so that no play waits for a decode. A device opened anyway decodes what waits (decodeWaiting).
bool decodeAtFirstUse() {
    if (!App::isHeadless()) return false;
    const AudioSystem* audio = World::exists() ? World::current().findSystem<AudioSystem>() : nullptr;
    return !(audio && audio->hasDevice());
}

bool readAll(const std::filesystem::path& file, std::vector<uint8_t>& out) {
    std::string text, problem;
    const FileRead::Status status = FileRead::read(file.string(), FileRead::kAssetFileBytes, text, problem);
    // Only a refused read is logged here. Other failures stay quiet because load tries .wav first,
    // and for an OGG clip that file is normally missing.
    if (status == FileRead::Status::Refused) Log::error("[Audio] " + problem);
    if (status != FileRead::Status::Read) return false;
    out.assign(text.begin(), text.end());
    return true;
}
}  // namespace

AudioClipRef AudioClipLibrary::load(const std::string& name) {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    AudioClipRef clip;
    if (!safeName(name)) {
        Log::error("[Audio] Not a clip name: \"" + name + "\"");
    } else {
        std::filesystem::path dir = std::filesystem::path(App::contentDir()) / "sounds";
        std::vector<uint8_t> bytes;
        std::filesystem::path found;
        for (const char* ext : {".wav", ".ogg"}) {
            std::filesystem::path file = dir / (name + ext);
            if (readAll(file, bytes)) {
                found = file;
                break;
            }
        }
        if (found.empty()) {
            Log::error("[Audio] No clip \"" + name + "\" (.wav or .ogg) in " + dir.string());
        } else {
            std::string error;
            // Judged by content, as decode does, so OGG data in a .wav file can wait too.
            const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
            clip = ogg && decodeAtFirstUse() ? AudioClip::decodeOggLater(name, std::move(bytes), error) : AudioClip::decode(name, bytes, error);
            if (!clip) Log::error("[Audio] Cannot read " + found.string() + ": " + error);
        }
    }
    // A file added after a failed load is not found until clearCache.
    c[name] = clip;  // failures too: one error line per name
    return clip;
}

// Clips held elsewhere live on, but the next load of their name makes a separate clip and
// decodeWaiting no longer reaches the old one.
void AudioClipLibrary::clearCache() { cache().clear(); }

void AudioClipLibrary::decodeWaiting() {
    for (auto& [name, clip] : cache())
        if (clip && clip->waiting()) clip->decoded();
}

void FieldTraits<AudioClipRef>::read(const Json& j, AudioClipRef& clip, Fields& f, const char* name) {
    if (j.is_null()) {
        clip = nullptr;
        return;
    }
    if (!j.is_string()) f.context().fail(name, "expected the name of a clip in content/sounds, got " + Fields::describe(j));
    // load logs a bad name once and caches the null clip; the check below still fails each field
    // that names it.
    clip = AudioClipLibrary::load(j.get<std::string>());
    if (!clip) f.context().fail(name, "no readable clip \"" + j.get<std::string>() + "\" in content/sounds");
}

}  // namespace engine
