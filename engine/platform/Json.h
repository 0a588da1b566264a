#pragma once
// JSON nodes with member order kept; members are found by hash in larger objects (IndexedMap.h).
#include <nlohmann/json.hpp>

#include "engine/platform/IndexedMap.h"

namespace engine {
using Json = nlohmann::basic_json<IndexedMap>;
}  // namespace engine
