#pragma once
// Lets scene elements react to values of the remote configuration: at the first frame each entry
// whose key answers its value runs its onStart reactions; every frame, its onUpdate reactions (for
// as long as the value matches). Missing keys answer `defaultValue`.
#include <string>
#include <vector>

#include "engine/content/ReactionList.h"
#include "engine/scene/Component.h"

namespace game {

struct RemoteConfigListenerInfo {
    std::string key;
    std::string value;
    engine::ReactionList onStart;
    engine::ReactionList onUpdate;
    void visit(engine::Fields& f);
};

class RemoteConfigListener : public engine::Component {
public:
    std::string defaultValue;
    std::vector<RemoteConfigListenerInfo> remoteListenerInfos;
    engine::Ref<engine::GameObject> gameManager;  // not used

    void visit(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    bool matches(const RemoteConfigListenerInfo& info) const;
};

}  // namespace game
