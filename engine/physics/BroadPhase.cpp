#include "engine/physics/BroadPhase.h"

namespace engine {

void BroadPhase::buildStatic(const std::vector<Proxy>& statics) {
    statics_ = statics;
    staticLarge_.clear();
    staticGrid_.clear();
    for (uint32_t i = 0; i < statics_.size(); ++i) {
        SpatialHash::CellRange r = staticGrid_.range(statics_[i].box);
        if (r.count() > kMaxCells) {
            staticLarge_.push_back(i);
            continue;
        }
        for (int x = r.lo[0]; x <= r.hi[0]; ++x)
            for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                for (int z = r.lo[2]; z <= r.hi[2]; ++z) staticGrid_.add(SpatialHash::key(x, y, z), i);
    }
    staticGrid_.build();
}

}  // namespace engine
