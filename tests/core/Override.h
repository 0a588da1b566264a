#pragma once
// Sets a global (a link entry, a switch) for the life of the guard and puts the old value back.
#include <utility>

template <class T>
class Override {
public:
    Override(T& slot, T value) : slot_(slot), saved_(std::move(slot)) { slot_ = std::move(value); }
    ~Override() { slot_ = std::move(saved_); }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;

private:
    T& slot_;
    T saved_;
};
