/*
 * Tests NSUserDefaults persistence inside a temporary sandbox home. Stored values must read back
 * after the shared instance is reset as on a new start, and typed getters refuse mismatched kinds.
 * Corrupt files are moved aside with one logged warning, and non-property-list values are refused.
 * Setup and teardown reset the shared instance and the log sink, so no test sees another's file,
 * cache or captured log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/Log.h"
#include "foundation/Sandbox.h"
#include "foundation/UserDefaults.h"

namespace {
class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The home moves before the reset, so the fresh instance's file path lies under the
        // temporary home.
        Sandbox::useTemporaryHome();
        NSUserDefaults::resetStandardUserDefaults();
    }
    void TearDown() override {
        // The sink is cleared first, so later logging cannot write into a vector owned by a
        // finished test.
        setLogSink({});
        std::filesystem::remove_all(Sandbox::homeDirectory());
        NSUserDefaults::resetStandardUserDefaults();
    }
    static NSUserDefaults& defaults() { return NSUserDefaults::standardUserDefaults(); }
    // What a new start of the app reads.
    static NSUserDefaults& reopened() {
        // Dropping the shared instance makes the next access read the file again, as a restart
        // would.
        NSUserDefaults::resetStandardUserDefaults();
        return defaults();
    }
};
}  // namespace

TEST_F(UserDefaultsTest, ValuesSurviveARestart) {
    auto history = Value::mutableArray({"手机", "shoes"});
    EXPECT_TRUE(defaults().setObject(history, "VL_HIS_KEY"));
    // Changing the array after storing it must not alter what was saved, as the later read shows.
    history.add(Value("later change"));  // the stored value is a copy
    EXPECT_TRUE(defaults().setObject(Value("12345"), "ORDER_ID"));
    EXPECT_TRUE(defaults().setInteger(7, "count"));
    EXPECT_TRUE(defaults().setBool(true, "guider1.0"));
    EXPECT_TRUE(defaults().setObject(Value::dictionary({{"a", 1}}), "dict"));

    auto& again = reopened();
    EXPECT_EQ(again.arrayForKey("VL_HIS_KEY"), Value::array({"手机", "shoes"}));
    // Arrays read back are immutable even though a mutable one was stored.
    EXPECT_FALSE(again.arrayForKey("VL_HIS_KEY").isMutable());
    EXPECT_EQ(again.stringForKey("ORDER_ID").text(), "12345");
    EXPECT_EQ(again.integerForKey("count"), 7);
    // stringForKey turns the integer 7 into "7". arrayForKey on a string and stringForKey on an
    // array give absent, and integerForKey on a missing key gives 0.
    EXPECT_EQ(again.stringForKey("count").text(), "7");
    EXPECT_TRUE(again.boolForKey("guider1.0"));
    EXPECT_EQ(again.dictionaryForKey("dict")["a"].integerValue(), 1);
    EXPECT_TRUE(again.arrayForKey("ORDER_ID").isAbsent());
    EXPECT_TRUE(again.stringForKey("VL_HIS_KEY").isAbsent());
    EXPECT_TRUE(again.objectForKey("nothing").isAbsent());
    EXPECT_EQ(again.integerForKey("nothing"), 0);

    EXPECT_TRUE(again.removeObjectForKey("ORDER_ID"));
    // Setting an absent Value removes the key as removeObjectForKey does, and both removals reach
    // the file.
    EXPECT_TRUE(again.setObject(Value(), "count"));
    EXPECT_TRUE(reopened().objectForKey("ORDER_ID").isAbsent());
    EXPECT_TRUE(defaults().objectForKey("count").isAbsent());
}

TEST_F(UserDefaultsTest, CorruptFileReadsAsEmptyWithAWarning) {
    // The path is taken before the reset, so it names the file every later instance reads.
    std::string path = defaults().path();
    NSUserDefaults::resetStandardUserDefaults();
    for (std::string garbage : {std::string("garbage \x01\x02"), std::string("bplist00"),
                                std::string("<?xml version=\"1.0\"?><plist><array><string>x</string></array></plist>")}) {
        { std::ofstream(path, std::ios::binary) << garbage; }
        std::vector<std::string> logged;
        setLogSink([&](const std::string& line) { logged.push_back(line); });
        auto& fresh = reopened();
        EXPECT_EQ(fresh.dictionaryRepresentation().count(), 0u);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("cannot read"), std::string::npos);
        // The unreadable file is kept beside the original under a .corrupt suffix, and the next
        // set writes a fresh file.
        EXPECT_TRUE(std::filesystem::exists(path + ".corrupt"));
        EXPECT_TRUE(fresh.setObject(Value("v"), "k"));
        EXPECT_EQ(reopened().stringForKey("k").text(), "v");
        // The reset keeps this round's cached instance from being reused after the next round's
        // file is written.
        NSUserDefaults::resetStandardUserDefaults();
    }
}

TEST_F(UserDefaultsTest, RefusesValuesThatAreNotPropertyLists) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    // Each refused set returns false, logs one line and leaves the key unset.
    EXPECT_FALSE(defaults().setObject(Value::array({Value::null()}), "k"));
    EXPECT_FALSE(defaults().setObject(Value::object(std::make_shared<NSObject>()), "k"));
    EXPECT_TRUE(defaults().objectForKey("k").isAbsent());
    EXPECT_EQ(logged.size(), 2u);
}
