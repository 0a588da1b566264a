/*
 * Enters a light in the current world's RenderSystem while it is enabled, takes it out on disable,
 * and passes its three values to Fields.
 */
#include "engine/render/Light.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/World.h"

namespace engine {

FD_COMPONENT(Light);

void Light::visit(Fields& f) {
    f("color", color);
    f("intensity", intensity);
    f("ambient", ambient);
}

void Light::OnEnable() { World::current().system<RenderSystem>().addLight(*this); }
void Light::OnDisable() { World::current().system<RenderSystem>().removeLight(*this); }

}  // namespace engine
