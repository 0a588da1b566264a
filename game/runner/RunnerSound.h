#pragma once
// Sounds the runner gameplay plays by id ("bkg-music", "success", "pickup_item").
//
// The sound manager fills these two hooks when it comes up (Play(id, loop, delay) and Stop(id) of
// the scene's sound singleton); while nobody has filled them the calls are skipped quietly, so the
// runner also plays in scenes and tests without a sound manager. Tests install recorders here.
#include <functional>
#include <string>

namespace game {

struct RunnerSound {
    static inline std::function<void(const std::string& id, bool loop, float delay)> play;
    static inline std::function<void(const std::string& id)> stop;

    static void Play(const std::string& id, bool loop = false, float delay = 0) {
        if (play) play(id, loop, delay);
    }
    static void Stop(const std::string& id) {
        if (stop) stop(id);
    }
};

}  // namespace game
