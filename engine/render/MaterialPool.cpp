#include "engine/render/MaterialPool.h"

namespace engine {

std::shared_ptr<Material> MaterialPool::take(const Material& look) {
    for (const std::shared_ptr<Material>& m : materials_) {
        if (m.use_count() != 1) continue;
        *m = look;  // reuses the material's own storage for the name and properties
        return m;
    }
    materials_.push_back(std::make_shared<Material>(look));
    return materials_.back();
}

int MaterialPool::lent() const {
    int n = 0;
    for (const std::shared_ptr<Material>& m : materials_) n += m.use_count() > 1;
    return n;
}

}  // namespace engine
