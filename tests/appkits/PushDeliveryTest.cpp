/*
 * Exercises the in-process push path: device-token registration through PushClient and the app
 * delegate, and payload delivery over the local Unix socket that LocalPushService listens on.
 * SetUp launches a reset application with a PushRecordingDelegate that both records callbacks and
 * forwards them to PushClient, so the delegate and the client's state can be checked together. The
 * send helper calls sendPushPayload from a worker thread while the main run loop turns, because
 * the service answers and delivers on that loop. Other tests check the socket's owner-only
 * permissions, the refusal reasons for bad payloads, and how start treats a socket file that is
 * stale versus one still in use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "kits/push/LocalPushService.h"
#include "kits/push/PushClient.h"
#include "kits/push/PushSender.h"
#include "uikit/RemoteNotificationPayload.h"
#include "uikit/UIApplication.h"

namespace {

class PushRecordingDelegate : public UIApplicationDelegate {
public:
    std::vector<Value> received;
    // Empty until the registration callback arrives, so the test can tell whether it came before
    // or after runPending.
    std::optional<Bytes> token;
    bool failed = false;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&, const Bytes& t) override {
        token = t;
        // Forwarding the token lets the test read PushClient's token text after registration.
        PushClient::shared().registerDeviceToken(t);
    }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&, const std::shared_ptr<NSError>&) override {
        failed = true;
    }
    void applicationDidReceiveRemoteNotification(UIApplication&, const Value& userInfo) override {
        received.push_back(userInfo);
        // Forwarding lets handledCount confirm that the client saw each delivered payload.
        PushClient::shared().handleRemoteNotification(userInfo);
    }
};

class PushDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        // With a manual clock, timed work runs only when the test drives the loop.
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        app = UIApplication::sharedApplication();
        app->reset();
        PushClient::shared().resetForTesting();
        delegate = std::make_shared<PushRecordingDelegate>();
        app->setDelegate(delegate);
        app->launch();
    }
    void TearDown() override {
        PushClient::shared().resetForTesting();
        app->reset();
    }

    // Sends from another thread, as velmora-push would, while the main loop runs.
    PushSendResult send(const std::string& payload) {
        auto answer = std::async(std::launch::async, [payload] {
            return sendPushPayload(LocalPushService::socketPath(), payload);
        });
        // Gives up after a limit of 20; the check below then fails, but get still waits for the
        // sender to finish.
        bool done = RunLoop::main().runUntil(
            [&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20);
        EXPECT_TRUE(done) << "the app never answered";
        // Flushes delegate work queued during the last turn before the result is returned.
        RunLoop::main().runPending();
        return answer.get();
    }

    std::shared_ptr<UIApplication> app;
    std::shared_ptr<PushRecordingDelegate> delegate;
};

TEST_F(PushDelivery, RegisteringHandsTheDelegateThisInstallsTokenOnTheNextTurn) {
    PushClient::shared().registerForRemoteNotificationTypes(
        UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert);
    EXPECT_EQ(PushClient::shared().registeredTypes(), 7u);
    // Registration is asynchronous: nothing reaches the delegate until the loop turns.
    EXPECT_FALSE(delegate->token);
    RunLoop::main().runPending();
    ASSERT_TRUE(delegate->token);
    EXPECT_EQ(*delegate->token, LocalPushService::deviceToken());
    // The 32-byte token is shown as 64 characters of text, two per byte.
    EXPECT_EQ(delegate->token->size(), 32u);
    EXPECT_EQ(PushClient::shared().deviceTokenText().size(), 64u);
    // The token belongs to the installation: asking again gives the same one.
    EXPECT_EQ(LocalPushService::deviceToken(), *delegate->token);
}

TEST_F(PushDelivery, WithoutDeliveryRegistrationFailsAndTheAppCarriesOn) {
    // This fixture sets up no delivery, so registering through the application ends in the failure
    // callback on the next turn, and no token text is kept.
    app->registerForRemoteNotifications();
    RunLoop::main().runPending();
    EXPECT_TRUE(delegate->failed);
    EXPECT_TRUE(PushClient::shared().deviceTokenText().empty());
}

TEST_F(PushDelivery, SetupKeepsTheLaunchPayloadAndListensOnAPrivateSocket) {
    Value payload = Value::dictionary({{"aps", Value::dictionary({{"alert", Value("新品")}})}});
    PushClient::shared().setupWithOption(
        Value::dictionary({{UIApplicationLaunchOptionsRemoteNotificationKey, payload}}));
    // The remote-notification entry of the launch options is kept unchanged as the launch
    // notification.
    EXPECT_EQ(PushClient::shared().launchNotification(), payload);
    ASSERT_TRUE(LocalPushService::shared().isRunning());

    struct stat info {};
    ASSERT_EQ(::stat(LocalPushService::socketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Only the owner bits are set: read and write on the socket, and 0700 on the folder that holds
    // it.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto folder = std::filesystem::path(LocalPushService::socketPath()).parent_path();
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Resetting the client stops the service and removes its socket file.
    PushClient::shared().resetForTesting();
    EXPECT_FALSE(std::filesystem::exists(LocalPushService::socketPath()));
}

TEST_F(PushDelivery, APayloadOnTheSocketReachesTheDelegateOnTheRunLoop) {
    PushClient::shared().setupWithOption(Value::dictionary());
    // The data field is a JSON string inside the payload and arrives as that text, not parsed.
    auto result = send(R"({"aps":{"alert":"您的订单已发货"},"data":"{\"ActionType\":40}"})");
    EXPECT_TRUE(result.delivered) << result.message;
    ASSERT_EQ(delegate->received.size(), 1u);
    EXPECT_EQ(delegate->received[0]["aps"]["alert"].text(), "您的订单已发货");
    EXPECT_EQ(delegate->received[0]["data"].text(), "{\"ActionType\":40}");
    EXPECT_EQ(PushClient::shared().handledCount(), 1u);

    // The socket stays open for the next one.
    EXPECT_TRUE(send(R"({"aps":{"alert":"second"}})").delivered);
    EXPECT_EQ(delegate->received.size(), 2u);
}

TEST_F(PushDelivery, BadPayloadsAreRefusedWithAReasonAndNeverDelivered) {
    PushClient::shared().setupWithOption(Value::dictionary());
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    // Each bad payload is paired with a phrase its refusal message must contain; the last is over
    // 4096 bytes because of its 5000-character alert.
    struct Case {
        std::string payload;
        std::string reason;
    } cases[] = {
        {"not json", "not JSON"},
        {"", "not JSON"},
        {"[1,2]", "must be a JSON object"},
        {"\"text\"", "must be a JSON object"},
        {"{\"aps\":{\"alert\":\"" + std::string(5000, 'x') + "\"}}", "larger than the 4096"},
    };
    for (auto& c : cases) {
        auto result = send(c.payload);
        EXPECT_FALSE(result.delivered);
        EXPECT_NE(result.message.find(c.reason), std::string::npos) << c.payload.substr(0, 20) << ": " << result.message;
    }
    setLogSink({});
    EXPECT_TRUE(delegate->received.empty());
    // Each refusal is expected to log exactly one line.
    EXPECT_EQ(logged.size(), std::size(cases));
}

TEST_F(PushDelivery, ASocketLeftBehindIsReplacedButALiveOneIsLeftAlone) {
    ASSERT_TRUE(LocalPushService::shared().start());
    // Another app of this user is still listening: a second service backs off.
    std::string path = LocalPushService::socketPath();
    LocalPushService::shared().stop();
    // A plain listening socket bound at the same path plays the part of another app that is still
    // accepting connections.
    int other = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(other, 1), 0);
    setLogSink([](const std::string&) {});
    // start finds the path answering and declines to take it; it logs the reason, which is why the
    // sink is silenced.
    EXPECT_FALSE(LocalPushService::shared().start());
    setLogSink({});
    // Once it is gone, its file is stale and taken over.
    ::close(other);
    EXPECT_TRUE(LocalPushService::shared().start());
}

TEST(PushSender, NoRunningAppIsAClearMessage) {
    // Connecting to a path with no socket yields an undelivered result with a readable
    // explanation.
    auto result = sendPushPayload("/nonexistent/push.sock", "{}");
    EXPECT_FALSE(result.delivered);
    EXPECT_NE(result.message.find("no app is receiving pushes"), std::string::npos);
}

}  // namespace
