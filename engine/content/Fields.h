#pragma once
// Content fields of a component, listed once in its visit function:
//
//   void visit(engine::Fields& f) override {
//       f("speed", speed);
//       f("target", target);               // Ref<GameObject> or Ref<SomeComponent>
//       f.enumeration("mode", mode, {"Follow", "Path"});
//   }
//
// The same list serves the JSON loader (Read) and the template copy (Collect from the original,
// Apply to the copy, pointing references inside the copied hierarchy at the copies).
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a read happens, for error messages, and how references are resolved.
struct ReadContext {
    std::string file;
    std::string objectPath;
    std::string component;
    // Resolves a path of names inside the file being read ("Root/Child").
    std::function<GameObject*(const std::string&)> resolvePath;
    // Loads another template file ("levels/level01") and answers its root.
    std::function<GameObject*(const std::string&)> loadTemplate;
    // Reference assignments run once the whole file is built.
    std::vector<std::function<void()>> fixups;
    [[noreturn]] void fail(const std::string& field, const std::string& problem) const;
    // For content the game can live with: one error line naming the same place, and the read goes on.
    void report(const std::string& field, const std::string& problem) const;
    std::string where(const std::string& field) const;
};

struct Remap {
    std::unordered_map<const Object*, Object*> map;
    Object* operator()(Object* o) const {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

// Extension point for value types defined elsewhere (curves, materials...):
// specialise with static void read(const Json&, T&, Fields&, const char* name) and
// static void copy(T& dst, const T& src, const Remap&).
template <class T> struct FieldTraits;

class Fields {
public:
    enum class Mode { Read, Collect, Apply };

    static Fields reader(const Json& object, ReadContext& ctx);
    static Fields collector(std::vector<const void*>& out);
    static Fields applier(const std::vector<const void*>& in, const Remap& remap);

    Mode mode() const { return mode_; }
    ReadContext& context() const { return *ctx_; }

    template <class T> void operator()(const char* name, T& value);
    // An enumeration stored in content by the names of its members, in value order.
    template <class E> void enumeration(const char* name, E& value, std::initializer_list<const char*> names);

    // Read mode: once the file's references are resolved, reports `problem` for `field` unless
    // `ok()` holds (a check that needs the referenced objects). Other modes: nothing.
    void check(const char* field, std::function<bool()> ok, const std::string& problem);
    // The same, but content that fails it cannot be played: the load fails naming the place.
    void require(const char* field, std::function<bool()> ok, const std::string& problem);

    // A number that sizes pools and counts, or a speed or threshold: read as operator() does, and
    // a value outside [lo, hi] (or not a number) fails the load naming the file, object and field.
    template <class T> void within(const char* name, T& value, T lo, T hi);

    // Members of the JSON object that no field took (Read mode).
    std::vector<std::string> unusedKeys(std::initializer_list<const char*> ignore) const;

    template <class T> static void read(const Json& j, T& v, Fields& f, const char* name);
    template <class T> static void copy(T& dst, const T& src, const Remap& remap);
    // Copies the fields of one object with a visit function into another.
    template <class S> static void copyVisited(S& dst, const S& src, const Remap& remap);

    static std::string describe(const Json& j);
    template <class T> static std::string numberText(T v) { return Json(v).dump(); }

private:
    Fields() = default;
    Mode mode_ = Mode::Read;
    const Json* json_ = nullptr;
    ReadContext* ctx_ = nullptr;
    std::set<std::string> used_;
    std::vector<const void*>* collected_ = nullptr;
    const std::vector<const void*>* applying_ = nullptr;
    size_t applyIndex_ = 0;
    const Remap* remap_ = nullptr;
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Item = T; };
template <class T> struct IsStringMap : std::false_type {};
template <class T> struct IsStringMap<std::map<std::string, T>> : std::true_type { using Item = T; };
template <class T> concept Visitable = requires(T& t, Fields& f) { t.visit(f); } && !std::is_base_of_v<Component, T>;
template <class T> concept HasTraits = requires { &FieldTraits<T>::read; };

// ---- templates ----

template <class T> void Fields::operator()(const char* name, T& value) {
    switch (mode_) {
        case Mode::Read: {
            auto it = json_->find(name);
            if (it == json_->end()) return;
            used_.insert(name);
            read(*it, value, *this, name);
            return;
        }
        case Mode::Collect:
            collected_->push_back(&value);
            return;
        case Mode::Apply:
            copy(value, *static_cast<const T*>((*applying_)[applyIndex_++]), *remap_);
            return;
    }
}

template <class T> void Fields::within(const char* name, T& value, T lo, T hi) {
    (*this)(name, value);
    if (mode_ != Mode::Read || !(value >= lo && value <= hi)) {
        if (mode_ != Mode::Read) return;
        auto it = json_->find(name);
        const std::string given = it == json_->end() ? std::string("its default") : describe(*it);
        ctx_->fail(name, "must be from " + numberText(lo) + " to " + numberText(hi) + ", not " + given);
    }
}

template <class E> void Fields::enumeration(const char* name, E& value, std::initializer_list<const char*> names) {
    if (mode_ != Mode::Read) {
        (*this)(name, value);
        return;
    }
    auto it = json_->find(name);
    if (it == json_->end()) return;
    used_.insert(name);
    if (it->is_number_integer()) {
        value = static_cast<E>(it->template get<int>());
        return;
    }
    if (it->is_string()) {
        int i = 0;
        for (const char* n : names) {
            if (it->template get<std::string>() == n) {
                value = static_cast<E>(i);
                return;
            }
            ++i;
        }
    }
    std::string options;
    for (const char* n : names) options += std::string(options.empty() ? "" : ", ") + n;
    ctx_->fail(name, "expected one of " + options + ", got " + describe(*it));
}

template <class T> void Fields::read(const Json& j, T& v, Fields& f, const char* name) {
    ReadContext& ctx = *f.ctx_;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ctx.fail(name, "expected true or false, got " + describe(j));
        v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!j.is_number_integer()) ctx.fail(name, "expected an enumeration value, got " + describe(j));
        v = static_cast<T>(j.get<int>());
    } else if constexpr (std::is_integral_v<T>) {
        if (!j.is_number_integer()) ctx.fail(name, "expected a whole number, got " + describe(j));
        v = j.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ctx.fail(name, "expected a number, got " + describe(j));
        v = j.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ctx.fail(name, "expected a string, got " + describe(j));
        v = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
        constexpr int n = T::length();
        if (!j.is_array() || static_cast<int>(j.size()) != n)
            ctx.fail(name, "expected an array of " + std::to_string(n) + " numbers, got " + describe(j));
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) ctx.fail(name, "expected numbers, got " + describe(j[i]));
            v[i] = j[i].get<float>();
        }
    } else if constexpr (std::is_same_v<T, Quat>) {
        Vec3 e;
        read(j, e, f, name);
        v = math::fromEuler(e);
    } else if constexpr (std::is_same_v<T, Color>) {
        if (j.is_string()) {
            if (!Color::fromHex(j.get<std::string>().c_str(), v)) ctx.fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + describe(j));
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) ctx.fail(name, "expected colour numbers, got " + describe(j[i]));
                c[i] = j[i].get<float>();
            }
            v = Color(c[0], c[1], c[2], c[3]);
        } else {
            ctx.fail(name, "expected a colour \"#RRGGBB\" or [r, g, b, a], got " + describe(j));
        }
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if (j.is_null()) { v = nullptr; return; }
        std::string path, templ;
        if (j.is_string()) path = j.get<std::string>();
        else if (j.is_object() && j.contains("template") && j["template"].is_string()) templ = j["template"].get<std::string>();
        else ctx.fail(name, "expected a path of object names, {\"template\": file} or null, got " + describe(j));
        ReadContext at;  // what the fixup needs of this place, kept by value
        at.file = ctx.file;
        at.objectPath = ctx.objectPath;
        at.component = ctx.component;
        at.resolvePath = ctx.resolvePath;
        at.loadTemplate = ctx.loadTemplate;
        std::string field = name;
        auto assign = [at, &v, path, templ, field]() {
            GameObject* g = templ.empty() ? at.resolvePath(path) : at.loadTemplate(templ);
            if (!g) at.fail(field, templ.empty() ? "no object at path \"" + path + "\"" : "cannot load template \"" + templ + "\"");
            if constexpr (std::is_same_v<Target, GameObject>) {
                v = g;
            } else {
                Target* t = g->getComponent<Target>();
                if (!t) at.fail(field, "object \"" + (templ.empty() ? path : templ) + "\" has no component of the expected type");
                v = t;
            }
        };
        ctx.fixups.push_back(assign);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) ctx.fail(name, "expected a list, got " + describe(j));
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string itemName = std::string(name) + "[" + std::to_string(i) + "]";
            read(j[i], v[i], f, itemName.c_str());
        }
    } else if constexpr (IsStringMap<T>::value) {
        if (!j.is_object()) ctx.fail(name, "expected an object, got " + describe(j));
        v.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string itemName = std::string(name) + "." + it.key();
            read(it.value(), v[it.key()], f, itemName.c_str());
        }
    } else if constexpr (HasTraits<T>) {
        FieldTraits<T>::read(j, v, f, name);
    } else if constexpr (Visitable<T>) {
        if (!j.is_object()) ctx.fail(name, "expected an object, got " + describe(j));
        ReadContext sub = ctx;
        sub.fixups.clear();
        std::string prefix = sub.component;
        sub.component = prefix + "." + name;
        Fields inner = reader(j, sub);
        v.visit(inner);
        auto unused = inner.unusedKeys({});
        if (!unused.empty()) sub.fail(unused.front(), "unknown field");
        for (auto& fx : sub.fixups) ctx.fixups.push_back(std::move(fx));
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be read from content");
    }
}

template <class T> void Fields::copy(T& dst, const T& src, const Remap& remap) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        Target* s = src.get();
        dst = s ? static_cast<Target*>(remap(static_cast<Object*>(s))) : nullptr;
    } else if constexpr (IsVector<T>::value) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) copy(dst[i], src[i], remap);
    } else if constexpr (IsStringMap<T>::value) {
        dst.clear();
        for (auto& [k, val] : src) copy(dst[k], val, remap);
    } else if constexpr (HasTraits<T>) {
        FieldTraits<T>::copy(dst, src, remap);
    } else if constexpr (Visitable<T>) {
        copyVisited(dst, const_cast<T&>(src), remap);
    } else {
        dst = src;
    }
}

template <class S> void Fields::copyVisited(S& dst, const S& src, const Remap& remap) {
    std::vector<const void*> ptrs;
    Fields c = collector(ptrs);
    const_cast<S&>(src).visit(c);
    Fields a = applier(ptrs, remap);
    dst.visit(a);
}

}  // namespace engine
