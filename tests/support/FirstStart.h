#pragma once
// A data folder whose player has already answered what a first start asks (ad consent) and seen
// the first level's steering tutorial, for tests of what comes after. Keeps the other records of
// a save.json already there.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Json.h"

inline void answerFirstStart(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    const std::filesystem::path file = dataDir / "save.json";
    engine::Json doc = engine::Json::object();
    if (std::ifstream in(file); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        if (!ss.str().empty()) doc = engine::Json::parse(ss.str());
    }
    doc["mobile_ads_manager"]["ads_removed"] = false;
    doc["mobile_ads_manager"]["consent_status"] = 1;
    doc["tutorial_manager"]["gameplayCompleted"] = true;
    std::ofstream(file) << doc.dump();
}
