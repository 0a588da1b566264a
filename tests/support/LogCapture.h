/*
 * Registers a log sink on construction, removes it on destruction and stores each level and text
 * it is handed in between. The queries scan that list: two compare the whole text, two look for a
 * part, and none considers the level.
 */
#pragma once
// Collects the log lines written while it lives.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

struct LogCapture {
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    int id;
    // The sink holds this object's address, so the object must stay where it was built.
    LogCapture() { id = engine::Log::addSink([this](engine::LogLevel l, const std::string& s) { lines.emplace_back(l, s); }); }
    ~LogCapture() { engine::Log::removeSink(id); }
    bool has(const std::string& text) const {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.second == text; });
    }
    bool contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.second.find(part) != std::string::npos; });
    }
    int count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.second == text; }));
    }
    int countContaining(const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](auto& l) { return l.second.find(part) != std::string::npos; }));
    }
};
