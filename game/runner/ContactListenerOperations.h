/*
 * Makes the level operations of a listener type L available to content by name. Each operation
 * looks up the L on the object it is run for and calls the matching method; if there is none, it
 * logs a warning and does nothing else.
 */
#pragma once
// The reaction operations both contact listeners offer, defined under the listener's type name.
#include <string>

#include "engine/content/ReactionList.h"
#include "engine/platform/JsonRead.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

// Returns null after the warning, so callers must test the result.
template <class L>
L* listenerOn(engine::GameObject& g, const char* operation) {
    L* l = g.getComponent<L>();
    if (!l) engine::Log::warning("[ReactionList] " + std::string(operation) + ": " + g.name + " has no contact listener");
    return l;
}

template <class L>
void defineListenerOperations(const std::string& type) {
    using engine::GameObject;
    using engine::Json;
    engine::ReactionList::define(type + ".WinLevel", [](GameObject& g, const Json&) {
        if (L* l = listenerOn<L>(g, "WinLevel")) l->WinLevel();
    });
    engine::ReactionList::define(type + ".LoseLevel", [](GameObject& g, const Json&) {
        if (L* l = listenerOn<L>(g, "LoseLevel")) l->LoseLevel();
    });
    engine::ReactionList::define(type + ".CompleteObjective", [](GameObject& g, const Json& args) {
        // Without arguments one objective is completed; otherwise the first argument is the count
        // and further ones are ignored.
        if (L* l = listenerOn<L>(g, "CompleteObjective")) l->CompleteObjective(args.empty() ? 1 : engine::json::asInt(args[0]));
    });
    engine::ReactionList::define(type + ".FailObjective", [](GameObject& g, const Json& args) {
        if (L* l = listenerOn<L>(g, "FailObjective")) l->FailObjective(args.empty() ? 1 : engine::json::asInt(args[0]));
    });
}

}  // namespace game
