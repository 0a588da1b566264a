#include "engine/platform/JsonRead.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/platform/StdCompat.h"  // std::from_chars for floating point

namespace engine::json {
namespace {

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
    if (s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+')) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

bool integerText(std::string_view s, int64_t& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

template <class I> I clampTo(double d) {
    if (std::isnan(d)) return 0;
    if (d <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (d >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(d);  // truncates toward zero
}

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
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
            return static_cast<I>(u);
        }
        case Json::value_t::number_float: return clampTo<I>(v.get<double>());
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::string: {
            const auto& s = v.get_ref<const std::string&>();
            int64_t i = 0;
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

// Depth of [ and { nesting outside strings; stops counting once over the limit.
bool tooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') --depth;
    }
    return false;
}

}  // namespace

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

bool isNumeric(const Json& v) {
    if (v.is_number()) return true;
    double d = 0;
    return v.is_string() && numberText(v.get_ref<const std::string&>(), d);
}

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

bool parse(std::string_view text, Json& out, std::string* error) {
    if (tooDeep(text)) {
        if (error) *error = "nesting deeper than " + std::to_string(kMaxDepth);
        return false;
    }
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        if (error) {
            // Parse again with exceptions only to get the parser's message.
            try {
                Json again = Json::parse(text.begin(), text.end());
                *error = "malformed JSON";
            } catch (const std::exception& e) {
                *error = e.what();
            }
        }
        return false;
    }
    out = std::move(parsed);
    return true;
}

std::optional<Json> parse(std::string_view text) {
    Json out;
    if (!parse(text, out)) return std::nullopt;
    return out;
}

bool parseFile(const std::string& path, Json& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), out, error);
}

std::string write(const Json& node) { return node.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace engine::json
