// The message centre against the demo shop: the customer's messages paged to the end, a
// pull that starts again, a message's detail following its action through the content
// router, chat rows, and the unread flag with the right-button menu.

#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/News/VLNewsCell.h"
#include "AppCore/News/VLNewsDetailsBoard.h"
#include "AppCore/News/VLNewsModel.h"
#include "AppCore/News/VLRightBtnView.h"
#include "AppCore/Web/VLWebViewBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "MessagesFixture.h"
#include "kits/chat/ChatViewController.h"
#include "kits/refresh/RefreshComponent.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "uikit/scroll/UITableView.h"

#include <ctime>
#include "tests/support/SharedStateReset.h"

namespace {

constexpr std::size_t kDemoMessages = 27;  // the demo customer's, in server/demo/messages.json

// "MM-dd" of the day before `now` in China time: the demo's newest message is a day old.
std::string dayBeforeInChina(std::int64_t now) {
    auto seconds = static_cast<std::time_t>(now - 24 * 3600 + 8 * 3600);
    std::tm day{};
    gmtime_r(&seconds, &day);
    char text[8];
    std::strftime(text, sizeof text, "%m-%d", &day);
    return text;
}

class MessageCentreTest : public MessagesTest {
protected:
    // A message centre of its own, so each test sees a first visit.
    std::shared_ptr<VLNewsBoard> openCentre() {
        auto centre = std::make_shared<VLNewsBoard>();
        nav->pushViewController(centre, false);
        host.runPending();
        EXPECT_TRUE(waitFor([&] { return !centre->newsArray().empty(); }));
        return centre;
    }
    std::vector<testshop::ReceivedRequest> pageRequests() {
        std::vector<testshop::ReceivedRequest> found;
        for (auto& request : server->requests())
            if (request.path == "/Account/MessageCenter") found.push_back(request);
        return found;
    }
    static std::string field(const testshop::ReceivedRequest& request, const std::string& name) {
        for (auto& [key, value] : request.fields)
            if (key == name) return value;
        return "(none)";
    }
    // Scrolls down until the footer says there is no more.
    void scrollToTheEnd(VLNewsBoard& centre) {
        for (int page = 0; page < 10; ++page) {
            auto shown = centre.newsArray().size();
            if (driver.scrollToText(centre.tableView(), "已经全部加载完毕", true, 20)) return;
            waitFor([&] { return centre.newsArray().size() > shown; });
        }
    }
    void tapMessage(const std::string& title) {
        ASSERT_TRUE(driver.scrollToText(std::static_pointer_cast<UIScrollView>(top<VLNewsBoard>()->tableView()), title));
        tapText(title);
    }
    std::shared_ptr<VLRightBtnView> openMenu(VLNewsDetailsBoard& details) {
        EXPECT_TRUE(driver.tap(details.rightImageView()));
        host.advance(0.5);
        return details.menu();
    }
};

TEST_F(MessageCentreTest, TheCentrePagesThroughTheCustomersMessagesToTheEnd) {
    signIn();
    auto centre = openCentre();
    EXPECT_EQ(centre->title(), "消息中心");
    EXPECT_EQ(centre->newsArray().size(), 10u);
    auto first = centre->newsArray().front();
    EXPECT_EQ(first->title, "双十二返场 满199减50");
    EXPECT_EQ(first->time, dayBeforeInChina(server->now()) + " 09:30");
    EXPECT_EQ(first->msgType, "2");
    screenshot("message-centre");

    scrollToTheEnd(*centre);
    EXPECT_EQ(centre->newsArray().size(), kDemoMessages);
    EXPECT_EQ(centre->detailsArray().size(), kDemoMessages);
    EXPECT_EQ(centre->newsArray().back()->title, "欢迎加入韦尔莫");
    auto requests = pageRequests();
    ASSERT_EQ(requests.size(), 3u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(field(requests[i], "Skip"), std::to_string(i * 10));
        EXPECT_EQ(field(requests[i], "Take"), "10");
        EXPECT_EQ(field(requests[i], "CusNo"), "10001");
        EXPECT_EQ(requests[i].signature, testshop::SignatureStatus::Valid);
    }
}

TEST_F(MessageCentreTest, APullStartsAgainAndEveryRowKeepsItsOwnAction) {
    signIn();
    auto centre = openCentre();
    scrollToTheEnd(*centre);
    ASSERT_EQ(centre->newsArray().size(), kDemoMessages);
    centre->autoRefreshing();
    ASSERT_TRUE(waitFor([&] { return centre->newsArray().size() == 10; }));
    ASSERT_EQ(centre->detailsArray().size(), 10u);
    // Row 0 opens a collection, row 3 a goods, row 5 nothing.
    auto album = std::dynamic_pointer_cast<VLAlbumModel>(centre->detailsArray()[0]);
    ASSERT_TRUE(album);
    EXPECT_EQ(album->type, 90u);
    auto goods = std::dynamic_pointer_cast<VLShopping>(centre->detailsArray()[3]);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->product_ID, "1001");
    EXPECT_EQ(centre->detailsArray()[5], nullptr);
}

TEST_F(MessageCentreTest, APullThatGetsNoReplyEndsAndKeepsTheMessages) {
    signIn();
    auto centre = openCentre();
    VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:" + std::to_string(closedPort()) + "/");
    centre->autoRefreshing();
    auto header = refreshHeader(*centre->tableView());
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_TRUE(waitFor([&] { return !header->isRefreshing(); })) << "the pull ends so it can be tried again";
    EXPECT_EQ(centre->newsArray().size(), 10u);
}

TEST_F(MessageCentreTest, ASignedOutCustomerIsRefusedAndTheListStaysEmpty) {
    resetSignedInUser();
    auto centre = std::make_shared<VLNewsBoard>();
    nav->pushViewController(centre, false);
    host.runPending();
    ASSERT_TRUE(waitFor([&] { return !pageRequests().empty(); }));
    host.advance(1);
    EXPECT_TRUE(centre->newsArray().empty());
    EXPECT_EQ(pageRequests().front().replyCode, 420);
}

TEST_F(MessageCentreTest, AnotherCustomerSigningInNeverSeesTheFirstCustomersMessages) {
    auto ids = [](const VLNewsBoard& centre) {
        std::string joined;
        for (auto& news : centre.newsArray()) joined += news->messageID.value_or("?") + " ";
        return joined;
    };
    signIn();
    auto centre = openCentre();
    ASSERT_EQ(centre->newsArray().front()->messageID, "927");
    nav->popViewControllerAnimated(false);
    host.runPending();

    // Signed out, the same centre shows nobody's messages.
    FKUserHelper::signOut();
    nav->pushViewController(centre, false);
    host.runPending();
    EXPECT_EQ(ids(*centre), "");
    EXPECT_FALSE(driver.findByText("奶粉囤货价"));
    ASSERT_TRUE(waitFor([&] { return !pageRequests().empty(); }));
    host.advance(1);
    EXPECT_EQ(ids(*centre), "");
    nav->popViewControllerAnimated(false);
    host.runPending();

    // The next customer sees their own, without pulling.
    signInAs("13900139000", "shop2026");
    nav->pushViewController(centre, false);
    host.runPending();
    EXPECT_FALSE(driver.findByText("奶粉囤货价"));
    ASSERT_TRUE(waitFor([&] { return ids(*centre) == "804 803 802 801 "; })) << ids(*centre);
    EXPECT_EQ(field(pageRequests().back(), "CusNo"), "10002");
    host.advance(1);
    EXPECT_TRUE(driver.findByText("坚果尝鲜"));
    EXPECT_FALSE(driver.findByText("奶粉囤货价"));
}

TEST_F(MessageCentreTest, AMessageOpensItsDetailAndTheDetailOpensWhatTheMessagePointsTo) {
    signIn();
    // A page on another host than the shop's (the same machine under another name), newest
    // of all: it opens in the app's web board like any other.
    httplib::Client shop("127.0.0.1", server->webPort());
    const std::string otherHost = "http://localhost:" + std::to_string(server->webPort()) + "/pages/notice/member-day.html";
    auto added = shop.Post("/_test/message",
                           httplib::Params{{"CusNo", "10001"},
                                           {"Title", "合作伙伴新品"},
                                           {"MsgContent", "合作伙伴的新品发布会"},
                                           {"MsgType", "2"},
                                           {"CreateTimeStr", "2026-12-13 23:00"},
                                           {"Action", R"({"Web":{"Url":")" + otherHost + R"(","Title":"新品"}})"}});
    ASSERT_TRUE(added);
    ASSERT_NE(added->body.find("\"Code\":200"), std::string::npos) << added->body;
    openCentre();

    struct Case {
        const char* message;
        const char* opened;     // the class of the board the tap opens; "" for none
        const char* pageTitle;  // a web page's own title
    };
    for (auto c : {Case{"合作伙伴新品", "VLWebViewBoard", "会员日"},
                   Case{"双十二返场 满199减50", "VLSearchShopBoard", ""},
                   Case{"您的订单已发货", "VLWebViewBoard", "发货通知"},
                   Case{"奶粉囤货价", "VLShopDetailsBoard", ""},
                   Case{"订单待付款提醒", "", ""}}) {
        SCOPED_TRACE(c.message);
        UIApplication::sharedApplication()->clearOpenedURLs();
        tapMessage(c.message);
        auto details = top<VLNewsDetailsBoard>();
        ASSERT_TRUE(details);
        EXPECT_EQ(details->title(), "消息详情");
        EXPECT_TRUE(driver.findByText(c.message));
        tapText(c.message);  // the detail's row
        if (*c.opened) {
            ASSERT_NE(nav->topViewController(), details);
            EXPECT_EQ(nav->topViewController()->className(), c.opened);
            if (auto page = top<VLWebViewBoard>()) {
                EXPECT_TRUE(waitFor([&] { return page->title() == c.pageTitle; })) << "the page's own title";
            }
            nav->popViewControllerAnimated(false);
            host.runPending();
        } else {
            EXPECT_EQ(nav->topViewController(), details);
        }
        EXPECT_TRUE(UIApplication::sharedApplication()->openedURLs().empty()) << "nothing leaves the app";
        nav->popViewControllerAnimated(false);
        host.runPending();
    }
}

TEST_F(MessageCentreTest, TheDetailsMoreButtonSitsAtTheTopRightAndItsMenuOpensTheSearchBoard) {
    signIn();
    openCentre();
    tapMessage("双十二返场 满199减50");
    auto details = top<VLNewsDetailsBoard>();
    ASSERT_TRUE(details);
    // 25 x 25, 15 points in from the right edge and 20 below the top of the navigation view.
    auto more = details->rightImageView();
    ASSERT_TRUE(more);
    EXPECT_TRUE(driver.isVisible(*more));
    const CGFloat width = nav->view()->bounds().size.width;
    EXPECT_EQ(more->convertRectToView(more->bounds(), nav->view().get()), CGRectMake(width - 40, 20, 25, 25));
    screenshot("message-details");
    ASSERT_TRUE(openMenu(*details));
    tapText("搜索");
    host.advance(1);
    EXPECT_EQ(details->menu(), nullptr);
    auto search = top<VLSearchBoard>();
    ASSERT_TRUE(search);
    EXPECT_TRUE(waitFor([&] { return search->searchView() != nullptr; })) << "the hot words arrive";
    EXPECT_TRUE(driver.isVisible(*search->searchField()));
    screenshot("message-menu-search");
    nav->popViewControllerAnimated(false);
    host.runPending();
    EXPECT_EQ(nav->topViewController(), details);
}

TEST_F(MessageCentreTest, APushedChatMessageRaisesTheUnreadFlagUntilTheCentreIsRead) {
    signIn();
    auto delegate = std::make_shared<AppDelegate>();
    delegate->initChatService();  // as at start-up: chat messages go to the shared centre
    ChatService::shared().setServiceURL(server->webBaseURL());
    auto centre = VLNewsBoard::sharedInstance();
    nav->pushViewController(centre, false);
    host.runPending();
    ASSERT_TRUE(waitFor([&] { return !centre->newsArray().empty(); }));
    EXPECT_FALSE(centre->hasUnread());

    tapMessage("双十二返场 满199减50");
    auto details = top<VLNewsDetailsBoard>();
    ASSERT_TRUE(details);
    auto menu = openMenu(*details);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->redTips()->isHidden()) << "nothing unread yet";
    screenshot("message-menu");

    // A chat message arrives while the menu is open: the dot shows at once.
    auto settingId = VLAppConfig::sharedInstance().chatSettingsId();
    ASSERT_TRUE(ChatService::shared().receiveMessage(Value::dictionary(
        {{"userName", "韦尔莫客服小薇"}, {"settingId", settingId}, {"type", "text"}, {"content", "您的退款已到账"}})));
    EXPECT_TRUE(centre->hasUnread());
    EXPECT_FALSE(menu->redTips()->isHidden());

    // A tap beside the entries closes the menu and does nothing else.
    ASSERT_TRUE(driver.tapPoint({40, 400}));
    host.advance(0.5);
    EXPECT_FALSE(menu->superview());
    menu.reset();
    EXPECT_EQ(details->menu(), nullptr);
    EXPECT_EQ(nav->topViewController(), details);
    // "分享" in the detail only closes the menu.
    openMenu(*details);
    tapText("分享");
    EXPECT_EQ(details->menu(), nullptr);
    EXPECT_EQ(nav->topViewController(), details);

    // "消息" goes back to the centre, which reads the flag off.
    menu = openMenu(*details);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->redTips()->isHidden()) << "a new menu reads the flag";
    tapText("消息");
    EXPECT_EQ(nav->topViewController(), centre);
    EXPECT_FALSE(centre->hasUnread());
    ASSERT_EQ(centre->NewsMessage().size(), 1u);
    EXPECT_EQ(centre->NewsMessage()[0]->content, "您的退款已到账");
    screenshot("message-centre-chat-row");

    // The chat row opens that conversation, with the message in it; reading the chat leaves
    // the flag alone.
    tapText("您的退款已到账");
    auto chat = top<ChatViewController>();
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->opening().settingId, settingId);
    EXPECT_EQ(chat->opening().pageTitle, "iMac");
    EXPECT_TRUE(driver.findByText("您的退款已到账"));
    EXPECT_FALSE(centre->hasUnread());
    nav->popToRootViewControllerAnimated(false);
    host.runPending();
}

}  // namespace
