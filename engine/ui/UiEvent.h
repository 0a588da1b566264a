#pragma once
// Code listeners for a UI control's value changes (onValueChanged, onEndEdit).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    int addListener(Listener l) {
        listeners_.emplace_back(nextId_, std::move(l));
        return nextId_++;
    }
    void removeListener(int id) { std::erase_if(listeners_, [&](auto& p) { return p.first == id; }); }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Listeners added or removed by a listener take effect from the next call.
    void invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, l] : copy) l(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
