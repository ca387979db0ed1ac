/*
 * Checks the conversions that turn any Value into a string, integer, 32-bit int, float, boolean,
 * number, date, data, array or dictionary. Kinds supplies one value of each kind, and table-driven
 * tests run the conversions across them. For each conversion they record whether it returns the
 * same object, wraps it, copies it, falls back to a zero value or gives nothing. The table expects
 * several kinds to convert to numbers as their description text would.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {
// Its description starts with digits, so conversions that go through text read it as 42.
struct Model : NSObject {
    std::string description() const override { return "42 model"; }
};

const double k20160501 = 1462060800;  // 2016-05-01 00:00:00 UTC

// One value of every kind the conversions meet.
struct Kinds {
    // Default-constructed, this is the absent kind, kept apart from the explicit null below.
    // Absent mostly converts to nothing, while null often gives an empty string, a zero or a
    // one-element array.
    Value absent;
    Value null = Value::null();
    Value text = Value("12.7abc");
    Value integer = Value(12);
    Value floating = Value(12.7);
    Value boolean = Value::boolean(true);
    // This is 86400.5 seconds from the epoch. In the table, its description text, not this number,
    // drives the integer conversions.
    Value date = Value::date(86400.5);
    Value data = Value::data({'4', '2'});
    Value array = Value::array({1, 2});
    Value mutableArray = Value::mutableArray({1});
    Value dictionary = Value::dictionary({{"k", "v"}});
    Value mutableDictionary = Value::mutableDictionary({{"k", "v"}});
    Value object = Value::object(std::make_shared<Model>());
};
}  // namespace

TEST(TypeConversion, NumberRulesOnText) {
    struct Case {
        const char* text;
        std::int64_t integer;
        std::int32_t int32;
        float floating;
        bool flag;
    } cases[] = {
        {"12", 12, 12, 12.0f, true},
        {"12.9", 12, 12, 12.9f, true},
        {"12abc", 12, 12, 12.0f, true},
        {"abc", 0, 0, 0.0f, false},
        {"", 0, 0, 0.0f, false},
        {"  \t\n-7", -7, -7, -7.0f, true},
        {"+5", 5, 5, 5.0f, true},
        {"0012", 12, 12, 12.0f, true},
        {"yes", 0, 0, 0.0f, true},
        {"true", 0, 0, 0.0f, true},
        {"Y", 0, 0, 0.0f, true},
        {"no", 0, 0, 0.0f, false},
        {"false", 0, 0, 0.0f, false},
        {"0", 0, 0, 0.0f, false},
        {"000", 0, 0, 0.0f, false},
        {".5", 0, 0, 0.5f, false},
        {"1.5e3x", 1, 1, 1500.0f, true},
        {"2e", 2, 2, 2.0f, true},
        {"-0.25", 0, 0, -0.25f, false},
        {"inf", 0, 0, 0.0f, false},
        {"0x1F", 0, 0, 0.0f, false},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int32_t>::max(),
         1e20f, true},
        {"-99999999999", -99999999999, std::numeric_limits<std::int32_t>::min(), -99999999999.0f, true},
        {"1e999", 1, 1, std::numeric_limits<float>::infinity(), true},
    };
    for (auto& c : cases) {
        Value text(c.text);
        EXPECT_EQ(asInteger(text), c.integer) << c.text;
        EXPECT_EQ(asInt(text), c.int32) << c.text;
        EXPECT_FLOAT_EQ(asFloat(text), c.floating) << c.text;
        EXPECT_EQ(asBool(text), c.flag) << c.text;
    }
}

// In the date row, the description text begins with the year, so integer, int and float all give
// 1970 rather than 86400. Array and dictionary descriptions start with a bracket, so they give 0
// and false.
TEST(TypeConversion, TableByKind) {
    Kinds k;
    struct Case {
        const char* kind;
        Value value;
        const char* string;  // nullptr: nothing
        std::int64_t integer;
        std::int32_t int32;
        float floating;
        bool flag;
    } cases[] = {
        {"absent", k.absent, nullptr, 0, 0, 0, false},
        {"null", k.null, "", 0, 0, 0, false},
        {"text", k.text, "12.7abc", 12, 12, 12.7f, true},
        {"integer", k.integer, "12", 12, 12, 12, true},
        {"floating", k.floating, "12.7", 12, 12, 12.7f, true},
        {"boolean", k.boolean, "1", 1, 1, 1, true},
        {"date", k.date, "1970-01-02 00:00:00 +0000", 1970, 1970, 1970, true},
        {"data", k.data, "42", 42, 42, 42, true},
        {"array", k.array, "(\n    1,\n    2\n)", 0, 0, 0, false},
        {"dictionary", k.dictionary, "{\n    k = v;\n}", 0, 0, 0, false},
        {"object", k.object, "42 model", 42, 42, 42, true},
    };
    for (auto& c : cases) {
        Value s = asNSString(c.value);
        if (c.string)
            EXPECT_EQ(s.text(), c.string) << c.kind;
        else
            EXPECT_TRUE(s.isAbsent()) << c.kind;
        EXPECT_TRUE(s.isAbsent() || s.isText()) << c.kind;
        EXPECT_EQ(asInteger(c.value), c.integer) << c.kind;
        EXPECT_EQ(asInt(c.value), c.int32) << c.kind;
        EXPECT_FLOAT_EQ(asFloat(c.value), c.floating) << c.kind;
        EXPECT_EQ(asBool(c.value), c.flag) << c.kind;
    }
}

// Floats truncate toward zero, so 0.4 gives 0 and false while -12.7 gives -12 and true. 5000000000
// clamps to the int32 maximum but keeps its full value as an integer.
TEST(TypeConversion, NumbersAndBooleans) {
    struct Case {
        Value value;
        bool flag;
        std::int32_t int32;
    } cases[] = {
        {Value(2), true, 2},   {Value(-1), true, -1}, {Value(0), false, 0}, {Value::null(), false, 0},
        {Value(0.4), false, 0}, {Value(-12.7), true, -12}, {Value::boolean(false), false, 0},
        {Value(5000000000LL), true, std::numeric_limits<std::int32_t>::max()},
    };
    for (auto& c : cases) {
        EXPECT_EQ(asBool(c.value), c.flag) << c.value.description();
        EXPECT_EQ(asInt(c.value), c.int32) << c.value.description();
    }
    EXPECT_EQ(asInteger(Value(5000000000LL)), 5000000000LL);
}

// Text and null become integer numbers, so 3.99 loses its fraction and unreadable text gives 0
// rather than nothing. Floats, booleans and dates keep their kind, the date as its seconds. Data
// and the object give nothing here, even though asInteger reads 42 from them.
TEST(TypeConversion, ToNumber) {
    Kinds k;
    auto fromText = asNSNumber(Value("3.99"));
    EXPECT_TRUE(fromText.isInteger());
    EXPECT_EQ(fromText.integerValue(), 3);
    EXPECT_EQ(asNSNumber(Value("x")).integerValue(), 0);
    EXPECT_TRUE(asNSNumber(k.null).isInteger());
    EXPECT_EQ(asNSNumber(k.null).integerValue(), 0);
    EXPECT_TRUE(asNSNumber(k.floating).isFloating());
    EXPECT_EQ(asNSNumber(k.floating).doubleValue(), 12.7);
    EXPECT_TRUE(asNSNumber(k.boolean).isBoolean());
    EXPECT_TRUE(asNSNumber(k.date).isFloating());
    EXPECT_DOUBLE_EQ(asNSNumber(k.date).doubleValue(), 86400.5);
    for (auto& nothing : {k.absent, k.data, k.array, k.dictionary, k.object})
        EXPECT_TRUE(asNSNumber(nothing).isAbsent()) << nothing.description();
}

// Accepted forms are a date and time written with dashes or slashes, optionally followed by GMT,
// UTC or a GMT offset; with no zone the time is read as UTC. 08:00 at GMT+08:00 is midnight UTC,
// which is k20160501 itself, and 08:00 at GMT-01:00 is 09:00 UTC. A date alone, the T/Z form or
// trailing words give nothing.
TEST(TypeConversion, ToDate) {
    Kinds k;
    struct Case {
        const char* text;
        double expected;  // NaN: nothing
    } cases[] = {
        {"2016-05-01 08:00:00", k20160501 + 8 * 3600},
        {"2016/05/01 08:00:00", k20160501 + 8 * 3600},
        {"2016-05-01 08:00:00 GMT", k20160501 + 8 * 3600},
        {"2016-05-01 08:00:00 GMT+08:00", k20160501},
        {"2016/05/01 08:00:00 GMT-01:00", k20160501 + 9 * 3600},
        {"2016-05-01 08:00:00 UTC", k20160501 + 8 * 3600},
        {"2016-05-01", NAN},
        {"2016-05-01T08:00:00Z", NAN},
        {"2016-05-01 08:00:00 extra", NAN},
        {"", NAN},
        {"tomorrow", NAN},
    };
    for (auto& c : cases) {
        Value date = asNSDate(Value(c.text));
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(date.isAbsent()) << c.text << " -> " << date.description();
        } else {
            ASSERT_TRUE(date.isDate()) << c.text;
            EXPECT_DOUBLE_EQ(date.dateValue(), c.expected) << c.text;
        }
    }
    // A number is taken as seconds since the epoch, and a date passes through as the same object.
    EXPECT_DOUBLE_EQ(asNSDate(Value(1.5)).dateValue(), 1.5);
    EXPECT_TRUE(asNSDate(k.date).sameObject(k.date));
    // These kinds do not fail but fall back to the epoch, a date value of 0; of the kinds tested,
    // only absent gives nothing.
    for (auto& start : {k.null, Value(0), k.data, k.array, k.dictionary, k.object}) {
        ASSERT_TRUE(asNSDate(start).isDate()) << start.description();
        EXPECT_EQ(asNSDate(start).dateValue(), 0) << start.description();
    }
    EXPECT_TRUE(asNSDate(k.absent).isAbsent());
}

// Text converts to its UTF-8 bytes and data passes through unchanged. Every other kind listed,
// null included, gives nothing.
TEST(TypeConversion, ToData) {
    Kinds k;
    EXPECT_EQ(asNSData(Value("中")).bytes(), (Bytes{0xE4, 0xB8, 0xAD}));
    EXPECT_TRUE(asNSData(k.data).sameObject(k.data));
    for (auto& nothing : {k.absent, k.null, k.integer, k.date, k.array, k.dictionary, k.object})
        EXPECT_TRUE(asNSData(nothing).isAbsent()) << nothing.description();
    // Bytes that are not valid UTF-8 give no string, unlike the bytes for 4 and 2, which read as
    // 42.
    EXPECT_TRUE(asNSString(Value::data({0xFF, 0xFE})).isAbsent());
}

// asNSArray wraps each single non-array kind tested, null included, in a one-element array holding
// that same object; only absent gives nothing.
TEST(TypeConversion, Containers) {
    Kinds k;
    EXPECT_TRUE(asNSArray(k.array).sameObject(k.array));
    EXPECT_TRUE(asNSArray(k.absent).isAbsent());
    for (auto& single : {k.null, k.text, k.integer, k.date, k.data, k.dictionary, k.object}) {
        Value wrapped = asNSArray(single);
        ASSERT_EQ(wrapped.count(), 1u) << single.description();
        EXPECT_TRUE(wrapped[0].sameObject(single)) << single.description();
    }
    EXPECT_TRUE(asNSArray(k.null)[0].isNull());

    EXPECT_TRUE(asNSMutableArray(k.mutableArray).sameObject(k.mutableArray));
    // asNSMutableArray accepts only a mutable array and does not copy an immutable one, unlike
    // asNSMutableDictionary below.
    for (auto& nothing : {k.absent, k.null, k.text, k.array, k.dictionary, k.mutableDictionary})
        EXPECT_TRUE(asNSMutableArray(nothing).isAbsent()) << nothing.description();

    EXPECT_TRUE(asNSDictionary(k.dictionary).sameObject(k.dictionary));
    EXPECT_TRUE(asNSDictionary(k.mutableDictionary).sameObject(k.mutableDictionary));
    for (auto& nothing : {k.absent, k.null, k.text, k.array, k.object})
        EXPECT_TRUE(asNSDictionary(nothing).isAbsent()) << nothing.description();

    EXPECT_TRUE(asNSMutableDictionary(k.mutableDictionary).sameObject(k.mutableDictionary));
    // An immutable dictionary is copied into a new mutable one, so setting a key on the copy
    // leaves the original's v in place.
    Value copy = asNSMutableDictionary(k.dictionary);
    EXPECT_TRUE(copy.isMutable());
    EXPECT_FALSE(copy.sameObject(k.dictionary));
    EXPECT_TRUE(copy.set("k", Value("changed")));
    EXPECT_EQ(k.dictionary["k"].text(), "v");
    for (auto& nothing : {k.absent, k.null, k.text, k.array, k.mutableArray})
        EXPECT_TRUE(asNSMutableDictionary(nothing).isAbsent()) << nothing.description();
}

// Indexing a missing key yields absent, so its conversions chain to nothing or 0, while a null
// entry gives an empty string and a one-element array. Indexing the absent result of
// asNSDictionary again still gives nothing.
TEST(TypeConversion, MissingKeysChainToNothing) {
    auto reply = Value::dictionary({{"Code", "200"}, {"Data", Value::null()}});
    EXPECT_TRUE(asNSString(reply["Message"]).isAbsent());
    EXPECT_EQ(asNSString(reply["Data"]).text(), "");
    EXPECT_EQ(asInt(reply["Code"]), 200);
    EXPECT_EQ(asInt(reply["Missing"]), 0);
    EXPECT_TRUE(asNSArray(reply["Missing"]).isAbsent());
    EXPECT_EQ(asNSArray(reply["Data"]).count(), 1u);
    EXPECT_TRUE(asNSString(asNSDictionary(reply["Data"])["Name"]).isAbsent());
}
