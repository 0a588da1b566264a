#pragma once
// A world with a save store on a fresh data folder, where managers are made from content (the
// shipped files or a document written in the test) so their catalogue is set before they start.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/TempDataDir.h"
#include "engine/Engine.h"
#include "engine/content/ContentLoader.h"
#include "game/foundation/EventManager.h"
#include "game/persistence/SaveManager.h"
#include "support/TestWorld.h"

struct EconomyWorld {
    TempDataDir data;
    TestWorld t;
    game::SaveManager* store = nullptr;
    std::vector<std::unique_ptr<engine::GameObject>> built;

    // `saveText`, when given, is the save document found at start.
    explicit EconomyWorld(const std::string& saveText = "") {
        if (!saveText.empty()) {
            std::filesystem::create_directories(data.path);
            std::ofstream(data.file("save.json")) << saveText;
        }
        t.make("EventManager")->addComponent<game::EventManager>();
        store = t.make("SaveManager")->addComponent<game::SaveManager>();
    }
    // A copy of a content file's root placed in the world (its components start now).
    engine::GameObject* place(const std::string& templatePath) {
        engine::GameObject* proto = engine::ContentLoader::loadTemplate(templatePath);
        return proto ? t.world.instantiate(*proto) : nullptr;
    }
    // A copy of the first object of a document given as text.
    engine::GameObject* placeDoc(const std::string& docText) {
        auto objects = engine::ContentLoader::buildObjects(engine::Json::parse(docText), "test");
        engine::GameObject* placed = t.world.instantiate(*objects.at(0));
        for (auto& o : objects) built.push_back(std::move(o));
        return placed;
    }
    std::string saved() {
        store->Save();
        std::ifstream in(data.file("save.json"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};
