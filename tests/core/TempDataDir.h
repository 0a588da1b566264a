/*
 * Names the folder after the process id and a counter, so test processes running side by side, and
 * several guards in one process, do not share files.
 */
#pragma once
// A fresh persistent data folder for one test, removed afterwards.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "engine/platform/App.h"

struct TempDataDir {
    std::string path;
    // Only clears and names the folder; a test that writes a file itself has to create the folder
    // first.
    TempDataDir() {
        static std::atomic<int> counter{0};
        path = (std::filesystem::temp_directory_path() /
                ("fd-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        std::filesystem::remove_all(path);
        engine::App::setPersistentDataPath(path);
    }
    ~TempDataDir() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
};
