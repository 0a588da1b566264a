#pragma once
// Starts the social SDK and then the analytics SDK at the first frame. `isAppUpdateAvailable` is
// scene data read by the level-end panel's update button; content may also set it from the remote
// configuration through the "SDKManager.SetAppUpdateAvailable" reaction (see RemoteConfigListener).
#include <functional>
#include <string>

#include "game/foundation/SingletonComponent.h"

namespace game {

class SDKManager : public SingletonComponent<SDKManager> {
public:
    bool isAppUpdateAvailable = false;
    static inline std::string notificationToken;  // shared; nothing uses it

    void initFacebook();
    void initFirebase() {}
    void checkUpdate() {}
    // A routine that waits `time` seconds of game time, then runs `task` (start it on a host).
    static engine::Routine ExecuteAfterTime(float time, std::function<void()> task);

    void visit(engine::Fields& f) override;
    void Start() override;
};

}  // namespace game
