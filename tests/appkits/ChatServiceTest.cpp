/*
 * Tests the shared ChatService. A message is posted as kChatUnreadMessageNotification only after
 * initWithSiteId has been given a non-empty key, and malformed messages are refused. The fixture
 * resets the service before and after each test, collects each posted object into posted, and
 * silences the log while the test runs.
 */
#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "kits/chat/ChatService.h"

namespace {

class ChatServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ChatService::shared().resetForTesting();
        // The observer token is kept as a member so the observer stays registered for the whole
        // test.
        token = NotificationCenter::defaultCenter().addObserverForName(
            kChatUnreadMessageNotification, Value(), [this](const NSNotification& n) { posted.push_back(n.object()); });
        setLogSink([](const std::string&) {});
    }
    void TearDown() override {
        setLogSink({});
        ChatService::shared().resetForTesting();
    }
    std::shared_ptr<NSObject> token;
    std::vector<Value> posted;
};

TEST_F(ChatServiceTest, MessagesAreAnnouncedOnceTheLibraryIsSetUp) {
    auto& chat = ChatService::shared();
    Value message = Value::dictionary({{"userName", Value("客服小美")},
                                       {"settingId", Value("kf_9527_1700000000")},
                                       {"type", Value("text")},
                                       {"content", Value("您好")}});
    EXPECT_FALSE(chat.receiveMessage(message));  // nothing is received before set-up

    chat.setLinkCardEnabled(false);
    chat.initWithSiteId("kf_9527", "6A0B2E8C-1D3F-4A5B-9C7D-0E1F2A3B4C5D");
    EXPECT_TRUE(chat.isInitialized());
    EXPECT_FALSE(chat.isLinkCardEnabled());
    EXPECT_EQ(chat.siteId(), "kf_9527");

    EXPECT_TRUE(chat.receiveMessage(message));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["userName"].text(), "客服小美");
    EXPECT_EQ(posted[0]["content"].text(), "您好");
    // Observers receive an immutable dictionary.
    EXPECT_FALSE(posted[0].isMutable());
}

TEST_F(ChatServiceTest, MalformedMessagesAndAnIncompleteSetUpAreRefused) {
    auto& chat = ChatService::shared();
    // An empty key leaves the service uninitialized, even with a site id.
    chat.initWithSiteId("kf_9527", "");
    EXPECT_FALSE(chat.isInitialized());
    chat.initWithSiteId("kf_9527", "key");
    // Refused: absent, plain text, an array, a dictionary without type, and a type that is not
    // text.
    for (const Value& bad : {Value(), Value("text"), Value::array({Value("type")}),
                             Value::dictionary({{"userName", Value("a")}}),
                             Value::dictionary({{"type", Value(1)}})})
        EXPECT_FALSE(chat.receiveMessage(bad)) << bad.description();
    EXPECT_TRUE(posted.empty());
    // Only the type is required; the app reads the rest leniently.
    EXPECT_TRUE(chat.receiveMessage(Value::dictionary({{"type", Value("voice")}, {"settingId", Value(12)}})));
}

}  // namespace
