/*
 * Drives the push command tool end to end as a child process against the app's own push service.
 * runCommand runs the tool through popen on a worker thread while the main thread turns the run
 * loop, because the service answers on that loop. The tool's combined output and exit status come
 * back in a CommandResult. SetUp resets the shared application, PushClient and ChatService,
 * installs a ReceivingDelegate, starts listening through setupWithOption and silences the log;
 * TearDown undoes this. The tests check that a payload reaches the delegate, that a non-object is
 * refused before delivery, and that chat messages go to the chat notification instead of the
 * delegate.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <future>

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "kits/chat/ChatService.h"
#include "kits/push/LocalPushService.h"
#include "kits/push/PushClient.h"
#include "uikit/UIApplication.h"

namespace {

class ReceivingDelegate : public UIApplicationDelegate {
public:
    // Every userInfo the application passes on, in arrival order; the tests use its size to tell a
    // delivered payload from a refused one.
    std::vector<Value> received;
    void applicationDidReceiveRemoteNotification(UIApplication&, const Value& userInfo) override {
        received.push_back(userInfo);
    }
};

struct CommandResult {
    // Stays -1 when popen fails, so a test expecting 0 fails and prints whatever output was
    // gathered.
    int status = -1;
    std::string output;
};

// Runs velmora-push with the app's home as the user's, while the main loop serves it.
CommandResult runCommand(const std::string& arguments) {
    // Single quotes keep the home path and tool path whole for the shell, and 2>&1 folds the
    // tool's error stream into the output so refusal reasons can be searched.
    std::string command = "VELMORA_HOME='" + Sandbox::homeDirectory() + "' '" VELMORA_PUSH_TOOL "' " + arguments + " 2>&1";
    auto done = std::async(std::launch::async, [command] {
        CommandResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return result;
        char chunk[256];
        while (std::fgets(chunk, sizeof chunk, pipe)) result.output += chunk;
        // pclose returns the wait status, which is 0 only when the tool exited normally with code
        // 0.
        result.status = ::pclose(pipe);
        return result;
    });
    // Polls the future without blocking so work queued on the main loop can run, since the service
    // only answers as that loop turns; the limit is 60.
    RunLoop::main().runUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60);
    // Runs work still queued after the tool exited, so the delegate's record is complete before
    // the test reads it.
    RunLoop::main().runPending();
    return done.get();
}

class PushCommand : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        app = UIApplication::sharedApplication();
        app->reset();
        delegate = std::make_shared<ReceivingDelegate>();
        app->setDelegate(delegate);
        PushClient::shared().resetForTesting();
        ChatService::shared().resetForTesting();
        // An empty option dictionary is enough to start the local push service the tool connects
        // to.
        PushClient::shared().setupWithOption(Value::dictionary());
        // Drops log lines, such as refusal messages, for the test's duration; TearDown restores
        // the default with an empty sink.
        setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        setLogSink({});
        PushClient::shared().resetForTesting();
        ChatService::shared().resetForTesting();
        app->reset();
    }
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<ReceivingDelegate> delegate;
};

TEST_F(PushCommand, SendsAPayloadToTheRunningApp) {
    auto result = runCommand(R"('{"aps":{"alert":"限时特价"}}')");
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("delivered"), std::string::npos);
    ASSERT_EQ(delegate->received.size(), 1u);
    EXPECT_EQ(delegate->received[0]["aps"]["alert"].text(), "限时特价");
}

TEST_F(PushCommand, RefusesWhatIsNoPayloadBeforeSending) {
    auto result = runCommand("'[\"not\",\"an object\"]'");
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.output.find("must be a JSON object"), std::string::npos) << result.output;
    // The refusal happens in the tool, so nothing ever reaches the delegate.
    EXPECT_TRUE(delegate->received.empty());
}

TEST_F(PushCommand, ChatMessagesReachTheChatLibrary) {
    std::vector<Value> messages;
    auto token = NotificationCenter::defaultCenter().addObserverForName(
        kChatUnreadMessageNotification, Value(), [&](const NSNotification& n) { messages.push_back(n.object()); });
    ChatService::shared().initWithSiteId("kf_9527", "key");

    auto result = runCommand(R"(--chat '{"userName":"客服","settingId":"kf_1","type":"image","content":""}')");
    EXPECT_EQ(result.status, 0) << result.output;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["type"].text(), "image");
    // Chat payloads are routed to the chat notification, never to the application delegate.
    EXPECT_TRUE(delegate->received.empty());

    // Checked by the app too, not only by the command.
    std::string error;
    // A raw message is a kind line, a newline, then JSON; this chat body has no type field, so the
    // service refuses it and names the field in error.
    EXPECT_FALSE(LocalPushService::shared().deliverMessage("chat\n{\"userName\":\"x\"}", &error));
    EXPECT_NE(error.find("type"), std::string::npos);
}

}  // namespace
