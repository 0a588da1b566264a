/*
 * Compares remote configuration values with the expected ones and runs the reactions of matching
 * entries. Start and Update each look the value up afresh, so nothing is remembered between
 * frames.
 */
#include "game/services/RemoteConfigListener.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/services/PublisherSdk.h"

namespace game {

FD_COMPONENT(RemoteConfigListener);

void RemoteConfigListenerInfo::visit(engine::Fields& f) {
    f("key", key);
    f("value", value);
    f("onStart", onStart);
    f("onUpdate", onUpdate);
}

void RemoteConfigListener::visit(engine::Fields& f) {
    f("defaultValue", defaultValue);
    f("remoteListenerInfos", remoteListenerInfos);
    f("gameManager", gameManager);
}

// An exact string comparison: with defaultValue "off", an entry expecting "off" also matches while
// its key is missing.
bool RemoteConfigListener::matches(const RemoteConfigListenerInfo& info) const {
    return engine::PublisherSdk::getRemoteValue(info.key, defaultValue) == info.value;
}

void RemoteConfigListener::Start() {
    for (auto& info : remoteListenerInfos)
        if ((!info.onStart.reactions.empty() || info.onStart.listenerCount() > 0) && matches(info)) info.onStart.invoke();
}

void RemoteConfigListener::Update() {
    // Entries without reactions or listeners skip the lookup, as matches() is tested last.
    // Reactions must not add or remove entries, which would invalidate this loop.
    for (auto& info : remoteListenerInfos)
        if ((!info.onUpdate.reactions.empty() || info.onUpdate.listenerCount() > 0) && matches(info)) info.onUpdate.invoke();
}

}  // namespace game
