#pragma once
// How render resources appear in content fields (component JSON):
//
//   "mesh":     "box" | "plane" | "quad" | "sphere" | "cylinder" | "cone" | "capsule"
//               (procedural, unit sized: scale the object), or "meshes/dress"
//               (content/meshes/dress.obj, Wavefront OBJ).
//   "material": "materials/red" (content/materials/red.json, shared by every user), or inline:
//               {"name": "pink", "color": "#ff88aa", "pattern": "stripes" | "dots" | "check" | "solid",
//                "ink": "#FFFFFF", "cells": 8, "texture": <texture>, "transparent": false,
//                "textureScale": [1, 1], "textureOffset": [0, 0],
//                "floats": {"_Glossiness": 0.5}, "colors": {"_EmissionColor": "#000000"}}
//               (every member optional; a material file holds the same object).
//   "texture":  "textures/cloth" (content/textures/cloth.png), or a pattern:
//               {"pattern": "dots", "background": "#FFFFFF", "ink": "#000000", "cells": 8, "size": 64}
//   "sprite":   "square" | "circle" | "splat" (built in), or "sprites/splat1" (content/sprites/splat1.png)
//   null sets none. Copies of templates share the resources of the original.
#include <memory>

#include "engine/content/Fields.h"

namespace engine {

class Mesh;
class Material;
class Texture;
class RenderSprite;

template <class R> struct SharedResourceTraits {
    static void copy(std::shared_ptr<R>& dst, const std::shared_ptr<R>& src, const Remap&) { dst = src; }
};

template <> struct FieldTraits<std::shared_ptr<Mesh>> : SharedResourceTraits<Mesh> {
    static void read(const Json& j, std::shared_ptr<Mesh>& v, Fields& f, const char* name);
};
template <> struct FieldTraits<std::shared_ptr<Material>> : SharedResourceTraits<Material> {
    static void read(const Json& j, std::shared_ptr<Material>& v, Fields& f, const char* name);
};
template <> struct FieldTraits<std::shared_ptr<Texture>> : SharedResourceTraits<Texture> {
    static void read(const Json& j, std::shared_ptr<Texture>& v, Fields& f, const char* name);
};
template <> struct FieldTraits<std::shared_ptr<RenderSprite>> : SharedResourceTraits<RenderSprite> {
    static void read(const Json& j, std::shared_ptr<RenderSprite>& v, Fields& f, const char* name);
};

}  // namespace engine
