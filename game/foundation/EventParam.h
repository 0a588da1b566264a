#pragma once
// The payload of one raise on the event bus. One record is shared by reference with every listener
// of that raise, so a value written by one listener is seen by the next.
#include <any>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class BaseModel;

class EventParam {
public:
    using Dictionary = std::map<std::string, std::any>;

    // Not owned: the record belongs to its manager and is valid for the raise.
    BaseModel* model = nullptr;
    engine::Ref<engine::GameObject> paramObj;
    int32_t paramInt = 0;
    // None unless made by the full constructor (which defaults it to "").
    std::optional<std::string> paramStr;
    const std::type_info* paramType = nullptr;
    std::optional<Dictionary> paramDictionary;

    EventParam() = default;
    explicit EventParam(Dictionary dictionary) : paramDictionary(std::move(dictionary)) {}
    EventParam(BaseModel* model, engine::GameObject* paramObj, int32_t paramInt = 0, std::string paramStr = "",
               const std::type_info* paramType = nullptr, std::optional<Dictionary> paramDictionary = std::nullopt)
        : model(model), paramObj(paramObj), paramInt(paramInt), paramStr(std::move(paramStr)), paramType(paramType),
          paramDictionary(std::move(paramDictionary)) {}

    // paramStr, or "" when it is none.
    const std::string& str() const;
};

}  // namespace game
