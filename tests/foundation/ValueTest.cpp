/*
 * Checks the Value type. An absent value gives empty answers to every query and refuses additions.
 * description() renders each kind as text: arrays in parentheses, dictionaries sorted by key in
 * braces, non-ASCII characters escaped, dates in UTC and data as hex in groups of four bytes.
 * Copies of a mutable container share one object, while mutableCopy makes a distinct one.
 */
#include <gtest/gtest.h>

#include "foundation/Value.h"

TEST(Value, AbsentAnswersNothingEverywhere) {
    Value v;
    EXPECT_TRUE(v.isAbsent());
    EXPECT_EQ(v.text(), "");
    EXPECT_EQ(v.count(), 0u);
    EXPECT_TRUE(v["x"].isAbsent());
    EXPECT_TRUE(v[3].isAbsent());
    // Adding to an absent value reports false instead of creating a container.
    EXPECT_FALSE(v.add(Value(1)));
}

TEST(Value, DescriptionTexts) {
    struct Case {
        Value value;
        const char* expected;
    } cases[] = {
        {Value(12), "12"},
        {Value(-3), "-3"},
        {Value(12.7), "12.7"},
        {Value(4.0), "4"},
        {Value::boolean(true), "1"},
        {Value::boolean(false), "0"},
        {Value("a b"), "a b"},
        {Value::null(), "<null>"},
        {Value::array({1, "x y", "ab"}), "(\n    1,\n    \"x y\",\n    ab\n)"},
        {Value::dictionary({{"b", 2}, {"a", Value::array({})}}), "{\n    a = (\n    );\n    b = 2;\n}"},
        {Value::array({"中"}), "(\n    \"\\U4e2d\"\n)"},
        {Value::date(0), "1970-01-01 00:00:00 +0000"},
        {Value::data({0x48, 0x65, 0x6c, 0x6c, 0x6f}), "<48656c6c 6f>"},
    };
    for (auto& c : cases) EXPECT_EQ(c.value.description(), c.expected);
}

TEST(Value, MutabilityAndIdentity) {
    auto fixed = Value::array({1, 2});
    EXPECT_FALSE(fixed.add(Value(3)));
    auto list = Value::mutableArray();
    // Copying a Value shares its container, so the add made through list shows in alias.
    auto alias = list;
    EXPECT_TRUE(list.add(Value("x")));
    EXPECT_EQ(alias.count(), 1u);
    EXPECT_TRUE(alias.sameObject(list));
    EXPECT_FALSE(list.mutableCopy().sameObject(list));

    auto dict = Value::mutableDictionary({{"k", 1}});
    for (int i = 0; i < 40; ++i) dict.set("key" + std::to_string(i), Value(i));  // past the linear scan
    EXPECT_EQ(dict["key39"].integerValue(), 39);
    dict.remove("key5");
    EXPECT_TRUE(dict["key5"].isAbsent());
    EXPECT_EQ(dict["key6"].integerValue(), 6);
    // Equality compares numbers across kinds: integer 1 equals boolean true, and 2 equals 2.0.
    EXPECT_EQ(Value(1), Value::boolean(true));
    EXPECT_EQ(Value(2), Value(2.0));
}
