/*
 * Tests the version check on a headless host. The installed version comes from the main bundle's
 * info dictionary, and the published one from a QXVersion record handed to QXVersionCheck. Results
 * are read from the alerts on screen, the links the application was asked to open, and the skipped
 * version kept in the standard user defaults. The numeric comparison that ranks versions is tested
 * on its own first. The fixture clears alerts, defaults and opened links before each test, so no
 * state carries over between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXServices/Utils/VersionMgr/QXVersionCheck.h"
#include "foundation/NSBundle.h"
#include "foundation/NumericCompare.h"
#include "foundation/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIApplication.h"
#include "uikit/alerts/AlertWindows.h"

namespace {

class VersionCheck : public ::testing::Test {
protected:
    // Each test starts with 1.2.0 build 15 installed. A record publishing 1.3, with update tips
    // and an apple id, is already handed to the check.
    void SetUp() override {
        AlertWindows::closeAll();
        installed("1.2.0", "15");
        NSUserDefaults::resetStandardUserDefaults();  // the host's own home
        // The skip key is removed after the reset, so a skip saved by an earlier test cannot hide
        // the alert.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(kQXSkippedVersionKey);
        UIApplication::sharedApplication()->clearOpenedURLs();
        record->setVersionNo("1.3");
        record->setUpdateTips("修复了一些问题");
        record->setAppleId("123456");
        check->setVersion(record);
    }
    void TearDown() override {
        AlertWindows::closeAll();
        // The main bundle is shared, so its info dictionary is cleared for whatever runs next.
        NSBundle::mainBundle()->setInfoDictionary(Value());
    }

    // The check reports the release and build joined by a dot, as the prompt test expects.
    static void installed(const std::string& release, const std::string& build) {
        NSBundle::mainBundle()->setInfoDictionary(
            Value::dictionary({{"CFBundleShortVersionString", Value(release)}, {"CFBundleVersion", Value(build)}}));
    }
    // The alerts on screen now, by their button titles.
    std::vector<std::string> shownButtons() {
        std::vector<std::string> titles;
        for (auto& alert : driver.findAllOfType<UIAlertView>()) {
            // Alerts that still exist but are not visible are left out of the count.
            if (!driver.isVisible(*alert)) continue;
            for (long i = 0; i < alert->numberOfButtons(); ++i) titles.push_back(alert->buttonTitleAtIndex(i));
        }
        return titles;
    }
    void tap(const std::string& title) {
        auto result = driver.tapText(title);
        ASSERT_TRUE(result) << result.message;
        // The clock moves on a second after each tap, so the state the tap leads to is in place
        // before the test looks again.
        driver.advance(1);
    }
    const std::vector<std::string>& opened() { return UIApplication::sharedApplication()->openedURLs(); }
    Value skipped() { return NSUserDefaults::standardUserDefaults().stringForKey(kQXSkippedVersionKey); }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<QXVersion> record = std::make_shared<QXVersion>();
    std::shared_ptr<QXVersionCheck> check = std::make_shared<QXVersionCheck>();
    // These are the two buttons of a skippable prompt, in screen order: the skip button, then the
    // update button.
    const std::vector<std::string> kChoice{"暂不更新", "立即更新"};
};

}  // namespace

// Runs of digits compare by value rather than character by character. So 10 ranks above 7, leading
// zeros do not count, and runs longer than any machine integer still compare. When the common part
// is equal, the longer string ranks higher, as with 2.0.1 against 2.0.
TEST(NumericCompare, RunsOfDigitsCompareByValue) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"1.2.7", "1.2.10", -1}, {"2.0.1", "2.0", 1}, {"1.2.0.15", "1.3", -1}, {"1.3.0.1", "1.3", 1},
        {"1.3", "1.3", 0},       {"01.3", "1.3", 0},  {"1.a", "1.b", -1},      {"", "1", -1},
        {"99999999999999999999999", "99999999999999999999998", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(compareNumeric(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST_F(VersionCheck, PromptsOnlyWhenTheInstalledVersionIsOlder) {
    struct Case {
        const char* release;
        const char* build;
        const char* published;
        bool prompts;
    };
    const Case cases[] = {
        {"1.2", "7", "1.2.10", true},  {"2.0", "1", "2.0", false},  {"1.2.0", "15", "1.3", true},
        {"1.3.0", "1", "1.3", false},  {"1.2", "7", "", false},  // a record without a version offers nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.release) + "." + c.build + " against " + c.published);
        installed(c.release, c.build);
        EXPECT_EQ(check->currentAppVersion(), std::string(c.release) + "." + c.build);
        record->setVersionNo(c.published);
        check->checkIfNewVersion();
        EXPECT_EQ(shownButtons(), c.prompts ? kChoice : std::vector<std::string>{});
        if (c.prompts) {
            EXPECT_TRUE(driver.findByText("修复了一些问题"));
            EXPECT_TRUE(driver.findByText("提示"));
            // Each prompt is dismissed with the skip button before the next case runs.
            tap("暂不更新");
        }
    }
}

TEST_F(VersionCheck, SkippingAVersionKeepsItSkippedUntilANewerOne) {
    check->checkIfNewVersion();
    check->checkIfNewVersion();  // still on screen: no second alert
    ASSERT_EQ(shownButtons(), kChoice);
    tap("暂不更新");
    EXPECT_EQ(shownButtons(), std::vector<std::string>{});
    // Skipping stores the published version number under the skipped key and opens no link.
    EXPECT_EQ(skipped(), Value("1.3"));
    EXPECT_TRUE(opened().empty());

    // Written out at once: a fresh read of the defaults file still has it.
    NSUserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(skipped(), Value("1.3"));
    check->checkIfNewVersion();
    // The stored skip still matches the published 1.3, so no alert appears.
    EXPECT_EQ(shownButtons(), std::vector<std::string>{});

    // A newer published version is not covered by the old skip.
    record->setVersionNo("1.4");
    check->checkIfNewVersion();
    EXPECT_EQ(shownButtons(), kChoice);
}

TEST_F(VersionCheck, UpdatingOpensTheStorePage) {
    check->checkIfNewVersion();
    tap("立即更新");
    // With no download link on the record, the store page is built from the apple id. Updating
    // marks nothing as skipped.
    EXPECT_EQ(opened(), std::vector<std::string>{"https://itunes.apple.com/app/id123456"});
    EXPECT_TRUE(skipped().isAbsent());
}

TEST_F(VersionCheck, AForcedUpdateCannotBeSkipped) {
    // A forced update ignores a skip already stored for the same version, and it offers only the
    // update button.
    record->setForceUpdated(true);
    NSUserDefaults::standardUserDefaults().setObject(Value("1.3"), kQXSkippedVersionKey);
    check->checkIfNewVersion();
    ASSERT_EQ(shownButtons(), std::vector<std::string>{"立即更新"});
    tap("立即更新");
    EXPECT_EQ(opened().size(), 1u);
    check->checkIfNewVersion();  // back again at the next check
    EXPECT_EQ(shownButtons(), std::vector<std::string>{"立即更新"});
}

TEST_F(VersionCheck, OnlyHttpsStoreLinksOpen) {
    struct Case {
        const char* downloadUrl;
        const char* appleId;
        std::vector<std::string> opened;
    };
    // In the expected links, only the first case opens the download link itself, upgraded to
    // https. The next three open the page built from the apple id. Nothing opens when the download
    // link is empty and the id is empty or not plain digits.
    const Case cases[] = {
        {"http://itunes.apple.com/cn/app/id99?mt=8", "1", {"https://itunes.apple.com/cn/app/id99?mt=8"}},
        {"https://itunes.apple.com/cn/app/id99", "123", {"https://itunes.apple.com/app/id123"}},
        {"http://example.com/?http://itunes.apple.com/x", "123", {"https://itunes.apple.com/app/id123"}},
        {"http://itunes.apple.com.example.com/app", "123", {"https://itunes.apple.com/app/id123"}},
        {"", "", {}},
        {"", "12/../../evil", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.downloadUrl);
        // Opened links are cleared for each case, because every case checks the whole list.
        UIApplication::sharedApplication()->clearOpenedURLs();
        record->setDownloadUrl(c.downloadUrl);
        record->setAppleId(c.appleId);
        check->openAppPageInAppStore();
        EXPECT_EQ(opened(), c.opened);
    }
}
