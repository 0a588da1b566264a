#pragma once
// A list of reactions configured in content: each names a target object, an operation and its
// arguments, e.g. {"target": "Level/Confetti", "call": "SetActive", "args": [true]}. Code may add
// listeners too. Operations are defined by name (engine services and the game define their own).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Fields.h"

namespace engine {

struct Reaction {
    Ref<GameObject> target;
    std::string call;
    Json args = Json::array();
};

class ReactionList {
public:
    using Operation = std::function<void(GameObject& target, const Json& args)>;

    std::vector<Reaction> reactions;

    // Runs every reaction of the content, then every listener added by code, in order.
    void invoke() const;
    int addListener(std::function<void()> listener);
    void removeListener(int id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Defines (or replaces) a named operation.
    static void define(const std::string& call, Operation op);
    static bool defined(const std::string& call);

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};

template <> struct FieldTraits<ReactionList> {
    static void read(const Json& j, ReactionList& v, Fields& f, const char* name);
    static void copy(ReactionList& dst, const ReactionList& src, const Remap& remap);
};

}  // namespace engine
