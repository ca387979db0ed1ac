/*
 * Exercises JSONSerialization's decode and encode. The tests check how JSON numbers, booleans,
 * null, text and containers map to Value kinds, and how the options change mutability, fragment
 * acceptance and key order. They also check that bad input, or a value JSON cannot hold, gives an
 * absent or empty result with error text. Error messages are matched by substring, so any change
 * to that wording must keep the listed fragments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/JSON.h"

TEST(JSON, DecodeKeepsNumberKindsApart) {
    // Integer, fraction, exponent and out-of-range forms stay apart. Only plain integers that fit
    // come back as the integer kind: 1e3 is floating although whole, and the value past the signed
    // 64-bit range is floating too.
    auto v = JSONSerialization::decode(R"({"i":12,"f":12.5,"b":true,"n":null,"s":"中文","big":18446744073709551615,
                                          "neg":-7,"e":1e3,"list":[1,"x",false]})");
    ASSERT_TRUE(v.isDictionary());
    EXPECT_TRUE(v["i"].isInteger());
    EXPECT_EQ(v["i"].integerValue(), 12);
    EXPECT_TRUE(v["f"].isFloating());
    EXPECT_TRUE(v["b"].isBoolean());
    EXPECT_TRUE(v["n"].isNull());
    EXPECT_EQ(v["s"].text(), "中文");
    EXPECT_TRUE(v["big"].isFloating());
    EXPECT_EQ(v["neg"].integerValue(), -7);
    EXPECT_TRUE(v["e"].isFloating());
    EXPECT_EQ(v["list"].count(), 3u);
    // A missing key gives an absent Value, which differs from the explicit null under "n".
    EXPECT_TRUE(v["missing"].isAbsent());
    // With no options, decoded containers are immutable at every depth.
    EXPECT_FALSE(v.isMutable());
    EXPECT_FALSE(v["list"].isMutable());
}

TEST(JSON, MutableContainersOption) {
    // MutableContainers reaches every level: the array under "a" and the dictionary inside it are
    // both mutable, and set succeeds on the top level.
    auto v = JSONSerialization::decode(R"({"a":[{"b":1}]})", JSONSerialization::MutableContainers);
    EXPECT_TRUE(v.isMutable());
    EXPECT_TRUE(v["a"].isMutable());
    EXPECT_TRUE(v["a"][0].isMutable());
    EXPECT_TRUE(v.set("c", Value(2)));
}

TEST(JSON, RepeatedKeyKeepsTheLastValue) {
    // Duplicate keys add no entries, because the later value replaces the earlier one at each
    // level. The top count stays 2 with "a" holding 3, and "b" keeps only 6.
    auto v = JSONSerialization::decode(R"({"a":1,"b":{"a":5,"a":6},"a":3})");
    EXPECT_EQ(v.count(), 2u);
    EXPECT_EQ(v["a"].integerValue(), 3);
    EXPECT_EQ(v["b"].count(), 1u);
    EXPECT_EQ(v["b"]["a"].integerValue(), 6);
}

TEST(JSON, BadInputGivesAbsentAndSaysWhatAndWhere) {
    struct Case {
        std::string text;
        const char* expectedInMessage;
    } cases[] = {
        {"", "empty"},
        {"   \n", "empty"},
        {R"({"a":1,"b":)", "line 1"},
        {"{\"a\":1,\n  \"b\": tru}", "line 2"},
        {"<html>502 Bad Gateway</html>", "not valid"},
        {R"({"a":1} trailing)", "not valid"},
        {"\"just text\"", "top level"},
        {"42", "top level"},
        {R"({"n":1e400})", "not valid"},
        {std::string(5000, '[') + std::string(5000, ']'), "deeper"},
        {"{\"a\":\"\xff\xfe\"}", "not valid"},
    };
    for (auto& c : cases) {
        std::string error;
        auto v = JSONSerialization::decode(c.text, 0, &error);
        // Only the first 40 characters are printed, so the 10000-bracket case stays readable.
        EXPECT_TRUE(v.isAbsent()) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.expectedInMessage), std::string::npos) << c.text.substr(0, 40) << " -> " << error;
    }
}

TEST(JSON, FragmentsWhenAllowedAndByteOrderMark) {
    // AllowFragments lets a scalar stand at top level, and a leading byte order mark is skipped
    // before parsing.
    EXPECT_EQ(JSONSerialization::decode("42", JSONSerialization::AllowFragments).integerValue(), 42);
    EXPECT_EQ(JSONSerialization::decode("\xEF\xBB\xBF{\"Code\":200}")["Code"].integerValue(), 200);
}

TEST(JSON, DeepButAllowedNestingDecodes) {
    // 1000 levels both decode and encode, so the depth limit lies between 1000 and 5000.
    std::string text = std::string(1000, '[') + std::string(1000, ']');
    auto v = JSONSerialization::decode(text);
    ASSERT_TRUE(v.isArray());
    EXPECT_TRUE(JSONSerialization::encode(v).has_value());
}

TEST(JSON, EncodeRoundTrip) {
    auto original = Value::dictionary({{"Code", 200},
                                       {"Message", "成功 \"ok\"\n"},
                                       {"Data", Value::array({1.5, Value::boolean(false), Value::null(), -3})}});
    auto text = JSONSerialization::encode(original);
    ASSERT_TRUE(text.has_value());
    // Encoding keeps insertion order, writes no spaces, and escapes the quotes and the newline
    // while writing non-ASCII text as is.
    EXPECT_EQ(*text, R"({"Code":200,"Message":"成功 \"ok\"\n","Data":[1.5,false,null,-3]})");
    auto back = JSONSerialization::decode(*text);
    // The round trip keeps kinds: false comes back as a boolean, not the integer 0.
    EXPECT_EQ(back, original);
    EXPECT_TRUE(back["Data"][1].isBoolean());
    // SortedKeys orders the output by key whatever the insertion order.
    EXPECT_EQ(*JSONSerialization::encode(Value::dictionary({{"b", 1}, {"a", 2}}), JSONSerialization::SortedKeys),
              R"({"a":2,"b":1})");
}

// Dates, raw data, NaN, text that is not UTF-8 and arbitrary objects have no JSON form. For each,
// encode returns nothing with an error naming the kind, and isValidJSONObject agrees; a bare
// string at top level is not valid either.
TEST(JSON, EncodeRefusesWhatJSONCannotCarry) {
    struct Case {
        Value value;
        const char* expectedInMessage;
    } cases[] = {
        {Value::array({Value::date(0)}), "date"},
        {Value::dictionary({{"d", Value::data({1, 2})}}), "data"},
        {Value::array({Value(std::nan(""))}), "number"},
        {Value::array({std::string("\xff")}), "UTF-8"},
        {Value::array({Value::object(std::make_shared<NSObject>())}), "object"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(JSONSerialization::encode(c.value, 0, &error).has_value());
        EXPECT_NE(error.find(c.expectedInMessage), std::string::npos) << error;
        EXPECT_FALSE(JSONSerialization::isValidJSONObject(c.value));
    }
    EXPECT_TRUE(JSONSerialization::isValidJSONObject(Value::dictionary({{"a", 1}})));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(Value("text")));
}
