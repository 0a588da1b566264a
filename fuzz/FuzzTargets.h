#pragma once
// The loaders that read outside bytes, each as one entry a fuzzer (or a regression test) calls
// with arbitrary input. Each answers 0; a fault shows as a sanitizer report or a crash.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

int saveDocument(const uint8_t* data, size_t size);  // save.json and the records read from it
int contentFile(const uint8_t* data, size_t size);   // a scene or template file
int inputScript(const uint8_t* data, size_t size);   // a --input script
int objMesh(const uint8_t* data, size_t size);       // a Wavefront OBJ mesh
int wavClip(const uint8_t* data, size_t size);       // a WAV sound
int oggClip(const uint8_t* data, size_t size);       // an Ogg Vorbis sound
int saveStore(const uint8_t* data, size_t size);     // save.json through the store and the managers' records
int localisationFile(const uint8_t* data, size_t size);  // <data>/localisation.json
int utcMoment(const uint8_t* data, size_t size);     // --utc and a script's "utc"
int consentAnswer(const uint8_t* data, size_t size);  // the consent service's answer
int pngImage(const uint8_t* data, size_t size);      // a PNG picture (sprites, textures)
int ttfFont(const uint8_t* data, size_t size);       // a TrueType font

// The entry of a target by name ("save", "content", "input", "obj", "wav", "ogg", "store",
// "localisation", "utc", "consent", "png", "ttf"); none for others.
using Entry = int (*)(const uint8_t*, size_t);
Entry entryNamed(const std::string& name);

}  // namespace fuzz
