#pragma once
// Sounds the runner gameplay plays by id ("bkg-music", "success", "pickup_item"): through the
// scene's sound manager when there is one, skipped quietly when there is none (levels built in
// tests, benchmarks). Tests may install their own hooks to hear the calls instead.
#include <functional>
#include <string>

namespace game {

struct RunnerSound {
    static inline std::function<void(const std::string& id, bool loop, float delay)> play;
    static inline std::function<void(const std::string& id)> stop;

    static void Play(const std::string& id, bool loop = false, float delay = 0);
    static void Stop(const std::string& id);
};

}  // namespace game
