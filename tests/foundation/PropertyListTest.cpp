/*
 * Tests PropertyListSerialization in both XML and binary formats. The tests cover round trips of a
 * sample holding each property list kind, format detection on decode, fractional dates in binary,
 * and mutability options. They also check refusal with error text for null values and for
 * malformed input.
 */
#include <gtest/gtest.h>

#include "foundation/PropertyList.h"

namespace {
using Format = PropertyListSerialization::Format;

// Built afresh on each call, so every comparison uses an untouched value.
Value sample() {
    return Value::dictionary({{"name", "张三"},
                              {"count", 42},
                              {"negative", -5},
                              {"price", 12.75},
                              {"on", Value::boolean(true)},
                              {"when", Value::date(1462089600)},
                              {"bytes", Value::data({0, 1, 254})},
                              {"list", Value::array({"a", Value::dictionary({{"x", 1}})})}});
}
}  // namespace

TEST(PropertyList, RoundTripsInBothFormats) {
    for (auto format : {Format::XML, Format::Binary}) {
        auto bytes = PropertyListSerialization::encode(sample(), format);
        ASSERT_TRUE(bytes.has_value());
        Format detected{};
        std::string error;
        // The detected format comes back through the last pointer, so the caller need not know
        // which format produced the bytes.
        auto back = PropertyListSerialization::decode(*bytes, 0, &error, &detected);
        EXPECT_EQ(detected, format);
        EXPECT_EQ(back, sample()) << error << "\n" << back.description();
        EXPECT_TRUE(back["on"].isBoolean());
        // Kinds survive the trip: the boolean stays boolean, 42 stays integer and the negative
        // sign is kept.
        EXPECT_TRUE(back["count"].isInteger());
        EXPECT_EQ(back["negative"].integerValue(), -5);
        EXPECT_FALSE(back.isMutable());
        EXPECT_TRUE(PropertyListSerialization::decode(*bytes, PropertyListSerialization::MutableContainers)["list"]
                        .isMutable());
    }
}

TEST(PropertyList, BinaryKeepsFractionsOfASecond) {
    // A quarter second must survive binary encoding exactly, not be rounded to whole seconds.
    auto bytes = PropertyListSerialization::encode(Value::array({Value::date(1462089600.25)}), Format::Binary);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_DOUBLE_EQ(PropertyListSerialization::decode(*bytes)[0].dateValue(), 1462089600.25);
}

TEST(PropertyList, RefusesWhatItCannotCarryAndBadInput) {
    std::string error;
    // Null has no property list form, so encode fails with an error naming it.
    EXPECT_FALSE(PropertyListSerialization::encode(Value::array({Value::null()}), Format::XML, &error));
    EXPECT_NE(error.find("null"), std::string::npos);
    // Empty input, plain text, truncated XML and a binary header followed by too little data must
    // each decode to absent with some error text.
    for (std::string bad : {std::string(), std::string("not a plist"), std::string("<?xml version=\"1.0\"?><plist><dict><key>a"),
                            std::string("bplist00\x01\x02", 10)}) {
        error.clear();
        EXPECT_TRUE(PropertyListSerialization::decode(std::string_view(bad), 0, &error).isAbsent()) << bad;
        EXPECT_FALSE(error.empty());
    }
}
