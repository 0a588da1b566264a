/*
 * Keeps one table of named operations for the whole program, runs reactions against it, and reads
 * and copies reaction lists. Reading drops a reaction whose operation is not defined at that
 * moment, so operations must be defined before the content that names them is read. invoke looks
 * each name up again, so replacing an operation also changes lists already read.
 */
#include "engine/content/ReactionList.h"

#include <map>

#include "engine/platform/Log.h"

namespace engine {
namespace {
// Built on first use, so define works from static initialisers of other files whatever their
// order.
std::map<std::string, ReactionList::Operation>& operations() {
    static std::map<std::string, ReactionList::Operation> ops;
    return ops;
}
// Operations every scene object has.
const bool builtins = [] {
    ReactionList::define("SetActive", [](GameObject& g, const Json& a) {
        // A missing or non-boolean first argument counts as true: [] and [1] activate, [false]
        // deactivates.
        g.setActive(!a.empty() && a[0].is_boolean() ? a[0].get<bool>() : true);
    });
    // Instantiate and LoadScene are the running world's (time/World.cpp).
    return true;
}();
}  // namespace

void ReactionList::invoke() const {
    for (const Reaction& r : reactions) {
        GameObject* target = r.target.get();
        if (!target) continue;  // its object is gone
        auto it = operations().find(r.call);
        if (it == operations().end()) {
            Log::warning("[ReactionList] Unknown operation \"" + r.call + "\" on " + target->name);
            continue;
        }
        it->second(*target, r.args);
    }
    // The copy lets a listener add or remove listeners during the loop. One added now first runs
    // at the next invoke; one removed now still runs this time.
    auto copy = listeners_;
    for (auto& [id, fn] : copy) fn();
}

int ReactionList::addListener(std::function<void()> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    return nextId_++;
}

// An unknown id changes nothing; the remaining listeners keep their order.
void ReactionList::removeListener(int id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].first == id) { listeners_.erase(listeners_.begin() + i); return; }
}

void ReactionList::define(const std::string& call, Operation op) { operations()[call] = std::move(op); }
bool ReactionList::defined(const std::string& call) { return operations().count(call) > 0; }

void FieldTraits<ReactionList>::read(const Json& j, ReactionList& v, Fields& f, const char* name) {
    ReadContext& ctx = f.context();
    if (!j.is_array()) ctx.fail(name, "expected a list of reactions, got " + Fields::describe(j));
    v.reactions.clear();
    v.reactions.reserve(j.size());
    // If item 1 of three is left out, this holds {0, 2}, so an error in the second kept reaction
    // still names item [2].
    std::vector<size_t> from;  // the content item of each kept reaction
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& r = j[i];
        std::string item = std::string(name) + "[" + std::to_string(i) + "]";
        // A malformed item throws and ends the read, unlike an unknown operation below.
        if (!r.is_object() || !r.contains("call") || !r["call"].is_string() || !r.contains("target"))
            ctx.fail(item, "expected {\"target\": path, \"call\": name, \"args\": [...]}, got " + Fields::describe(r));
        const std::string call = r["call"].get<std::string>();
        // A misspelt operation loses that one reaction, not the whole scene.
        if (!ReactionList::defined(call)) {
            ctx.report(item, "unknown operation \"" + call + "\"; the reaction is left out");
            continue;
        }
        Reaction& reaction = v.reactions.emplace_back();
        from.push_back(i);
        reaction.call = call;
        if (r.contains("args")) {
            if (!r["args"].is_array()) ctx.fail(item, "expected \"args\" to be a list");
            reaction.args = r["args"];
        }
    }
    // Targets are resolved once the file is built; the list no longer grows, so its places stay.
    for (size_t k = 0; k < v.reactions.size(); ++k) {
        std::string item = std::string(name) + "[" + std::to_string(from[k]) + "]";
        // For a path or template this queues a fixup holding a reference to the target, so the
        // list must not be moved or resized until the fixups have run.
        Fields::read(j[from[k]]["target"], v.reactions[k].target, f, (item + ".target").c_str());
    }
}

// Copies the content's reactions only; the listeners of dst stay as they are and those of src are
// not taken over.
void FieldTraits<ReactionList>::copy(ReactionList& dst, const ReactionList& src, const Remap& remap) {
    dst.reactions.resize(src.reactions.size());
    for (size_t i = 0; i < src.reactions.size(); ++i) {
        dst.reactions[i].call = src.reactions[i].call;
        dst.reactions[i].args = src.reactions[i].args;
        // A target found in the remap becomes its copy; one outside the copied hierarchy stays the
        // same object.
        Fields::copy(dst.reactions[i].target, src.reactions[i].target, remap);
    }
}

}  // namespace engine
