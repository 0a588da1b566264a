#pragma once
// The files a test reads back: whole texts and JSON Lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/platform/JsonRead.h"

// The whole file as it is on disk ("" when there is none).
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One JSON value a line (analytics.jsonl, --dump-ui, feedback.jsonl); a line that is not JSON fails
// the test.
inline std::vector<engine::Json> readJsonLines(const std::filesystem::path& path) {
    std::vector<engine::Json> out;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        engine::Json j;
        if (engine::json::parse(line, j)) out.push_back(j);
        else ADD_FAILURE() << path << ": not a JSON line: " << line.substr(0, 80);
    }
    return out;
}
