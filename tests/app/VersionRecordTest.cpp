/*
 * Drives the app's version check end to end against an in-process shop server, whose version
 * record each case sets before the model fetches it. The fixture's fetch writes the installed
 * version into the main bundle's info dictionary and hands the record to the server. It then
 * starts SKAppVersionModel's request, pumps the main run loop until the finish block runs, and
 * lets the host settle so any alert is on screen. Tests read or answer that alert through the
 * UIDriver and check which URLs UIApplication was asked to open. The server is started once for
 * the suite, and every test points the app's web API base at it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "TestShopServer.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "tests/support/ShopUntilExit.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIApplication.h"

namespace {

// The app against the in-process shop, with the installed version of each case.
class VersionRecordTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = stoppedAtExit(new testshop::TestShopServer());  // lives until the binary ends
        server_->start();
    }
    void SetUp() override {
        // Done per test because the config is shared: each fetch reaches this suite's server, and
        // clearing opened URLs makes the counts below see only this test's taps.
        VLAppConfig::sharedInstance().setWebApiBase(server_->webBaseURL());
        UIApplication::sharedApplication()->clearOpenedURLs();
    }
    // Asks the shop for the record and waits for the answer.
    std::shared_ptr<SKAppVersionModel> fetch(const std::string& installed, nlohmann::json record) {
        NSBundle::mainBundle()->setInfoDictionary(
            Value::dictionary({{"CFBundleShortVersionString", Value(installed)}}));
        server_->setVersionRecord(std::move(record));
        auto model = std::make_shared<SKAppVersionModel>();
        bool finished = false;
        model->getServiceVersionWithFinishBlock([&](bool) { finished = true; });
        EXPECT_TRUE(RunLoop::main().runUntil([&] { return finished; }, 30));
        // Pending host work runs here so an alert raised from the finish block is on screen before
        // the caller looks for it.
        host.runPending();
        return model;
    }
    // Every key the model reads is present. Only Version and ForceUpdating vary between calls, and
    // the hostile-description test overwrites Description.
    static nlohmann::json record(const char* version, bool forced = false) {
        return {{"DownloadUrl", "http://127.0.0.1/download"}, {"ForceUpdating", forced}, {"Version", version},
                {"Description", "修复了一些问题"}, {"StartupImg", ""}, {"NavUpdateTime", 0}};
    }
    HeadlessHost host;
    UIDriver driver{host};
    static inline testshop::TestShopServer* server_ = nullptr;
};

// The installed and published strings compare as floats, so "1.9" against "1.10" is 1.9 against
// 1.1. The installed build then counts as higher and nothing is shown, while "1.2" against "1.3"
// prompts. isHigherVersion is true in each case where the installed number is the larger one.
TEST_F(VersionRecordTest, PromptsOnlyWhenThePublishedVersionIsHigherAsAFloat) {
    struct Case { const char* installed; const char* published; bool prompt; bool higher; };
    for (Case c : {Case{"1.2", "1.3", true, false}, Case{"1.3", "1.2", false, true}, Case{"1.9", "1.10", false, true},
                   Case{"1.0", "0", false, true}}) {
        SCOPED_TRACE(std::string(c.installed) + " vs " + c.published);
        auto model = fetch(c.installed, record(c.published));
        EXPECT_EQ(driver.findByText(" 发现新版本,是否升级？") != nullptr, c.prompt);
        EXPECT_EQ(model->isHigherVersion(), c.higher);
        if (c.prompt) {
            EXPECT_TRUE(driver.answerAlert("以后再说"));
        }
        // Advances the host one step so the answered alert is gone before the next case looks for
        // a prompt.
        host.advance(1);
    }
}

TEST_F(VersionRecordTest, UpdateButtonOpensTheDownloadLinkAndLaterSilencesThePrompt) {
    // An installed 1.0 against a published 2.0 prompts at once, and the update answer opens
    // exactly one URL, the record's download link.
    auto model = fetch("1.0", record("2.0"));
    ASSERT_TRUE(driver.answerAlert("立即更新"));
    ASSERT_EQ(UIApplication::sharedApplication()->openedURLs().size(), 1u);
    EXPECT_NE(UIApplication::sharedApplication()->openedURLs()[0].find("/download"), std::string::npos);
    host.advance(1);

    // A check with false shows the prompt again; once it is answered with the later button, a
    // check with true shows none.
    model->checkAppVersion(false);
    host.runPending();
    ASSERT_TRUE(driver.answerAlert("以后再说"));
    host.advance(1);
    model->checkAppVersion(true);
    host.runPending();
    EXPECT_FALSE(driver.findByText(" 发现新版本,是否升级？"));
}

TEST_F(VersionRecordTest, ForcedUpdateHasOnlyTheUpdateButton) {
    // A forced record swaps the prompt text and leaves out the later button, so the update answer
    // is the only way out.
    auto model = fetch("1.0", record("2.0", true));
    EXPECT_TRUE(driver.findByText("  您的版本太老了,要跟上时代哦"));
    EXPECT_FALSE(driver.findByText("以后再说"));
    ASSERT_TRUE(driver.answerAlert("立即更新"));
    EXPECT_EQ(UIApplication::sharedApplication()->openedURLs().size(), 1u);
}

TEST_F(VersionRecordTest, HostileDescriptionsStillPromptWithABoundedMessage) {
    nlohmann::json deep = "修复";
    // The deep case nests the text in 1000 single-element arrays, and the long case is 100000
    // bytes of 'x'. In both, the alert still appears, and the deep one is shown containing "(…)".
    for (int i = 0; i < 1000; ++i) deep = nlohmann::json::array({deep});
    struct Case {
        const char* name;
        nlohmann::json description;
        const char* shownPart;
    } cases[] = {{"deep", deep, "(\u2026)"}, {"long", std::string(100000, 'x'), "xxxxxxxx"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = record("9.9");
        r["Description"] = c.description;
        auto model = fetch("1.0", r);
        ASSERT_TRUE(driver.findByText(" 发现新版本,是否升级？"));
        auto message = driver.findByTextContaining(c.shownPart);
        ASSERT_TRUE(message);
        // std::string size counts bytes, not characters, so the bound is 4096 bytes plus 3.
        EXPECT_LE(UIDriver::textOf(*message).size(), 4096u + 3);
        EXPECT_TRUE(driver.answerAlert("以后再说"));
        host.advance(1);
    }
}

}  // namespace
