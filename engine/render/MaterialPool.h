#pragma once
// Materials lent out for a while and used again once let go: a surface that needs values of its
// own for a moment (a blend between two shared materials) takes one instead of a new copy, and
// drops it by taking a shared material again. A material is free when the pool alone holds it, so
// one is never lent to two holders at once and cannot be given back twice. Main thread only.
#include <memory>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

class MaterialPool {
public:
    // A material nobody else holds, set to `look`'s values (a new one when every one is out).
    std::shared_ptr<Material> take(const Material& look);

    int size() const { return static_cast<int>(materials_.size()); }
    // Materials out now (held by someone besides the pool).
    int lent() const;

private:
    std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace engine
