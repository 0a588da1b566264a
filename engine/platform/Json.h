#pragma once
// JSON nodes with member order kept (nlohmann ordered objects).
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}  // namespace engine
