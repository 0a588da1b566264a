#pragma once
// The notifications of the ad service: a list of handlers run in the order they were added, on the
// thread that raises the event. add() answers an id for remove(); a handler added or removed while
// the event runs takes effect from the next raise.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace game {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int add(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void remove(int id) {
        for (size_t i = 0; i < handlers_.size(); ++i)
            if (handlers_[i].first == id) {
                handlers_.erase(handlers_.begin() + static_cast<long>(i));
                return;
            }
    }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    void invoke(Args... args) const {
        auto current = handlers_;
        for (auto& [id, h] : current)
            if (h) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

using AdEvent = Event<>;
using RewardAdGrantedEvent = Event<const std::string& /*rewardId*/, double /*rewardAmount*/>;

}  // namespace game
