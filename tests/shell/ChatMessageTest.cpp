// Customer-service chat messages become rows of the message centre, one per sender and
// chat, and mark it unread.

#include "ShellFixture.h"

#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/News/VLNewsModel.h"

namespace {

// Builds a message in the dictionary shape the chat service receives. The settingId names the
// chat, and together with userName it picks the message centre's row.
Value chatMessage(const char* user, const char* setting, const char* type, const char* content) {
    return Value::dictionary({{"userName", Value(user)}, {"settingId", Value(setting)}, {"type", Value(type)},
                              {"content", Value(content)}});
}

TEST_F(ShellTest, ChatMessagesReachTheMessageCentreByType) {
    launch();
    auto centre = VLNewsBoard::sharedInstance();
    int announced = 0;
    auto token = NotificationCenter::defaultCenter().addObserverForName(ChatMessageNotification, {},
                                                                       [&](const NSNotification&) { ++announced; });
    // Launch may already have raised the unread flag or posted notifications, so both are cleared
    // here. Each case below must then set the flag itself, and the count starts from zero.
    centre->setHasUnread(false);
    announced = 0;
    struct Case {
        const char* type;
        const char* content;
        std::optional<std::string> shown;
    };
    // shown is what the row's content must hold: text as sent, images and voice as a placeholder.
    // A video still adds a row, but with no content at all.
    const std::vector<Case> cases{{"text", "您好，请问有什么可以帮您？", "您好，请问有什么可以帮您？"},
                                  {"image", "http://127.0.0.1/p.png", "[图片]"},
                                  {"voice", "http://127.0.0.1/v.amr", "[语音]"},
                                  {"video", "http://127.0.0.1/v.mp4", std::nullopt}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].type);
        // Each case gets its own chat id, e.g. "shell-chat-2" for voice, so each message makes a
        // new row and the row count grows by exactly one.
        const std::string setting = "shell-chat-" + std::to_string(i);
        const std::size_t rows = centre->NewsMessage().size();
        ASSERT_TRUE(ChatService::shared().receiveMessage(chatMessage("客服小美", setting.c_str(), cases[i].type,
                                                                     cases[i].content)));
        ASSERT_EQ(centre->NewsMessage().size(), rows + 1);
        auto row = centre->NewsMessage().back();
        EXPECT_EQ(row->title, "客服小美");
        EXPECT_EQ(row->messageID, setting);
        EXPECT_EQ(row->content, cases[i].shown);
        EXPECT_TRUE(centre->hasUnread());
    }
    // One notification per message received, so four in all.
    EXPECT_EQ(announced, 4);

    // The same sender and chat again: that row takes the new content.
    const std::size_t rows = centre->NewsMessage().size();
    // Case 0's sender and chat id again, so no row is added and that row's content is replaced.
    ChatService::shared().receiveMessage(chatMessage("客服小美", "shell-chat-0", "text", "订单已为您加急"));
    EXPECT_EQ(centre->NewsMessage().size(), rows);
    auto first = std::find_if(centre->NewsMessage().begin(), centre->NewsMessage().end(),
                              [](auto& row) { return row->messageID == "shell-chat-0"; });
    ASSERT_NE(first, centre->NewsMessage().end());
    EXPECT_EQ((*first)->content, "订单已为您加急");
}

}  // namespace
