/*
 * Keeps a model's material in step with the pattern key of its item. Awake builds the table from
 * two parallel lists; Update then looks up the item's key, holds on to the result until the key
 * changes, and applies the material according to the object's tag. The same material is handed to
 * the item as its dressMat. A separate routine sets one blended material on the dress mesh after a
 * short wait.
 */
#include "game/runner/DressController.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderFields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/runner/CollectibleBehaviour.h"

namespace game {

FD_COMPONENT(DressController);

void DressController::visit(engine::Fields& f) {
    f("collectibleBehaviour", collectibleBehaviour);
    f("dressMesh", dressMesh);
    f("fabricMesh", fabricMesh);
    f("patternNames", patternNames);
    f("patternMats", patternMats);
    f("prevMat", prevMat);
    f("nextMat", nextMat);
    f("patternChange", patternChange);
}

void DressController::Awake() { getPatterns(); }

void DressController::Update() { changePattern(); }

// Folds x into a period of 2 x length and mirrors the second half: with length 2, x = 3 gives 1.
// fmod keeps the sign of x, so a negative phase is shifted up by one period: x = -1 becomes 3 and
// gives 1. The early return keeps fmod from dividing by zero.
float DressController::tri(double x, double length) {
    if (length <= 0) return 0;
    double phase = std::fmod(x, 2 * length);
    if (phase < 0) phase += 2 * length;
    return static_cast<float>(phase <= length ? phase : 2 * length - phase);
}

void DressController::getPatterns() {
    patternDic.clear();
    // Forces a new lookup; the remembered material may belong to the old table.
    lookedUp_ = false;
    const size_t n = std::min(patternNames.size(), patternMats.size());
    if (patternMats.size() < patternNames.size())
        engine::Log::warning(gameObject()->name + ": fewer pattern materials than pattern names");
    for (size_t i = 0; i < n; ++i) patternDic[patternNames[i]] = patternMats[i];  // a repeated key keeps the later
}

void DressController::changePattern() {
    CollectibleBehaviour* item = collectibleBehaviour.get();
    if (!item) return;
    // The key changes at pattern gates only; the table is looked up again then.
    if (!lookedUp_ || item->patternName != lookedUpKey_) {
        // A key without an entry is remembered as null, so it is searched for once and the model
        // keeps its look until the key changes.
        auto it = patternDic.find(item->patternName);
        lookedUp_ = true;
        lookedUpKey_ = item->patternName;
        lookedUpMat_ = it == patternDic.end() ? nullptr : it->second;
    }
    if (!lookedUpMat_) return;
    const std::shared_ptr<engine::Material>& m = lookedUpMat_;
    engine::GameObject* self = gameObject();
    if (self->compareTag("Fabric")) {
        if (engine::SkinnedMeshRenderer* fabric = fabricMesh.get(); fabric && fabric->sharedMaterial() != m) {
            // The surface's own copy starts each blend, so it creeps toward the pattern frame by frame.
            const float w = tri(engine::Time::time(), 2) * 0.5f;
            // w swings from 0 to 1 and back as time advances by 4: at time 3, tri gives 1 and w is
            // 0.5.
            const std::shared_ptr<engine::Material>& own = fabric->material();
            own->lerp(*own, *m, w);
        }
    }
    if (self->compareTag("Dress")) {
        if (engine::MeshRenderer* dress = dressMesh.get(); dress && dress->sharedMaterial() != m) dress->setSharedMaterial(m);
    }
    if (item->dressMat != m) item->dressMat = m;
}

engine::Routine DressController::changePatternCRT() {
    patternChange = true;
    engine::MeshRenderer* dress = dressMesh.get();
    prevMat = dress ? dress->sharedMaterial() : nullptr;
    co_await engine::WaitForSeconds(0.1f);
    CollectibleBehaviour* item = collectibleBehaviour.get();
    const std::string key = item ? item->patternName : std::string();
    auto it = patternDic.find(key);
    nextMat = it == patternDic.end() ? nullptr : it->second;
    engine::Log::info("Matname==><" + key);
    // The mesh is fetched again because the pointer taken before the wait may no longer be valid.
    if ((dress = dressMesh.get()) && prevMat && nextMat) {
        // Blending into a clone leaves prevMat, which other surfaces may share, unchanged.
        auto blend = prevMat->clone();
        blend->lerp(*prevMat, *nextMat, tri(engine::Time::time(), 1));
        dress->setSharedMaterial(blend);
    }
    patternChange = false;
}

}  // namespace game
