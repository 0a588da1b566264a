// Every seed and every input a fuzzer once crashed on is read again by the loader it broke, under
// the sanitizers of the test build: a fixed fault stays fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/platform/Log.h"
#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

TEST(FuzzInputs, EverySeedAndEveryKeptCrashIsReadWithoutAFault) {
    const char* targets[] = {"save", "content", "input", "obj", "wav", "ogg", "store", "localisation", "utc", "consent", "png", "ttf"};
    for (const char* target : targets) {
        fuzz::Entry entry = fuzz::entryNamed(target);
        ASSERT_NE(entry, nullptr) << target;
        int seeds = 0;
        for (const char* kind : {"corpus", "regressions", "fonts"}) {
            // The font fuzzer starts from the game's own font (too large to keep a copy of).
            if (std::string(kind) == "fonts" && std::string(target) != "ttf") continue;
            const fs::path dir = std::string(kind) == "fonts" ? fs::path(FD_FUZZ_DIR) / ".." / "content" / "fonts"
                                                               : fs::path(FD_FUZZ_DIR) / kind / target;
            if (!fs::is_directory(dir)) continue;
            for (const auto& file : fs::directory_iterator(dir)) {
                if (!file.is_regular_file() || file.path().filename().string().front() == '.') continue;
                if (std::string(kind) == "fonts" && file.path().extension() != ".ttf") continue;
                std::ifstream in(file.path(), std::ios::binary);
                std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                SCOPED_TRACE(file.path().string());
                EXPECT_EQ(entry(bytes.data(), bytes.size()), 0);
                if (std::string(kind) != "regressions") ++seeds;
            }
        }
        EXPECT_GT(seeds, 0) << "no seed inputs for " << target;
    }
    engine::Log::setStderr(true);
}
