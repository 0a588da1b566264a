#pragma once
// Clips by name from content/sounds/<name>.wav or <name>.ogg, decoded once and shared.
// In content an audio clip field is the clip's name: {"audioClip": "pickup_item"}. In a headless
// run (no sound device) an OGG clip is decoded at its first use instead: the run needs only the
// length of what it plays. Opening a device decodes the waiting ones, so no play waits for one.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"

namespace engine {

class AudioClipLibrary {
public:
    // Answers none and logs an error when there is no such clip or it cannot be read. Names are
    // plain file names inside content/sounds: no folders that climb out of it.
    static AudioClipRef load(const std::string& name);
    static void clearCache();
    // Decodes every cached clip still waiting (called once a sound device is open).
    static void decodeWaiting();
};

template <> struct FieldTraits<AudioClipRef> {
    static void read(const Json& j, AudioClipRef& clip, Fields& f, const char* name);
    static void copy(AudioClipRef& dst, const AudioClipRef& src, const Remap&) { dst = src; }
};

}  // namespace engine
