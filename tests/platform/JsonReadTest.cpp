/*
 * Pins down how the JSON helpers behave on input of the wrong shape. The typed reads turn a member
 * into the asked type where they can and otherwise give 0, false, an empty text or an empty
 * container. The parse cases expect a false result with an error text instead of an exception, and
 * the write cases expect compact text.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/JsonRead.h"
#include "tests/platform/TempDir.h"

using engine::Json;
namespace json = engine::json;

namespace {
// One member per kind of input the reads must cope with. The key "missing" is absent, and the
// tests rely on that.
Json record() {
    return Json::parse(R"({
        "int": 12, "neg": -3, "float": 3.9, "negfloat": -3.9, "big": 9999999999, "bigneg": -9999999999,
        "t": true, "f": false, "null": null,
        "s_int": "42", "s_space": " 7 ", "s_float": "2.5", "s_exp": "-2e2", "s_plus": "+5",
        "s_word": "abc", "s_empty": "", "s_true": "TRUE", "s_false": "false", "s_hex": "0x10", "s_inf": "inf",
        "s_huge": "1e300", "s_long": "9007199254740993",
        "arr": [1, 2], "obj": {"a": 1}
    })");
}
}  // namespace

struct IntCase { const char* key; int expected; };

TEST(JsonRead, IntegerReadsAreLenient) {
    const Json r = record();
    // Fractions are cut towards zero, so 3.9 gives 3 and -3.9 gives -3. Values outside the int
    // range stop at its ends: 9999999999 gives the int maximum. Text is read as a decimal number,
    // so "-2e2" gives -200, while "0x10" and "inf" give 0.
    const IntCase cases[] = {
        {"int", 12}, {"neg", -3}, {"float", 3}, {"negfloat", -3},
        {"big", std::numeric_limits<int>::max()}, {"bigneg", std::numeric_limits<int>::min()},
        {"t", 1}, {"f", 0}, {"null", 0}, {"missing", 0},
        {"s_int", 42}, {"s_space", 7}, {"s_float", 2}, {"s_exp", -200}, {"s_plus", 5},
        {"s_word", 0}, {"s_empty", 0}, {"s_hex", 0}, {"s_inf", 0},
        {"s_huge", std::numeric_limits<int>::max()}, {"arr", 0}, {"obj", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(json::getInt(r, c.key), c.expected) << c.key;
}

TEST(JsonRead, LongKeepsFullPrecision) {
    const Json r = record();
    EXPECT_EQ(json::getLong(r, "big"), 9999999999LL);
    EXPECT_EQ(json::getLong(r, "bigneg"), -9999999999LL);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; going through one would give
    // 9007199254740992.
    EXPECT_EQ(json::getLong(r, "s_long"), 9007199254740993LL);  // not rounded through a double
    EXPECT_EQ(json::getLong(r, "missing"), 0);
}

TEST(JsonRead, FloatAndDoubleReads) {
    const Json r = record();
    EXPECT_FLOAT_EQ(json::getFloat(r, "float"), 3.9f);
    EXPECT_FLOAT_EQ(json::getFloat(r, "int"), 12.0f);
    EXPECT_DOUBLE_EQ(json::getDouble(r, "s_float"), 2.5);
    EXPECT_DOUBLE_EQ(json::getDouble(r, "t"), 1.0);
    EXPECT_DOUBLE_EQ(json::getDouble(r, "s_word"), 0.0);
    EXPECT_DOUBLE_EQ(json::getDouble(r, "missing"), 0.0);
    EXPECT_DOUBLE_EQ(json::getDouble(r, "obj"), 0.0);
}

struct BoolCase { const char* key; bool expected; };

TEST(JsonRead, BoolReads) {
    const Json r = record();
    // "TRUE" and "42" read as true, yet "abc" gives false: being non-empty is not enough. Arrays
    // and objects give false even when they have members.
    const BoolCase cases[] = {
        {"t", true}, {"f", false}, {"int", true}, {"s_true", true}, {"s_false", false},
        {"s_int", true}, {"s_word", false}, {"s_empty", false}, {"null", false}, {"missing", false},
        {"arr", false}, {"obj", false},
    };
    for (const auto& c : cases) EXPECT_EQ(json::getBool(r, c.key), c.expected) << c.key;
    EXPECT_FALSE(json::asBool(Json(0)));
    EXPECT_FALSE(json::asBool(Json("0")));
}

struct StringCase { const char* key; const char* expected; };

TEST(JsonRead, StringReads) {
    const Json r = record();
    const StringCase cases[] = {
        {"s_word", "abc"}, {"int", "12"}, {"neg", "-3"}, {"float", "3.9"}, {"big", "9999999999"},
        {"t", "true"}, {"f", "false"}, {"null", ""}, {"missing", ""}, {"arr", ""}, {"obj", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(json::getString(r, c.key), c.expected) << c.key;
    EXPECT_EQ(json::asString(Json(0.1)), "0.1");
}

TEST(JsonRead, NonObjectNodesReadAsMissing) {
    // None of these nodes is an object, so there is no member to look up; the container reads must
    // still hand back an array or an object.
    for (const Json& node : {Json(), Json(5), Json("x"), Json::array({1, 2})}) {
        EXPECT_EQ(json::getInt(node, "a"), 0);
        EXPECT_EQ(json::getString(node, "a"), "");
        EXPECT_FALSE(json::has(node, "a"));
        EXPECT_TRUE(json::getArray(node, "a").is_array());
        EXPECT_TRUE(json::getObject(node, "a").is_object());
    }
}

TEST(JsonRead, ArrayAndObjectMembersOnlyWhenOfThatType) {
    const Json r = record();
    EXPECT_EQ(json::getArray(r, "arr").size(), 2u);
    EXPECT_TRUE(json::getArray(r, "obj").empty());
    EXPECT_EQ(json::getObject(r, "obj").size(), 1u);
    EXPECT_TRUE(json::getObject(r, "arr").empty());
}

TEST(JsonRead, IntKeyedObjectToMap) {
    Json o = Json::parse(R"({"0": "hats_1", "2": "shoes_0", "10": 5, "x": "skip", "1.5": "skip", "": "skip", "-1": "neg"})");
    auto m = json::toIntStringMap(o);
    // Only keys that are whole integers survive: "x", "1.5" and the empty key are dropped, which
    // leaves 4 of 7. Values become text, so the number 5 is stored as "5".
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0], "hats_1");
    EXPECT_EQ(m[2], "shoes_0");
    EXPECT_EQ(m[10], "5");
    EXPECT_EQ(m[-1], "neg");
    EXPECT_TRUE(json::toIntStringMap(Json::array()).empty());
}

TEST(JsonParse, AnswersFalseInsteadOfThrowing) {
    const char* bad[] = {"", "   ", "{", "{\"a\":}", "[1,2", "{\"a\":1} trailing", "nul", "{'a':1}"};
    for (const char* text : bad) {
        // A marker value: finding 7 again afterwards shows that a failed parse wrote nothing to
        // out.
        Json out = 7;
        std::string error;
        EXPECT_FALSE(json::parse(text, out, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
        EXPECT_EQ(out, Json(7)) << "out is untouched on failure: " << text;
        EXPECT_FALSE(json::parse(std::string_view(text)).has_value()) << text;
    }
}

TEST(JsonParse, KeepsMemberOrder) {
    auto j = json::parse(R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
    ASSERT_TRUE(j.has_value());
    // Sorted keys would give a, m, z; the text must come back as z, a, m, and the nested object as
    // y, b.
    EXPECT_EQ(json::write(*j), R"({"z":1,"a":2,"m":{"y":1,"b":2}})");
}

TEST(JsonParse, RefusesTooDeepNestingButNotBracketsInStrings) {
    std::string deep(json::kMaxDepth + 1, '[');
    deep += std::string(json::kMaxDepth + 1, ']');
    std::string error;
    Json out;
    EXPECT_FALSE(json::parse(deep, out, &error));
    EXPECT_NE(error.find("nesting"), std::string::npos);

    std::string ok(json::kMaxDepth, '[');
    ok += std::string(json::kMaxDepth, ']');
    EXPECT_TRUE(json::parse(ok, out));

    // The escaped quote stands before the three braces, so a depth check that took it for the end
    // of the string would start counting them as nesting.
    std::string inString = "{\"s\":\"" + std::string(1000, '[') + "\\\"{{{\"}";
    ASSERT_TRUE(json::parse(inString, out));
    EXPECT_EQ(out["s"].get<std::string>().size(), 1004u);  // 1000 brackets, a quote, three braces
}

TEST(JsonWrite, CompactAndSafeWithBadUtf8) {
    Json j = Json::object();
    j["list"] = {1, "two", true, nullptr};
    j["map"] = {{"k", 1.5}};
    EXPECT_EQ(json::write(j), R"({"list":[1,"two",true,null],"map":{"k":1.5}})");
    // The literal is split because \xffb would be read as one hex escape that also takes in the b.
    Json bad = std::string("a\xff" "b");
    std::string text;
    EXPECT_NO_THROW(text = json::write(bad));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, put in place of the stray
    // 0xFF byte.
    EXPECT_EQ(text, "\"a\xEF\xBF\xBD" "b\"");
}

TEST(JsonParse, FileReadAndErrors) {
    TempDir dir;
    dir.write("good.json", R"({"a": [1]})");
    dir.write("bad.json", R"({"a": )");
    Json out;
    std::string error;
    ASSERT_TRUE(json::parseFile(dir.str() + "/good.json", out, &error)) << error;
    EXPECT_EQ(out["a"][0], 1);
    EXPECT_FALSE(json::parseFile(dir.str() + "/bad.json", out, &error));
    EXPECT_FALSE(json::parseFile(dir.str() + "/none.json", out, &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}
