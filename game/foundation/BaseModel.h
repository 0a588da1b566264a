#pragma once
// Base of the framework's data records (shop items and categories, awards). Records travel on the
// event bus in EventParam::model, so the base only needs to be polymorphic.

namespace game {

class BaseModel {
public:
    virtual ~BaseModel() = default;
};

}  // namespace game
