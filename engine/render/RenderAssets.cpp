/*
 * Turns content references and JSON descriptions into shared meshes, materials, textures and
 * sprites, and reads those resources into component fields. A lookup by reference consults a cache
 * for its resource type, otherwise uses a built-in shape or a file under App::contentDir(), and
 * stores the result only on success. Materials and sprites fetch file textures through the same
 * texture lookup, so they share its cache. Inline JSON objects are not entered in the material or
 * texture cache. The field readers at the end pick a route by JSON type and report failed lookups
 * through the Fields context.
 */
#include "engine/render/RenderAssets.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/platform/App.h"
#include "engine/platform/FileRead.h"
#include "engine/platform/JsonRead.h"

namespace engine {
namespace {
// Each resource type gets its own static map, so a mesh and a texture may use the same reference
// without clashing. The maps hold owning pointers, which keeps resources alive until clear().
template <class R> std::map<std::string, std::shared_ptr<R>>& cache() {
    static std::map<std::string, std::shared_ptr<R>> c;
    return c;
}

// Returns false so that bool helpers can report and fail in one statement; a null `error` just
// drops the text.
bool setError(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

// Content references are relative paths inside the content folder.
bool safeRef(const std::string& ref, std::string* error) {
    if (ref.empty()) return setError(error, "empty reference");
    // Any ".." is refused, even inside a name: "a..b" fails just like "../a".
    if (ref[0] == '/' || ref.find('\\') != std::string::npos || ref.find("..") != std::string::npos)
        return setError(error, "\"" + ref + "\" is not a path inside the content folder");
    return true;
}

bool readText(const std::string& path, std::string& out, std::string* error) {
    std::string problem;
    if (FileRead::read(path, FileRead::kAssetFileBytes, out, problem) != FileRead::Status::Read)
        return setError(error, problem);
    return true;
}

// Takes either a string for Color::fromHex or an array of 3 or 4 numbers. Alpha defaults to 1, so
// [1, 0.5, 0] gives (1, 0.5, 0, 1). Components are not clamped, and an array that fails leaves
// `out` untouched.
bool readColor(const Json& j, Color& out) {
    if (j.is_string()) return Color::fromHex(j.get<std::string>().c_str(), out);
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool readVec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
}  // namespace

std::shared_ptr<Mesh> RenderAssets::mesh(const std::string& ref, std::string* error) {
    auto& c = cache<Mesh>();
    // A hit returns before the reference is checked, and leaves `error` as it was.
    if (auto it = c.find(ref); it != c.end()) return it->second;
    std::shared_ptr<Mesh> m;
    if (ref == "box") m = Mesh::box();
    else if (ref == "plane") m = Mesh::plane();
    else if (ref == "quad") m = Mesh::quad();
    else if (ref == "sphere") m = Mesh::sphere();
    else if (ref == "cylinder") m = Mesh::cylinder();
    else if (ref == "cone") m = Mesh::cone();
    else if (ref == "capsule") m = Mesh::capsule();
    else {
        // Built-in names have been matched by now, so a file called "box" in the content folder is
        // never reached through this function.
        if (!safeRef(ref, error)) return nullptr;
        std::string path = App::contentDir() + "/" + ref + ".obj", text, why;
        if (!readText(path, text, error)) return nullptr;
        m = Mesh::fromObj(text, &why);
        if (!m) {
            setError(error, path + ": " + why);
            return nullptr;
        }
        m->name = ref;
    }
    // Failures returned earlier, so they are not remembered and a later call tries the file again.
    c[ref] = m;
    return m;
}

std::shared_ptr<Material> RenderAssets::material(const std::string& ref, std::string* error) {
    auto& c = cache<Material>();
    if (auto it = c.find(ref); it != c.end()) return it->second;
    if (!safeRef(ref, error)) return nullptr;
    std::string path = App::contentDir() + "/" + ref + ".json", text, why;
    if (!readText(path, text, error)) return nullptr;
    Json j;
    if (!json::parse(text, j)) {
        setError(error, path + ": not valid JSON");
        return nullptr;
    }
    auto m = materialFromJson(j, &why);
    if (!m) {
        setError(error, path + ": " + why);
        return nullptr;
    }
    // materialFromJson may already have named the material after its pattern; the reference is
    // used only when neither a name nor a pattern was given.
    if (m->name.empty()) m->name = ref;
    // Every later caller gets this same object, so a change to it shows for all its users.
    c[ref] = m;
    return m;
}

// Starts from a default Material and applies the members one by one. An unknown member or a bad
// value rejects the whole material, so a misspelt key is reported instead of being ignored.
std::shared_ptr<Material> RenderAssets::materialFromJson(const Json& j, std::string* error) {
    if (!j.is_object()) {
        setError(error, "a material is an object or the name of a material file");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    // Pattern, ink and cells are gathered first and combined after the loop, because the result
    // must not depend on the order of the members.
    Texture::Pattern pattern = Texture::Pattern::Solid;
    bool hasPattern = false;
    Color ink(0.45f, 0.45f, 0.45f, 1);
    int cells = 8;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        bool ok = true;
        // The comma expressions assign and then yield true, so `ok` reflects only the type check
        // before them. For "cells" the assigned value is tested too: 0 or -3 is refused.
        // `hasPattern` is set only once the pattern name has been recognised.
        if (k == "name") ok = v.is_string() && (m->name = v.get<std::string>(), true);
        else if (k == "color") ok = readColor(v, m->color);
        else if (k == "ink") ok = readColor(v, ink);
        else if (k == "pattern") ok = v.is_string() && Texture::patternFromName(v.get<std::string>(), pattern) && (hasPattern = true);
        else if (k == "cells") ok = v.is_number_integer() && (cells = v.get<int>()) > 0;
        else if (k == "transparent") ok = v.is_boolean() && (m->transparent = v.get<bool>(), true);
        else if (k == "textureScale") ok = readVec2(v, m->textureScale);
        else if (k == "textureOffset") ok = readVec2(v, m->textureOffset);
        else if (k == "texture") {
            std::string why;
            // A null here goes to textureFromJson, which refuses it; to have no texture, leave the
            // member out.
            m->texture = v.is_string() ? texture(v.get<std::string>(), &why) : textureFromJson(v, &why);
            if (!m->texture) {
                setError(error, "texture: " + why);
                return nullptr;
            }
        } else if (k == "floats") {
            ok = v.is_object();
            // `ok` is tested before the iterator, so a value that is not an object is never walked
            // and the first bad entry ends the loop.
            for (auto f = v.begin(); ok && f != v.end(); ++f) {
                ok = f.value().is_number();
                if (ok) m->floats[f.key()] = f.value().get<float>();
            }
        } else if (k == "colors") {
            ok = v.is_object();
            for (auto f = v.begin(); ok && f != v.end(); ++f) ok = readColor(f.value(), m->colors[f.key()]);
        } else {
            setError(error, "unknown material member \"" + k + "\"");
            return nullptr;
        }
        if (!ok) {
            setError(error, "bad value for \"" + k + "\"");
            return nullptr;
        }
    }
    // An explicit texture wins over a pattern, and a solid pattern needs no texture because the
    // colour alone covers it. The background is white since the material colour multiplies the
    // texture: with colour (1, 0.5, 0.5) the default ink of 0.45 shows as (0.45, 0.225, 0.225).
    if (hasPattern && !m->texture && pattern != Texture::Pattern::Solid)
        m->texture = Texture::pattern(pattern, Color::white(), ink, cells);
    if (m->name.empty() && hasPattern) m->name = Texture::patternName(pattern);
    return m;
}

std::shared_ptr<Texture> RenderAssets::texture(const std::string& ref, std::string* error) {
    auto& c = cache<Texture>();
    if (auto it = c.find(ref); it != c.end()) return it->second;
    if (!safeRef(ref, error)) return nullptr;
    auto t = Texture::load(App::contentDir() + "/" + ref + ".png", error);
    if (!t) return nullptr;
    t->name = ref;
    c[ref] = t;
    return t;
}

// The pattern is resolved before the other members are read, since nothing can be made without it.
// Unlike in a material, the default ink is black, and the background can be chosen.
std::shared_ptr<Texture> RenderAssets::textureFromJson(const Json& j, std::string* error) {
    if (!j.is_object() || !j.contains("pattern") || !j["pattern"].is_string()) {
        setError(error, "a texture is a content path or {\"pattern\": ...}");
        return nullptr;
    }
    Texture::Pattern p;
    if (!Texture::patternFromName(j["pattern"].get<std::string>(), p)) {
        setError(error, "unknown pattern \"" + j["pattern"].get<std::string>() + "\"");
        return nullptr;
    }
    Color background = Color::white(), ink = Color::black();
    int cells = 8, size = 64;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& v = it.value();
        bool ok = true;
        // Already handled above; without this skip it would fall through to the unknown member
        // case.
        if (k == "pattern") continue;
        if (k == "background") ok = readColor(v, background);
        else if (k == "ink") ok = readColor(v, ink);
        else if (k == "cells") ok = v.is_number_integer() && (cells = v.get<int>()) > 0;
        else if (k == "size") ok = v.is_number_integer() && (size = v.get<int>()) >= 2 && size <= 4096;
        else ok = false;
        if (!ok) {
            setError(error, "bad texture member \"" + k + "\"");
            return nullptr;
        }
    }
    return Texture::pattern(p, background, ink, cells, size);
}

std::shared_ptr<RenderSprite> RenderAssets::sprite(const std::string& ref, std::string* error) {
    // Built-in pictures come before the cache and the files, so a content file with the same name
    // is hidden by them.
    if (auto s = RenderSprite::builtin(ref)) return s;
    auto& c = cache<RenderSprite>();
    if (auto it = c.find(ref); it != c.end()) return it->second;
    // Going through texture() applies the path check and shares the picture with materials that
    // use the same reference.
    auto t = texture(ref, error);
    if (!t) return nullptr;
    auto s = RenderSprite::fromTexture(t, ref);
    c[ref] = s;
    return s;
}

// Drops only the maps' own references. The next request for a reference loads a new object with a
// new id, while existing users keep the old one, so the two no longer share changes.
void RenderAssets::clear() {
    cache<Mesh>().clear();
    cache<Material>().clear();
    cache<Texture>().clear();
    cache<RenderSprite>().clear();
}

// ---- content fields ----

namespace {
// Common path of the four field readers: null clears the field without an error, a string goes to
// `byRef` and an object to `byObject`. A lookup that answers none leaves the field empty and
// reports its reason under the field's name. Both callbacks are called with two arguments, because
// default arguments are lost when a function is passed as a pointer.
template <class R, class ByRef, class ByObject>
void readResource(const Json& j, std::shared_ptr<R>& v, Fields& f, const char* name, const char* what, ByRef byRef, ByObject byObject) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    std::string why;
    if (j.is_string()) v = byRef(j.get<std::string>(), &why);
    else if (j.is_object()) v = byObject(j, &why);
    else why = std::string("expected ") + what + ", got " + Fields::describe(j);
    if (!v) f.context().fail(name, why);
}

// Stands in for the object route, which meshes lack. It writes through `why` unchecked, which
// holds because readResource passes the address of a local string.
std::shared_ptr<Mesh> noMeshObject(const Json&, std::string* why) {
    *why = "a mesh is named by a string";
    return nullptr;
}
std::shared_ptr<RenderSprite> noSpriteObject(const Json&, std::string* why) {
    *why = "a sprite is named by a string";
    return nullptr;
}
}  // namespace

void FieldTraits<std::shared_ptr<Mesh>>::read(const Json& j, std::shared_ptr<Mesh>& v, Fields& f, const char* name) {
    readResource(j, v, f, name, "a mesh name", RenderAssets::mesh, noMeshObject);
}
void FieldTraits<std::shared_ptr<Material>>::read(const Json& j, std::shared_ptr<Material>& v, Fields& f, const char* name) {
    // A string gives the cached material shared by all its users; an object gives this field a
    // material of its own.
    readResource(j, v, f, name, "a material name or object", RenderAssets::material, RenderAssets::materialFromJson);
}
void FieldTraits<std::shared_ptr<Texture>>::read(const Json& j, std::shared_ptr<Texture>& v, Fields& f, const char* name) {
    readResource(j, v, f, name, "a texture name or pattern", RenderAssets::texture, RenderAssets::textureFromJson);
}
void FieldTraits<std::shared_ptr<RenderSprite>>::read(const Json& j, std::shared_ptr<RenderSprite>& v, Fields& f, const char* name) {
    readResource(j, v, f, name, "a sprite name", RenderAssets::sprite, noSpriteObject);
}

}  // namespace engine
