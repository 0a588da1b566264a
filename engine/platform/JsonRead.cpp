/*
 * Parses JSON text into a node tree and reads values out of it leniently. Parsing runs through
 * parseWith(), where a Builder turns parser events into nodes and can stop the parse with a reason
 * of its own. The readers do not fail on a wrong type: member() answers a shared null node for
 * what is missing, and the as... functions turn values they cannot convert into 0, false or an
 * empty string. Strings that hold numbers are converted by the same helpers throughout, so "12"
 * and 12 read alike.
 */
#include "engine/platform/JsonRead.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/platform/FileRead.h"

#include "engine/platform/StdCompat.h"  // std::from_chars for floating point

namespace engine::json {
namespace {

// One null node for the whole run, so that a lookup without a result can still return a reference.
const Json& nullNode() {
    static const Json n;
    return n;
}

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// A decimal number in `s` (integer, fraction or exponent form); no hex, inf or nan.
bool numberText(std::string_view s, double& out) {
    s = trim(s);
    if (s.empty()) return false;
    // std::from_chars does not take a leading plus, so one is removed here: "+5" reads as 5.
    if (s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // Keeps out words such as "inf" and "nan", which std::from_chars would accept.
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+')) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "1-2" stops after the 1 and is refused. `out` may have been
    // written by then, so callers go by the answer alone.
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Whole decimal numbers within int64_t only. "1.5", "1e3" and numbers too large answer false,
// after which integerOf() tries them as floating point.
bool integerText(std::string_view s, int64_t& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// The limits are tested before the cast, because casting a double that does not fit is undefined.
// The test uses >= since the largest int64_t rounds up to 2^63 as a double, which itself does not
// fit. So 2.9 gives 2, -2.9 gives -2, 1e20 gives the maximum and NaN gives 0.
template <class I> I clampTo(double d) {
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(d);  // truncates toward zero
}

// Turns a node into an integer of type I, clamped to its range instead of wrapping: 3000000000
// read as a 32-bit int gives 2147483647. Null, arrays and objects give 0.
template <class I> I integerOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::number_integer: {
            int64_t i = v.get<int64_t>();
            if (i < std::numeric_limits<I>::min()) return std::numeric_limits<I>::min();
            if (i > std::numeric_limits<I>::max()) return std::numeric_limits<I>::max();
            return static_cast<I>(i);
        }
        case Json::value_t::number_unsigned: {
            uint64_t u = v.get<uint64_t>();
            // Compared as unsigned, since a value above the int64_t range would turn negative if
            // it were cast first.
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
            return static_cast<I>(u);
        }
        case Json::value_t::number_float: return clampTo<I>(v.get<double>());
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            int64_t i = 0;
            // The exact integer form goes first, because a double cannot hold every large int64_t.
            // "1e3" fails here and becomes 1000 through numberText().
            if (integerText(s, i)) {
                if (i < std::numeric_limits<I>::min()) return std::numeric_limits<I>::min();
                if (i > std::numeric_limits<I>::max()) return std::numeric_limits<I>::max();
                return static_cast<I>(i);
            }
            double d = 0;
            return numberText(s, d) ? clampTo<I>(d) : 0;
        }
        default: return 0;
    }
}

// Builds the document from the parser's events: nesting is counted as it goes (deeper documents
// are refused before they are built) and, when asked, a key given twice in one object is refused.
class Builder : public nlohmann::json_sax<Json> {
public:
    // The root is held by reference and must outlive the builder. The event methods below answer
    // true to go on and false to stop the parse.
    Builder(Json& root, bool uniqueKeys) : root_(root), uniqueKeys_(uniqueKeys) {}
    const std::string& problem() const { return problem_; }

    bool null() override { return add(Json(nullptr)); }
    bool boolean(bool v) override { return add(Json(v)); }
    bool number_integer(number_integer_t v) override { return add(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return add(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return add(Json(v)); }
    bool string(string_t& v) override { return add(Json(std::move(v))); }
    bool binary(binary_t&) override { return add(Json()); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& k) override {
        // Checked when the key arrives, before its value is read. Without this check a repeated
        // key overwrites the earlier value in add(). The message quotes at most 60 bytes of the
        // key.
        if (uniqueKeys_ && stack_.back()->contains(k)) {
            problem_ = "the key \"" + k.substr(0, 60) + "\" is given twice in one object";
            return false;
        }
        // Held until the next event brings the value, which add() then stores under it.
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // A reason that was already noted is kept.
        if (problem_.empty()) problem_ = e.what();
        return false;
    }

private:
    // Stores a value where the parse currently stands and returns its address, which open() pushes
    // for containers. With nothing open, the value is the root. Otherwise it goes to the end of
    // the innermost array or under key_ in the innermost object.
    Json* add(Json&& v) {
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        Json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    bool open(Json&& container) {
        // Tested before the container is added, so at most kMaxDepth containers are open at once,
        // the root container included.
        if (stack_.size() >= static_cast<size_t>(kMaxDepth)) {
            problem_ = "nesting deeper than " + std::to_string(kMaxDepth);
            return false;
        }
        stack_.push_back(add(std::move(container)));
        return true;
    }

    Json& root_;
    bool uniqueKeys_;
    // The open containers, outermost first. The pointers stay valid because a parent gets no new
    // child while one of its children is open, so nothing moves the child in memory.
    std::vector<Json*> stack_;
    std::string key_;
    std::string problem_;
};

// Parses into a local node and moves it to `out` only on success, so a failed parse leaves the
// caller's value as it was. `error` may be null.
bool parseWith(std::string_view text, Json& out, std::string* error, bool uniqueKeys) {
    Json parsed;
    Builder builder(parsed, uniqueKeys);
    bool ok = false;
    try {
        // The last argument asks for strict parsing: text after the end of the document is an
        // error.
        ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true);
    } catch (const std::exception& e) {  // allocation failures
        if (error) *error = e.what();
        return false;
    }
    if (!ok) {
        if (error) *error = builder.problem().empty() ? "malformed JSON" : builder.problem();
        return false;
    }
    out = std::move(parsed);
    return true;
}

}  // namespace

// Calls can be nested without checks: member(member(a, "b"), "c") is null when b is missing. The
// reference points into `node`, so it must not outlive it.
const Json& member(const Json& node, std::string_view key) {
    if (!node.is_object()) return nullNode();
    auto it = node.find(key);
    return it == node.end() ? nullNode() : *it;
}

bool has(const Json& node, std::string_view key) { return node.is_object() && node.contains(key); }

int asInt(const Json& v) { return integerOf<int>(v); }
int64_t asLong(const Json& v) { return integerOf<int64_t>(v); }
float asFloat(const Json& v) { return static_cast<float>(asDouble(v)); }

double asDouble(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        double d = 0;
        return numberText(v.get_ref<const std::string&>(), d) ? d : 0.0;
    }
    return 0.0;
}

// "TRUE", " true " and "2" are true; "0.0", "yes" and an empty string are false.
bool asBool(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    if (v.is_string()) {
        std::string s(trim(v.get_ref<const std::string&>()));
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (s == "true") return true;
        if (s == "false") return false;
        double d = 0;
        return numberText(s, d) && d != 0.0;
    }
    return false;
}

std::string asString(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string: return v.get<std::string>();
        case Json::value_t::number_integer: return std::to_string(v.get<int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<uint64_t>());
        case Json::value_t::number_float: return v.dump();  // shortest text that reads back the same
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        default: return "";
    }
}

// Tells whether a value is a number or a string holding one. Booleans are not counted, although
// asInt() and asDouble() convert them.
bool isNumeric(const Json& v) {
    if (v.is_number()) return true;
    double d = 0;
    return v.is_string() && numberText(v.get_ref<const std::string&>(), d);
}

// A missing or wrongly typed member gives a shared empty array, so a caller can loop over the
// result directly.
const Json& getArray(const Json& node, std::string_view key) {
    static const Json empty = Json::array();
    const Json& m = member(node, key);
    return m.is_array() ? m : empty;
}

const Json& getObject(const Json& node, std::string_view key) {
    static const Json empty = Json::object();
    const Json& m = member(node, key);
    return m.is_object() ? m : empty;
}

// Keeps the members whose whole key is a decimal integer: "12" stays, while "12a", "+3" and an
// empty key are skipped. "1" and "01" are the same number, so the later one wins.
std::map<int, std::string> toIntStringMap(const Json& object) {
    std::map<int, std::string> out;
    if (!object.is_object()) return out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& k = it.key();
        int key = 0;
        auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), key);
        if (k.empty() || ec != std::errc() || p != k.data() + k.size()) continue;
        out[key] = asString(it.value());
    }
    return out;
}

bool parse(std::string_view text, Json& out, std::string* error) { return parseWith(text, out, error, false); }

bool parseUnique(std::string_view text, Json& out, std::string* error) { return parseWith(text, out, error, true); }

std::optional<Json> parse(std::string_view text) {
    Json out;
    if (!parse(text, out)) return std::nullopt;
    return out;
}

// A file that is missing and one that was refused both answer false; only the error text tells
// them apart.
bool parseFile(const std::string& path, Json& out, std::string* error, size_t maxBytes) {
    std::string text, problem;
    if (FileRead::read(path, maxBytes, text, problem) != FileRead::Status::Read) {
        if (error) *error = problem;
        return false;
    }
    return parse(text, out, error);
}

// Writes compact text on one line. Invalid UTF-8 in a string is replaced by the replacement
// character; by default dump() would throw on it.
std::string write(const Json& node) { return node.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine::json
