#pragma once
// Values handed to a popup when it opens and handed back by it when it closes; none is no list.
#include <any>
#include <functional>
#include <optional>
#include <vector>

namespace game {

using PopupData = std::vector<std::any>;
// Called when a popup closes: whether it was cancelled (back key, close button) and its out data.
using PopupClosed = std::function<void(bool cancelled, const std::optional<PopupData>& outData)>;

}  // namespace game
