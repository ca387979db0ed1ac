// The app's web boards against served pages: the client mark and the page's title, the
// back item stepping through the page history, links that leave the app, "vlm://" links
// opened in the app, and the progress bar.

#include "AppCore/Web/HZWebViewBrowser.h"
#include "AppCore/Web/VLWebViewBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "MessagesFixture.h"
#include "foundation/NSURLRequest.h"
#include "kits/webprogress/WebViewProgressView.h"
#include "tests/support/ImagePixels.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UINavigationItem.h"

namespace {

class WebBoardTest : public MessagesTest {
protected:
    // Either the address or the title may be absent, so the cases can cover boards with no page or
    // no title. Pushing without animation and running pending work loads the board's view.
    std::shared_ptr<VLWebViewBoard> pushWebBoard(std::optional<std::string> address, std::optional<std::string> title) {
        auto model = std::make_shared<VLWebUrlModel>();
        model->webUrl = std::move(address);
        model->titleStr = std::move(title);
        auto board = std::make_shared<VLWebViewBoard>();
        board->setWebModel(model);
        nav->pushViewController(board, false);
        host.runPending();
        return board;
    }
    // Waits until the board's page has come and its load ended.
    void waitForPage(HZWebViewBrowser& board) {
        // A request must exist and its load must have ended; the extra 0.1 s lets work done after
        // the load, such as taking the page's title, run.
        ASSERT_TRUE(waitFor([&] { return board.webView() && board.webView()->request() && !board.webView()->isLoading(); }));
        host.advance(0.1);
    }
    std::string shownAddress(HZWebViewBrowser& board) {
        // Empty when nothing has been requested yet.
        auto request = board.webView()->request();
        return request && request->URL() ? request->URL()->absoluteString() : "";
    }
    void tapBackItem() {
        // Uses whichever board is on top, so it works for any board type.
        auto button = leftButton(*nav->topViewController());
        ASSERT_TRUE(button);
        ASSERT_TRUE(driver.tap(button));
        host.advance(0.5);
    }
};

TEST_F(WebBoardTest, AWebModelsPageLoadsWithTheClientMarkAndGivesTheBoardItsTitle) {
    struct Case {
        std::optional<std::string> address;
        std::optional<std::string> title;
        const char* requested;  // the address the web view asked for; "" for none
        const char* shownTitle;
    };
    const std::string about = server->pageBaseURL() + "wap/aboutus1.html";
    for (auto c : {
             // The page is served from the shop's page host, so the client mark can be checked
             // against that base.
             Case{about, "关于我们", "wap/aboutus1.html?client=ios", "关于我们"},
             // Appended as it is, also after a query of its own (which the shop refuses: no title).
             Case{about + "?from=msg", "关于我们", "wap/aboutus1.html?from=msg?client=ios", ""},
             Case{pages.url("/untitled.html"), "活动", "", ""},
             Case{std::nullopt, "空页", "", "空页"},
             Case{std::string(), std::nullopt, "", ""},
         }) {
        SCOPED_TRACE(c.address.value_or("(no address)"));
        auto board = pushWebBoard(c.address, c.title);
        // Before any page arrives the board shows the model's title, or an empty one.
        EXPECT_EQ(board->title(), c.title.value_or("")) << "the model's title until the page's";
        if (c.address && !c.address->empty()) {
            waitForPage(*board);
            // "?client=ios" is always appended with a question mark, even after an existing query.
            EXPECT_EQ(shownAddress(*board), *c.address + "?client=ios");
            // Only shop-hosted cases give a relative address to compare.
            if (*c.requested) {
                EXPECT_EQ(shownAddress(*board), server->pageBaseURL() + c.requested);
            }
        } else {
            // With no address, a second passes and the web view must still have made no request.
            host.advance(1);
            EXPECT_EQ(board->webView()->request(), nullptr);
        }
        // A loaded page's title replaces the model's, even when the page has none.
        EXPECT_EQ(board->title(), c.shownTitle);
        if (c.address == about) screenshot("web-board-about");
        // The network activity indicator is off once the page has finished.
        EXPECT_FALSE(UIApplication::sharedApplication()->isNetworkActivityIndicatorVisible());
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

TEST_F(WebBoardTest, TheBackItemStepsBackThroughThePagesThenClosesTheBoard) {
    // The model's title gives way to the page's own title after the load.
    auto board = pushWebBoard(pages.url("/links.html"), "链接");
    waitForPage(*board);
    EXPECT_EQ(board->title(), "链接页");
    // Link 0 goes to the second page, so the web history then holds two pages.
    tapLink(0);
    waitForPage(*board);
    EXPECT_EQ(board->title(), "第二页");
    screenshot("web-board-second-page");

    // With history behind it, the back item steps the web view back instead of closing the board.
    tapBackItem();
    waitForPage(*board);
    EXPECT_EQ(board->title(), "链接页");
    EXPECT_EQ(nav->topViewController(), board) << "one page back, the board stays";

    tapBackItem();
    EXPECT_EQ(nav->topViewController(), root) << "on the first page the back item closes the board";
}

TEST_F(WebBoardTest, AnSmsLinkLeavesTheAppFromTheGeneralBoardButNotFromTheContentBoard) {
    for (bool general : {true, false}) {
        SCOPED_TRACE(general ? "HZWebViewBrowser" : "VLWebViewBoard");
        UIApplication::sharedApplication()->clearOpenedURLs();
        std::shared_ptr<HZWebViewBrowser> board =
            general ? std::make_shared<HZWebViewBrowser>() : std::make_shared<VLWebViewBoard>();
        board->setWebUrl(NSURL::URLWithString(pages.url("/links.html")));
        nav->pushViewController(board, false);
        host.runPending();
        waitForPage(*board);

        // Link 1 is the sms: address.
        tapLink(1);
        host.advance(1);
        auto opened = UIApplication::sharedApplication()->openedURLs();
        // The general board hands the link to the application, while the content board opens
        // nothing. Either way the page does not change.
        if (general) {
            EXPECT_EQ(opened, std::vector<std::string>{"sms:10086"});
        } else {
            EXPECT_TRUE(opened.empty());
        }
        EXPECT_EQ(shownAddress(*board), pages.url("/links.html")) << "the page stays";
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

TEST_F(WebBoardTest, AnAppLinkOpensItsContentInTheApp) {
    struct Case {
        int link;
        const char* opened;  // the class of the board opened; "" for none
    };
    // Link 2 carries a goods record, link 3 a brand record and link 4 text that is no record.
    for (auto c : {Case{2, "VLShopDetailsBoard"}, Case{3, "VLSearchShopBoard"}, Case{4, ""}}) {
        SCOPED_TRACE(c.link);
        auto board = pushWebBoard(pages.url("/links.html"), "链接");
        waitForPage(*board);
        tapLink(c.link);
        host.advance(0.5);
        if (*c.opened) {
            ASSERT_NE(nav->topViewController(), board);
            EXPECT_EQ(nav->topViewController()->className(), c.opened);
            // The covered board's web view is left showing about:blank.
            EXPECT_EQ(shownAddress(*board), "about:blank") << "a covered board blanks its page";
            if (c.link == 3) {
                auto list = top<VLSearchShopBoard>();
                ASSERT_TRUE(list);
                // The list takes its title from the record's ShowData title.
                EXPECT_EQ(list->title(), "品牌特卖");
                EXPECT_TRUE(waitFor([&] { return !list->goods().empty(); })) << "the brand's goods are listed";
            }
        } else {
            EXPECT_EQ(nav->topViewController(), board) << "a link that is no content record opens nothing";
        }
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
    }
}

TEST_F(WebBoardTest, TheProgressBarFillsWhenThePageHasLoadedAndTheIndicatorFollowsTheLoad) {
    // Pushed without an address, so the progress block is in place before the first load.
    auto board = std::make_shared<HZWebViewBrowser>();
    nav->pushViewController(board, false);
    host.runPending();
    std::vector<float> reported;
    board->progressProxy()->setProgressBlock([&](float value) { reported.push_back(value); });
    board->setWebUrl(NSURL::URLWithString(pages.url("/second.html")));
    // The indicator shows as soon as the load starts.
    board->load();
    EXPECT_TRUE(UIApplication::sharedApplication()->isNetworkActivityIndicatorVisible());
    waitForPage(*board);
    // Exactly three reports: 0, then 0.1, then 1 once the page has loaded.
    EXPECT_EQ(reported, (std::vector<float>{0.0f, 0.1f, 1.0f}));
    EXPECT_FALSE(UIApplication::sharedApplication()->isNetworkActivityIndicatorVisible());
    auto bar = std::dynamic_pointer_cast<WebViewProgressView>(board->view()->viewWithTag(HZWebViewBrowser::kProgressViewTag));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->progress(), 1.0f);
    EXPECT_DOUBLE_EQ(bar->frame().size.height, 2.5);
    // The block captures `reported` by reference, so it is removed before that vector goes out of
    // scope.
    board->progressProxy()->setProgressBlock({});
}

TEST_F(WebBoardTest, TheProgressBarStandsUnderTheNavigationBarInTheKitsOwnColourAndGoesToTheTopOnTheNextPage) {
    auto board = std::make_shared<HZWebViewBrowser>();
    board->setWebUrl(NSURL::URLWithString(pages.url("/links.html")));
    nav->pushViewController(board, false);
    host.runPending();
    // The bar is added after the push, so the test waits for its tag to appear.
    ASSERT_TRUE(waitFor([&] { return board->view()->viewWithTag(HZWebViewBrowser::kProgressViewTag) != nullptr; }));
    auto bar = std::dynamic_pointer_cast<WebViewProgressView>(board->view()->viewWithTag(HZWebViewBrowser::kProgressViewTag));
    ASSERT_TRUE(bar);
    // First placed at y 64, full width and 2.5 points tall.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 64, board->view()->bounds().size.width, 2.5));

    // Drawn while it fills, before it fades: the kit's blue, not the red the board passes.
    host.advance(0.1);
    auto shot = driver.screenshot();
    ASSERT_TRUE(shot);
    const double scale = shot->scale();
    // The point (4, 65) lies inside the bar, which spans y 64 to 66.5. It is scaled by the
    // screenshot's scale to reach the matching pixel, which must be the kit's blue.
    EXPECT_EQ(pixel(*shot, int(4 * scale), int(65 * scale)), (RGBA{22, 126, 251, 255}));
    screenshot("web-board-progress");

    // The next page finds the bar and moves it to the top of the board's view.
    tapLink(0);
    waitForPage(*board);
    // The next page reuses the same bar object rather than adding a second one.
    EXPECT_EQ(board->view()->viewWithTag(HZWebViewBrowser::kProgressViewTag), bar);
    EXPECT_EQ(bar->frame(), CGRectMake(0, 0, board->view()->bounds().size.width, 2.5));
    // The bar keeps the kit's blue after the move.
    EXPECT_TRUE(bar->progressBarView()->backgroundColor()->isEqual(*UIColor::colorWithRed(22 / 255.0, 126 / 255.0, 251 / 255.0, 1)));
}

}  // namespace
