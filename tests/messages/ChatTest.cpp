// The customer-service chat through the app's one entry point: a round trip with the
// demo shop's scripted agent, the chat library's goods card sent as a link, a message that
// cannot be delivered, a blank message that is not sent, and messages arriving while the chat
// is open.

#include "AppCore/Chat/VLCustomerService.h"
#include "MessagesFixture.h"
#include "kits/chat/ChatMessageCell.h"
#include "kits/chat/ChatViewController.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationItem.h"

namespace {

// The scripted agent's opening line: tests wait for it to know the chat has started, and it is
// expected as the first shown message.
constexpr const char* kGreeting = "您好，我是韦尔莫客服小薇，很高兴为您服务，请问有什么可以帮您？";

class ChatTest : public MessagesTest {
protected:
    // Focuses the input field, types the text, then taps the send button by its label. A failed
    // ASSERT here returns from this helper only, so the calling test carries on to its own waits.
    void send(const std::shared_ptr<ChatViewController>& chat, const std::string& text) {
        ASSERT_TRUE(driver.tap(chat->inputField()));
        ASSERT_TRUE(driver.type(text));
        tapText("发送");
    }
    // The texts of the conversation as shown, top to bottom.
    std::vector<std::string> shownMessages() {
        std::vector<std::string> texts;
        // Only cells the driver reports as visible are kept, so the counts and lists below compare
        // what is on screen, not every cell created.
        for (auto& cell : driver.findAllOfType<ChatMessageCell>())
            if (driver.isVisible(*cell)) texts.push_back(cell->textBubbleLabel()->text());
        return texts;
    }
};

TEST_F(ChatTest, ACustomerTalksWithTheScriptedAgentAndLeaves) {
    // The fixture starts signed out, so this test signs in before opening the chat.
    signIn();
    auto chat = VLCustomerService::openChat(root);
    ASSERT_TRUE(chat);
    // Half a second lets the push finish before the top board is checked.
    host.advance(0.5);
    EXPECT_EQ(nav->topViewController(), chat);
    EXPECT_EQ(chat->title(), "在线客服");
    ASSERT_TRUE(waitForText(kGreeting)) << "customer service greets when the chat opens";

    // A question about shipping matches one of the agent's scripted replies, while the unmatched
    // remark after it gets the agent's generic holding reply.
    send(chat, "请问什么时候发货");
    ASSERT_TRUE(waitForText("订单付款后24小时内发货，默认顺丰快递，一般2到3天送达。"));
    send(chat, "今天天气不错");
    ASSERT_TRUE(waitForText("收到，小薇正在为您查询，请稍候片刻。"));
    // Five messages, alternating customer and agent, starting with the greeting.
    EXPECT_EQ(shownMessages(), (std::vector<std::string>{kGreeting, "请问什么时候发货",
                                                         "订单付款后24小时内发货，默认顺丰快递，一般2到3天送达。",
                                                         "今天天气不错", "收到，小薇正在为您查询，请稍候片刻。"}));
    // The input field is emptied after each send.
    EXPECT_TRUE(chat->inputField()->text().empty());
    screenshot("chat-round-trip");

    // What customer service was told: the conversation, the signed-in customer and the text.
    std::map<std::string, std::string> fields;
    // Each matching request overwrites `fields`, so this keeps the last /Chat/Send, which is the
    // second message.
    for (auto& request : server->requests())
        if (request.path == "/Chat/Send") fields = {request.fields.begin(), request.fields.end()};
    EXPECT_EQ(fields["SettingId"], VLAppConfig::sharedInstance().chatSettingsId());
    EXPECT_EQ(fields["Text"], "今天天气不错");

    // The app's back item leaves the chat; opening it again shows the same conversation
    // without a second greeting.
    auto back = leftButton(*chat);
    // leftButton skips items without a UIButton custom view.
    ASSERT_TRUE(back) << "the app's own back item";
    ASSERT_TRUE(driver.tap(back));
    host.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
    auto again = VLCustomerService::openChat(root);
    host.advance(1);
    // After a second the reopened chat still shows exactly the five earlier messages: the
    // conversation is kept and no second greeting is added.
    EXPECT_EQ(shownMessages().size(), 5u);
}

TEST_F(ChatTest, AGoodsGivenWithItsTitleShowsAsACardAndIsSentAsALink) {
    ChatOpening opening;
    opening.settingId = VLAppConfig::sharedInstance().chatSettingsId();
    ChatGoodsInfo goods;
    goods.title = "贝恩嘉 家庭装婴儿配方奶粉";
    goods.price = "¥268.00";
    goods.goodsId = "1001";
    opening.goods = goods;
    // The opening carries the goods, so the chat shows it as a card before anything is sent.
    auto chat = VLCustomerService::openChat(root, opening);
    ASSERT_TRUE(chat);
    host.advance(0.5);
    // The price is on screen before the greeting is awaited, so the card is in place as soon as
    // the chat opens.
    ASSERT_TRUE(driver.findByText("¥268.00"));
    ASSERT_TRUE(waitForText(kGreeting));

    // Sending the card makes the agent reply with the goods' own title.
    tapText("发送链接");
    ASSERT_TRUE(waitForText("您咨询的「贝恩嘉 家庭装婴儿配方奶粉」目前有货，今天16点前下单当天发货，有其他问题随时问我哦。"));
    screenshot("chat-goods-card");
    std::map<std::string, std::string> fields;
    // As above, the last /Chat/Send wins, and its goods fields must match the card's title and id.
    for (auto& request : server->requests())
        if (request.path == "/Chat/Send") fields = {request.fields.begin(), request.fields.end()};
    EXPECT_EQ(fields["GoodsTitle"], "贝恩嘉 家庭装婴儿配方奶粉");
    EXPECT_EQ(fields["GoodsId"], "1001");
}

TEST_F(ChatTest, AMessageThatCannotBeDeliveredIsMarked) {
    // Two unreachable cases: a loopback address on the port closedPort() gives, and an empty
    // service URL.
    for (auto service : {std::string("http://127.0.0.1:") + std::to_string(closedPort()) + "/", std::string()}) {
        SCOPED_TRACE(service.empty() ? "no chat service" : service);
        // The shared service is reset and initialised again for each case, so the address set in
        // SetUp does not carry over.
        ChatService::shared().resetForTesting();
        ChatService::shared().initWithSiteId("vlm1000", "key");
        ChatService::shared().setServiceURL(service);
        auto chat = VLCustomerService::openChat(root);
        host.advance(0.5);
        send(chat, "在吗");
        ASSERT_TRUE(waitForText("发送失败"));
        // Only the customer's own message shows: no greeting arrives when the service cannot be
        // reached.
        EXPECT_EQ(shownMessages(), std::vector<std::string>{"在吗"});
        // Back to the root and pending work run, so the next case opens its chat from the same
        // start.
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

TEST_F(ChatTest, ABlankMessageSendsNothing) {
    auto chat = VLCustomerService::openChat(root);
    ASSERT_TRUE(waitForText(kGreeting));
    // Cleared after the greeting, so the final count covers only what this test sends.
    server->clearRequests();
    struct Case {
        const char* name;
        std::string typed;
        bool byReturnKey;
    };
    const Case cases[] = {
        {"nothing", "", false},
        {"spaces", "   ", false},
        {"full-width spaces and a tab", "\u3000\u3000\t", false},
        {"spaces, sent with the return key", "  ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(driver.tap(chat->inputField()));
        // Nothing is typed for the empty case; the send button is tapped on an empty field.
        if (!c.typed.empty()) {
            ASSERT_TRUE(driver.type(c.typed));
        }
        if (c.byReturnKey) {
            ASSERT_TRUE(driver.pressReturn());
        } else {
            tapText("发送");
        }
        host.advance(0.5);
        // After each blank attempt only the greeting shows and no failure mark appears.
        EXPECT_EQ(shownMessages(), std::vector<std::string>{kGreeting});
        EXPECT_FALSE(driver.findByText("发送失败"));
        // Emptied so whitespace left from one case does not join the next.
        chat->inputField()->setText("");
    }
    // Spaces around words are the customer's own; this is the only message that went out.
    send(chat, " 在吗 ");
    // Three shown: the greeting, the message with its spaces kept, and the agent's reply.
    ASSERT_TRUE(waitFor([&] { return shownMessages().size() == 3; }));
    EXPECT_EQ(shownMessages()[1], " 在吗 ");
    EXPECT_FALSE(driver.findByText("发送失败"));
    // Exactly one request went out across all five attempts.
    EXPECT_EQ(requestsTo("/Chat/Send"), 1);
}

TEST_F(ChatTest, AMessageFromCustomerServiceJoinsTheOpenChat) {
    auto chat = VLCustomerService::openChat(root);
    ASSERT_TRUE(waitForText(kGreeting));
    auto settingId = VLAppConfig::sharedInstance().chatSettingsId();
    // A text message shows its content; image and voice messages show fixed placeholders even
    // though their content is text.
    for (auto [type, shown] : {std::pair{"text", "您的订单已发货"}, std::pair{"image", "[图片]"}, std::pair{"voice", "[语音]"}}) {
        ASSERT_TRUE(ChatService::shared().receiveMessage(Value::dictionary(
            {{"userName", "小薇"}, {"settingId", settingId}, {"type", type}, {"content", "您的订单已发货"}})));
        host.advance(0.2);
        EXPECT_TRUE(driver.findByText(shown)) << type;
    }
    // Another conversation's message stays out of this one.
    ChatService::shared().receiveMessage(
        Value::dictionary({{"userName", "小薇"}, {"settingId", "other"}, {"type", "text"}, {"content", "别处的消息"}}));
    host.advance(0.2);
    EXPECT_FALSE(driver.findByText("别处的消息"));
    // Four: the greeting and the three received messages, without the other conversation's.
    EXPECT_EQ(shownMessages().size(), 4u);
}

TEST_F(ChatTest, ABoardOutsideANavigationControllerOpensNoChat) {
    // Without a navigation controller openChat returns nullptr and the root stack stays at one
    // board.
    EXPECT_EQ(VLCustomerService::openChat(std::make_shared<VLBaseBoard>()), nullptr);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
