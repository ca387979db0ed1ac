/*
 * Tests how launch options are built from the command line and the environment. A --push-payload
 * argument, given either separately or after "=", or else VELMORA_PUSH_PAYLOAD, becomes the
 * remote-notification option, but only when it parses as a JSON object within
 * RemoteNotificationPayload::kMaxBytes. Each refusal is logged.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/Log.h"
#include "uikit/RemoteNotificationPayload.h"
#include "uikit/UIApplication.h"
#include "uikit/UIApplicationLaunchOptions.h"

namespace {

// Builds a C-style argv ending in nullptr. Its pointers point into args, which lives through the
// call.
Value optionsFor(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return UIApplicationLaunchOptionsFromArguments(static_cast<int>(args.size()), argv.data());
}

TEST(LaunchOptions, APushPayloadArgumentBecomesTheRemoteNotificationOption) {
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    struct Case {
        std::vector<std::string> args;
        // The last three cases are broken JSON, an array, and a flag with no value. Each gives no
        // option and one log line, which is why three lines are expected.
        std::string alert;  // empty: no payload option
    } cases[] = {
        {{"velmora"}, ""},
        {{"velmora", "--push-payload", R"({"aps":{"alert":"到货提醒"}})"}, "到货提醒"},
        {{"velmora", R"(--push-payload={"aps":{"alert":"eq"}})"}, "eq"},
        {{"velmora", "--push-payload", "{broken"}, ""},
        {{"velmora", "--push-payload", "[1]"}, ""},
        {{"velmora", "--push-payload"}, ""},
    };
    for (auto& c : cases) {
        Value options = optionsFor(c.args);
        EXPECT_TRUE(options.isDictionary());
        Value payload = options[UIApplicationLaunchOptionsRemoteNotificationKey];
        if (c.alert.empty()) EXPECT_TRUE(payload.isAbsent()) << c.args.back();
        else EXPECT_EQ(payload["aps"]["alert"].text(), c.alert);
    }
    setLogSink({});
    EXPECT_EQ(logged.size(), 3u);  // each refusal says why
}

TEST(LaunchOptions, TheEnvironmentServesWhenNoArgumentIsGiven) {
    ::setenv("VELMORA_PUSH_PAYLOAD", R"({"aps":{"alert":"env"}})", 1);
    // The environment is used when no argument is given; the next line shows an argument wins over
    // it.
    EXPECT_EQ(optionsFor({"velmora"})[UIApplicationLaunchOptionsRemoteNotificationKey]["aps"]["alert"].text(), "env");
    EXPECT_EQ(optionsFor({"velmora", "--push-payload", R"({"aps":{"alert":"arg"}})"})
                  [UIApplicationLaunchOptionsRemoteNotificationKey]["aps"]["alert"].text(),
              "arg");
    ::unsetenv("VELMORA_PUSH_PAYLOAD");
}

TEST(LaunchOptions, PayloadsAtTheSizeLimitPass) {
    std::string body = R"({"a":")";
    std::string end = R"("})";
    // Padding with x makes the text exactly kMaxBytes long. One extra space goes over the limit,
    // so that text is refused with an error.
    std::string exact = body + std::string(RemoteNotificationPayload::kMaxBytes - body.size() - end.size(), 'x') + end;
    EXPECT_TRUE(RemoteNotificationPayload::parse(exact).isDictionary());
    std::string error;
    EXPECT_TRUE(RemoteNotificationPayload::parse(exact + " ", &error).isAbsent());
    EXPECT_FALSE(error.empty());
}

}  // namespace
