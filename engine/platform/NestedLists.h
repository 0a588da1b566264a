#pragma once
// Lists for a step that may run again inside itself (a destroy step that destroys at once, a
// contact handler that removes a shape): one list per nesting level, each kept with its capacity,
// so that the everyday runs of the step allocate nothing.
//
//   static NestedLists<Event> scratch;
//   NestedLists<Event>::Lease exits(scratch);   // exits.list: empty, yours until the lease ends
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

template <class T> class NestedLists {
public:
    class Lease {
    public:
        explicit Lease(NestedLists& owner) : list(owner.take()), owner_(owner) {}
        ~Lease() {
            list.clear();
            --owner_.depth_;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

        std::vector<T>& list;

    private:
        NestedLists& owner_;
    };

private:
    std::vector<T>& take() {
        if (depth_ == levels_.size()) levels_.push_back(std::make_unique<std::vector<T>>());
        return *levels_[depth_++];
    }
    std::vector<std::unique_ptr<std::vector<T>>> levels_;
    std::size_t depth_ = 0;
};

}  // namespace engine
