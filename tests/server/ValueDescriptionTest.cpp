#include <gtest/gtest.h>

#include "ValueDescription.h"
#include "foundation/JSON.h"

namespace testshop {
namespace {

// The shop's own copy of the description rules must print what the app signs.
TEST(ValueDescription, PrintsWhatTheAppPlatformPrints) {
    const char* samples[] = {
        R"([1, 2.5, 12.0, true, null, "abc"])",
        R"([{"Num": 2, "Name": "红色 L", "Id": "a_1", "b": {"x": []}}, "http://x/1.png"])",
        R"({"z": "with \"quotes\" and \\ and\nnew line", "a": "", "emoji": "😀", "tab": "a\tb"})",
        R"({"nested": [[1, [2]], {"k": {"k2": "v"}}], "Upper": 1, "lower": 2})",
        R"([])",
        R"({})",
    };
    for (auto* sample : samples) {
        auto app = JSONSerialization::decode(sample);
        ASSERT_FALSE(app.isAbsent()) << sample;
        EXPECT_EQ(valueDescription(nlohmann::json::parse(sample)), app.description()) << sample;
    }
}

}  // namespace
}  // namespace testshop
