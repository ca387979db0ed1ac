/*
 * Checks the system-info helpers against a simulated host device and a main bundle whose info
 * dictionary each test can replace. SetUp resets the device and installs versions, an identifier
 * and three URL types. The tests then read versions, pick URL schemes by type name, and classify
 * the device from its model, screen size and LSRequiresIPhoneOS. They also read a device
 * identifier that exists only while its component is installed.
 */
#include <gtest/gtest.h>

#include "QXServices/Utils/SystemInfo/QXSystemInfo.h"
#include "foundation/DeviceIdentifier.h"
#include "foundation/HostDevice.h"
#include "foundation/NSBundle.h"
#include "foundation/Sandbox.h"

namespace {

// Builds one CFBundleURLTypes entry. When name tests false, CFBundleURLName is left out, giving a
// type with schemes but no name.
Value urlType(Value name, std::vector<Value> schemes) {
    std::vector<DictionaryEntry> entries;
    if (name) entries.emplace_back("CFBundleURLName", name);
    entries.emplace_back("CFBundleURLSchemes", Value::array(std::move(schemes)));
    return Value::dictionary(std::move(entries));
}

class SystemInfo : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting the shared device first makes OSVersion start from its default of 8.0 in every
        // test.
        HostDevice::current().reset();
        // Clears the localized dictionary, whose values take precedence over the info dictionary,
        // as the 1.2.0β check shows.
        NSBundle::mainBundle()->setLocalizedInfoDictionary({});
        // The order matters to appSchema: the first type's only scheme is empty, the second has
        // two schemes, and the third has no name.
        NSBundle::mainBundle()->setInfoDictionary(Value::dictionary({
            {"CFBundleVersion", "120"},
            {"CFBundleShortVersionString", "1.2.0"},
            {"CFBundleIdentifier", "com.velmora.shop"},
            {"CFBundleURLTypes", Value::array({urlType("alipay", {""}), urlType("wechat", {"wx123", "wx456"}),
                                               urlType(Value(), {"vlm"})})},
        }));
    }
    // Resets again afterwards so the model and screen settings from these tests do not reach
    // others that share the device.
    void TearDown() override { HostDevice::current().reset(); }
};

}  // namespace

TEST_F(SystemInfo, VersionsAndIdentifier) {
    EXPECT_EQ(QXSystemInfo::OSVersion(), "iPhone OS 8.0");
    HostDevice::current().setSystemVersion("9.3.2");
    EXPECT_EQ(QXSystemInfo::OSVersion(), "iPhone OS 9.3.2");
    EXPECT_EQ(QXSystemInfo::appVersion(), Value("120"));
    EXPECT_EQ(QXSystemInfo::appShortVersion(), Value("1.2.0"));
    NSBundle::mainBundle()->setLocalizedInfoDictionary(Value::dictionary({{"CFBundleShortVersionString", "1.2.0β"}}));
    EXPECT_EQ(QXSystemInfo::appShortVersion(), Value("1.2.0β"));
    Value first = QXSystemInfo::appIdentifier();
    NSBundle::mainBundle()->setInfoDictionary(Value::dictionary({{"CFBundleIdentifier", "changed"}}));
    EXPECT_EQ(QXSystemInfo::appIdentifier(), first);  // kept from the first call
    // Unlike appIdentifier, appVersion reads the bundle each time, and the new dictionary has no
    // CFBundleVersion.
    EXPECT_TRUE(QXSystemInfo::appVersion().isAbsent());
}

TEST_F(SystemInfo, AppSchema) {
    struct Case {
        Value name;
        Value expected;
    } cases[] = {
        {Value(), "wx123"},       // the empty first scheme of the first type is skipped
        {"wechat", "wx123"},      // only a type's first scheme counts
        {"alipay", Value()},      // its only scheme is empty
        {"weibo", Value()},       // no type carries the name
    };
    for (const auto& c : cases) EXPECT_EQ(QXSystemInfo::appSchema(c.name), c.expected) << c.name.description();
    // With no argument no name is matched, so the answer equals the absent-name case.
    EXPECT_EQ(QXSystemInfo::appSchema(), Value("wx123"));
    NSBundle::mainBundle()->setInfoDictionary(Value::dictionary());
    EXPECT_TRUE(QXSystemInfo::appSchema().isAbsent());
}

TEST_F(SystemInfo, DeviceKindsAndScreens) {
    struct Case {
        const char* model;
        ScreenPixels pixels;
        bool requiresPhone;
        bool devicePhone, devicePad, phone35, retina35, retina4, pad, padRetina;
    } cases[] = {
        {"iPhone", {640, 1136}, true, true, false, false, false, true, false, false},
        {"iPhone", {1136, 640}, true, true, false, false, false, true, false, false},  // turned
        {"iPod touch", {640, 960}, true, true, false, false, true, false, false, false},
        {"iPhone", {750, 1334}, true, true, false, false, false, false, false, false},
        {"iPad", {768, 1024}, true, false, true, true, false, false, true, false},      // iPhone app on a pad
        {"iPad", {1536, 2048}, true, false, true, false, true, false, false, true},
        {"iPad", {768, 1024}, false, false, true, false, false, false, true, false},
        {"ipad mini", {640, 1136}, true, false, true, false, false, false, false, false},  // never retina 4
    };
    // Model, screen mode and LSRequiresIPhoneOS are set together because the answers depend on all
    // three. For example, an iPad at 768x1024 counts as a 3.5-inch phone only when the app
    // requires iPhone OS, and it counts as a pad either way.
    for (const auto& c : cases) {
        HostDevice::current().setModel(c.model);
        HostDevice::current().setScreenMode(c.pixels);
        // Edits a mutable copy so the versions and URL types from SetUp survive and only this one
        // key changes.
        Value info = NSBundle::mainBundle()->infoDictionary().mutableCopy();
        info.set("LSRequiresIPhoneOS", Value::boolean(c.requiresPhone));
        NSBundle::mainBundle()->setInfoDictionary(info);
        SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.pixels.width));
        EXPECT_EQ(QXSystemInfo::deviceModel(), c.model);
        EXPECT_EQ(QXSystemInfo::isDevicePhone(), c.devicePhone);
        EXPECT_EQ(QXSystemInfo::isDevicePad(), c.devicePad);
        EXPECT_EQ(QXSystemInfo::isPhone35(), c.phone35);
        EXPECT_EQ(QXSystemInfo::isPhoneRetina35(), c.retina35);
        EXPECT_EQ(QXSystemInfo::isPhoneRetina4(), c.retina4);
        // isPhone is expected to be true exactly when any of the three phone sizes is true.
        EXPECT_EQ(QXSystemInfo::isPhone(), c.phone35 || c.retina35 || c.retina4);
        EXPECT_EQ(QXSystemInfo::isPad(), c.pad);
        EXPECT_EQ(QXSystemInfo::isPadRetina(), c.padRetina);
    }
    HostDevice::current().setScreenMode(std::nullopt);  // no current mode
    EXPECT_FALSE(QXSystemInfo::isScreenSize(768, 1024));
}

TEST_F(SystemInfo, DeviceIdentifierOnlyWhenTheComponentIsPresent) {
    Sandbox::useTemporaryHome();
    EXPECT_TRUE(QXSystemInfo::deviceUUID().isAbsent());
    DeviceIdentifier::install();
    Value first = QXSystemInfo::deviceUUID();
    ASSERT_TRUE(first.isText());
    // 36 is the length of a UUID in hyphenated text form: 32 hex digits plus four hyphens.
    EXPECT_EQ(first.text().size(), 36u);
    EXPECT_EQ(QXSystemInfo::deviceUUID(), first);  // per install: the same every time
    // After uninstall the helper answers absent again rather than keeping the earlier value.
    DeviceIdentifier::uninstall();
    EXPECT_TRUE(QXSystemInfo::deviceUUID().isAbsent());
}
