/*
 * Gives the three modes of a field visit their starting state, and words the errors met while
 * reading content. A reader looks fields up in a JSON object, a collector records the addresses of
 * an object's fields, and an applier copies from such a list into another object. check and
 * require act in Read mode alone and queue their tests in the context's fixups, to run after the
 * values and references they depend on are set.
 */
#include "engine/content/Fields.h"

#include "engine/platform/Log.h"

namespace engine {

std::string ReadContext::where(const std::string& field) const {
    // Empty parts are left out; a full one reads: a.json: object "Root/Door": component Mover:
    // field "speed".
    std::string msg = file;
    if (!objectPath.empty()) msg += ": object \"" + objectPath + "\"";
    if (!component.empty()) msg += ": component " + component;
    if (!field.empty()) msg += ": field \"" + field + "\"";
    return msg;
}

void ReadContext::fail(const std::string& field, const std::string& problem) const {
    throw ContentError(where(field) + ": " + problem);
}

void ReadContext::report(const std::string& field, const std::string& problem) const {
    Log::error("[Content] " + where(field) + ": " + problem);
}

void Fields::check(const char* field, std::function<bool()> ok, const std::string& problem) {
    if (mode_ != Mode::Read) return;
    ReadContext& ctx = *ctx_;
    // The place is worded now and captured by value: a nested object is read with a temporary
    // context that is gone by the time its fixups run.
    std::string at = ctx.where(field);
    ctx.fixups.push_back([at = std::move(at), ok = std::move(ok), problem] {
        if (!ok()) Log::error("[Content] " + at + ": " + problem);
    });
}

void Fields::require(const char* field, std::function<bool()> ok, const std::string& problem) {
    if (mode_ != Mode::Read) return;
    ReadContext& ctx = *ctx_;
    std::string at = ctx.where(field);
    ctx.fixups.push_back([at = std::move(at), ok = std::move(ok), problem] {
        if (!ok()) throw ContentError(at + ": " + problem);
    });
}

Fields Fields::reader(const Json& object, ReadContext& ctx) {
    Fields f;
    f.mode_ = Mode::Read;
    f.json_ = &object;
    f.ctx_ = &ctx;
    return f;
}

Fields Fields::collector(std::vector<const void*>& out) {
    Fields f;
    f.mode_ = Mode::Collect;
    f.collected_ = &out;
    return f;
}

// Addresses are matched by position and cast to the type of the field visited, so visit must list
// the same fields in the same order in both passes.
Fields Fields::applier(const std::vector<const void*>& in, const Remap& remap) {
    Fields f;
    f.mode_ = Mode::Apply;
    f.applying_ = &in;
    f.remap_ = &remap;
    return f;
}

std::vector<std::string> Fields::unusedKeys(std::initializer_list<const char*> ignore) const {
    std::vector<std::string> out;
    // A collector or applier has no JSON object, so it reports no unused keys.
    if (!json_ || !json_->is_object()) return out;
    for (auto it = json_->begin(); it != json_->end(); ++it) {
        const std::string& k = it.key();
        if (used_.count(k)) continue;
        bool skip = false;
        for (const char* i : ignore) skip = skip || k == i;
        if (!skip) out.push_back(k);
    }
    return out;
}

std::string Fields::describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "the string \"" + j.get<std::string>() + "\"";
        case Json::value_t::array: return "a list of " + std::to_string(j.size());
        case Json::value_t::object: return "an object";
        default: return "the number " + j.dump();
    }
}

}  // namespace engine
