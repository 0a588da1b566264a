/*
 * Holds what contact listeners share: their content fields, the test whether a partner counts, and
 * the reactions that raise level events. A derived listener calls accepts with the object it
 * touched before it reacts. The filters combine, so a partner must pass the start delay and each
 * restriction that is switched on.
 */
#include "game/runner/ContactListener.h"

#include "engine/content/Fields.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Tags.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameConstants.h"

namespace game {

void ContactListener::visit(engine::Fields& f) {
    f("onCollisionEnter", onCollisionEnter);
    f("oCollisionExit", oCollisionExit);
    f("tagRestriction", tagRestriction);
    f("requiredTag", requiredTag);
    f("layerRestriction", layerRestriction);
    f("requiredLayer", requiredLayer);
    f("activatingLatency", activatingLatency);
    f("count", count);
    // The checks below concern values that have just been loaded, so the other modes skip them.
    if (f.mode() != engine::Fields::Mode::Read) return;
    // A misspelt tag or an unnamed layer would make the listener deaf without a word.
    if (tagRestriction && !requiredTag.empty() && !engine::Tags::isKnown(requiredTag))
        f.context().report("requiredTag", "unknown tag \"" + requiredTag + "\" (tags are listed in tags.json)");
    // A mask of everything is exempt because it also contains the unnamed layers.
    if (layerRestriction && requiredLayer != engine::LayerMask::everything()) {
        for (int layer = 0; layer < 32; ++layer)
            if (engine::LayerMask::contains(requiredLayer, layer) && engine::LayerMask::layerToName(layer).empty()) {
                f.context().report("requiredLayer", "layer " + std::to_string(layer) + " has no name (layers are named in layers.json)");
                // One unnamed layer is enough to report the mask.
                break;
            }
    }
}

void ContactListener::Start() {
    // With no tag set, the listener's own tag is used, so a tag restriction then accepts objects
    // tagged like itself.
    if (requiredTag.empty()) requiredTag = gameObject()->tag;
}

bool ContactListener::accepts(const engine::GameObject& other) const {
    // With a latency of 10, contacts are refused until `count` reaches 10 plus kGraceFrames,
    // whatever the partner is.
    if (count < activatingLatency + kGraceFrames) return false;
    if (tagRestriction && !other.compareTag(requiredTag)) return false;
    if (layerRestriction && !engine::LayerMask::contains(requiredLayer, other.layer())) return false;
    return true;
}

void ContactListener::WinLevel() { EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_COMPLETED, EventParam()); }
void ContactListener::LoseLevel() { EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::LEVEL_FAILED, EventParam()); }

// Raises one event per objective; zero or a negative number raises none.
void ContactListener::CompleteObjective(int times) {
    for (int i = 0; i < times; ++i) EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::OBJECTIVE_COMPLETED, EventParam());
}

void ContactListener::FailObjective(int times) {
    for (int i = 0; i < times; ++i) EventManager::TriggerEvent(GameConstants::LEVEL_EVENTS::OBJECTIVE_FAILED, EventParam());
}

}  // namespace game
