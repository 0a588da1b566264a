#pragma once
// A settings asset shared by the whole game, loaded once by the name of its type from
// content/settings/<TypeName>.json (the fields of T's visit list). Without such a file it starts
// from a fresh instance with default values.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/Fields.h"
#include "engine/platform/App.h"
#include "engine/platform/Log.h"
#include "game/foundation/TypeName.h"

namespace game {

template <class T>
class SingletonSettingsAsset {
public:
    virtual ~SingletonSettingsAsset() = default;

    static T& Instance() {
        if (!instance_) instance_ = load();
        return *instance_;
    }

    // Forgets the loaded asset; the next Instance() loads it again.
    static void Unload() { instance_.reset(); }

    // Where the asset of T is looked for, relative to the content folder.
    static std::string assetPath() { return "settings/" + typeNameOf<T>() + ".json"; }

private:
    static inline std::unique_ptr<T> instance_;

    static std::unique_ptr<T> load() {
        auto asset = std::make_unique<T>();
        const std::string name = typeNameOf<T>();
        if (!std::filesystem::exists(engine::App::contentDir() + "/" + assetPath())) {
            engine::Log::info("Creating Resources/" + name + ".asset");
            return asset;
        }
        try {
            engine::Json doc = engine::ContentLoader::readFile(assetPath());
            engine::ReadContext ctx;
            ctx.file = engine::App::contentDir() + "/" + assetPath();
            ctx.component = name;
            ctx.resolvePath = [](const std::string&) -> engine::GameObject* { return nullptr; };
            ctx.loadTemplate = [](const std::string& p) { return engine::ContentLoader::loadTemplate(p); };
            if (!doc.is_object()) ctx.fail("", "expected an object of settings");
            engine::Fields reader = engine::Fields::reader(doc, ctx);
            asset->visit(reader);
            for (auto& fix : ctx.fixups) fix();
        } catch (const engine::ContentError& e) {
            engine::Log::error("[" + name + "] Cannot read the settings asset, using default values: " + e.what());
            asset = std::make_unique<T>();
        }
        return asset;
    }
};

}  // namespace game
