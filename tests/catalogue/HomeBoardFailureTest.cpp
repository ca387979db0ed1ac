// The home tab when the shop answers badly: every kind of broken, refused or odd reply
// to the class list and the feed still leaves the home page on screen with its fixed
// rows, and says once, in a short line, which request was refused and why. The class
// pages and the hot words keep what they show when their requests fail.

#include "CatalogueFixture.h"
#include "LoggedLines.h"

#include <algorithm>
#include <map>

#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLHomeView.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "foundation/Log.h"
#include "net/HTTPEngine.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UILabel.h"

namespace {

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? "," : "") + part;
    return text;
}

std::string envelope(const std::string& data) { return R"({"Code":200,"Message":"","Data":)" + data + "}"; }

std::string record(const std::string& title, const std::string& address) {
    return R"({"ActionData":{"ActionType":60,"Url":")" + address + R"("},"ShowData":{"Title":")" + title +
           R"(","Pic":")" + address + R"("}})";
}

class HomeBoardFailureTest : public CatalogueTest {
protected:
    void TearDown() override {
        server().clearScriptedReplies();
        CatalogueTest::TearDown();
    }
    // A new home board as the window's root, once its class list and feed are answered.
    void openHome() {
        board = std::make_shared<VLHomeBoard>();
        board->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(board);
        host.window()->setRootViewController(nav);
        // Real time only bounds a wait for the shop; the longest replies take a while to
        // lay out on a loaded machine.
        ASSERT_TRUE(driver.runUntil(
            [&] {
                return !requestsTo("/Class").empty() && !requestsTo("/HomePage").empty() &&
                       HTTPEngine::shared().activeCount() == 0;
            },
            120));
        host.advance(0.5);
    }
    std::shared_ptr<VLHomeView> homeView() const {
        return board->slidingMenus().empty() ? nullptr
                                             : std::dynamic_pointer_cast<VLHomeView>(board->slidingMenus()[0]->item_view);
    }
    bool shows(const std::string& text) {
        auto view = driver.findByText(text);
        return view && driver.isVisible(*view);
    }
    std::shared_ptr<VLHomeBoard> board;
    LoggedLines logged;
};

TEST_F(HomeBoardFailureTest, EveryKindOfBadReplyLeavesTheHomePageAndOneShortLine) {
    const std::string longText(300000, 'x');
    const std::string nulls = repeated("null", 60);
    const std::string nullRecords =
        repeated(R"({"ActionData":{"ActionType":null,"Url":null},"ShowData":{"Title":null,"Pic":null}})", 20);
    struct Case {
        const char* name;
        std::string classes, feed;  // reply bodies for "Class" and "HomePage"
        bool refused;               // a line for each request is expected
    } cases[] = {
        {"empty body", "", "", true},
        {"an HTML page", "<html><body>502 Bad Gateway</body></html>", "<html>502</html>", true},
        {"JSON null", "null", "null", true},
        {"a bare list", "[1,2]", "[]", true},
        {"cut short", R"({"Code":200,"Data":[{"Na)", R"({"Code":200,"Data":{"Hea)", true},
        {"not UTF-8", "{\"Code\":200,\"Data\":\"\xc3\x28\"}", "{\"Code\":200,\"Data\":\"\xff\"}", true},
        {"refused", R"({"Code":500,"Message":"服务器繁忙"})", R"({"Code":500,"Message":")" + longText + "\"}", true},
        {"no Code", R"({"Data":[]})", R"({"Data":{}})", true},
        {"Data null", envelope("null"), envelope("null"), true},
        {"Data a text", envelope("\"" + longText + "\""), envelope("\"" + longText + "\""), true},
        {"Data a number", envelope("7"), envelope("7"), true},
        {"Data of the other kind", envelope(R"({"ID":1,"Name":"母婴"})"), envelope("[1,2,3]"), true},
        {"Data deep", envelope(std::string(500, '[') + std::string(500, ']')),
         envelope(R"({"Hots":)" + std::string(500, '[') + std::string(500, ']') + "}"), false},
        {"empty lists", envelope("[]"), envelope(R"({"HeadPics":[],"Hots":[],"TailClasses":[],"Brands":[]})"), false},
        {"lists of nulls", envelope("[" + nulls + "]"),
         envelope(R"({"HeadPics":[)" + nulls + R"(],"Hots":[)" + nulls + R"(],"TailClasses":[)" + nulls +
                  R"(],"Brands":[)" + nulls + "]}"),
         false},
        {"records of nulls", envelope("[" + repeated(R"({"Name":null,"ID":null})", 3) + "]"),
         envelope(R"({"HeadPics":[)" + nullRecords + R"(],"Hots":[)" + nullRecords + R"(],"TailClasses":[)" +
                  nullRecords + R"(],"Brands":[)" + nullRecords + "]}"),
         false},
        {"values of the wrong kind", envelope(R"([{"Name":[1],"ID":"x"},{"Name":null,"ID":{}}])"),
         envelope(R"({"HeadPics":"x","Hots":5,"TailClasses":true,"Brands":{"a":1}})"), false},
        {"long texts", envelope(R"([{"Name":")" + longText + R"(","ID":1}])"),
         envelope(R"({"HeadPics":[)" + record(longText, "http://127.0.0.1:9/" + longText) + "]}"), false},
        {"a long address", envelope("[]"),
         envelope(R"({"Brands":[)" + record("活动", "http://127.0.0.1:9/" + std::string(1 << 20, 'a')) + "]}"), false},
        {"many records", envelope("[" + repeated(R"({"Name":"类","ID":1})", 50) + "]"),
         envelope(R"({"HeadPics":[)" + repeated(record("图", "http://127.0.0.1:9/p.png"), 1000) + "]}"), false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().clearRequests();
        server().scriptReply("/Class", {c.classes, "application/json", 0, 1});
        server().scriptReply("/HomePage", {c.feed, "application/json", 0, 1});
        logged.lines.clear();
        openHome();
        if (HasFatalFailure()) return;
        // The home page shows under its title, with its fixed rows.
        ASSERT_TRUE(homeView());
        EXPECT_GE(board->slidingPages()->numberOfPages(), 1);
        EXPECT_EQ(board->slidingPages()->currentPage(), 0);
        EXPECT_TRUE(shows("首页"));
        for (auto* fixed : {"抵用券", "团购", "扫一扫", "本季热销"}) EXPECT_TRUE(shows(fixed)) << fixed;
        // The loop settles: no pass of layout asks for another.
        int turns = 0;
        while (RunLoop::main().runPending() && turns < 50) ++turns;
        EXPECT_LT(turns, 5);
        // One bounded line per refused request, none for a usable reply.
        for (auto& line : logged.lines) EXPECT_LT(line.size(), 600u) << line.substr(0, 300);
        EXPECT_EQ(logged.with("HomePage"), c.refused ? 1 : 0) << logged.all();
        EXPECT_EQ(logged.with(" /Class ") + logged.with("VLHomeBoard: Class"), c.refused ? 1 : 0) << logged.all();
        EXPECT_LE(logged.lines.size(), 4u) << logged.all();
        host.window()->setRootViewController(nullptr);
        host.runPending();
    }
}

TEST_F(HomeBoardFailureTest, AHundredThousandClassesShowABoundedSliderThatWorks) {
    std::string classes;
    for (int i = 1; i <= 100000; ++i)
        classes += std::string(i > 1 ? "," : "") + R"({"Name":"类)" + std::to_string(i) + R"(","ID":)" +
                   std::to_string(i) + "}";
    server().scriptReply("/Class", {envelope("[" + classes + "]"), "application/json", 0, 1});
    openHome();
    if (HasFatalFailure()) return;

    // The slider holds the home page and the first classes, one button each; pages exist
    // only for the entries the pager has put on screen.
    const auto& items = board->slidingMenus();
    ASSERT_EQ(items.size(), VLHomeBoard::kMaxClasses + 1);
    EXPECT_EQ(items[1]->item_name, "类1");
    EXPECT_EQ(items.back()->item_name, "类" + std::to_string(VLHomeBoard::kMaxClasses));
    EXPECT_EQ(board->slidingMenu()->itemCount(), long(items.size()));
    EXPECT_LE(board->slidingMenu()->subviews().size(), items.size() + 1);  // the buttons and the marker
    auto pagesMade = [&] {
        return std::count_if(items.begin(), items.end(), [](auto& item) { return item->item_view != nullptr; });
    };
    EXPECT_LE(pagesMade(), 3);
    EXPECT_EQ(logged.with("showing the first " + std::to_string(VLHomeBoard::kMaxClasses) + " classes"), 1)
        << logged.all();

    // The tab works: the home page shows, and a class's page opens and asks for its goods.
    EXPECT_TRUE(shows("首页"));
    EXPECT_TRUE(shows("本季热销"));
    ASSERT_TRUE(driver.tapText("类2"));
    ASSERT_TRUE(waitFor([&] { return !requestsTo("/Class/2").empty() && HTTPEngine::shared().activeCount() == 0; }));
    host.advance(0.5);
    EXPECT_EQ(board->slidingPages()->currentPage(), 2);
    EXPECT_TRUE(items[2]->is_load);
    EXPECT_LE(pagesMade(), 5);
}

TEST_F(HomeBoardFailureTest, AClassPageKeepsWhatItShowsWhenItsRequestsFail) {
    openHome();
    ASSERT_GT(board->slidingMenus().size(), 1u);
    auto page = std::dynamic_pointer_cast<VLNavTableView>(board->pageAt(1));
    ASSERT_TRUE(page);
    const std::string id = std::to_string(board->slidingMenus()[1]->item_id);
    auto settled = [&](const std::string& path, std::size_t count) {
        return waitFor([&] { return requestsTo(path).size() >= count && HTTPEngine::shared().activeCount() == 0; });
    };
    auto pullDown = [&] {
        ASSERT_TRUE(driver.drag({180, 250}, {180, 560}, 0.5, 10, 0.2));
        host.advance(0.5);
    };

    // The head refused: nothing shown changes and the icons and groups are not asked for.
    server().scriptReply("/Class/" + id, {"<html>502</html>", "text/html", 0, 1});
    server().scriptReply("/Product/ProductList", {R"({"Code":500,"Message":"忙"})", "application/json", 0, 1});
    logged.lines.clear();
    ASSERT_TRUE(driver.tapText(board->slidingMenus()[1]->item_name));
    ASSERT_TRUE(settled("/Product/ProductList", 1));
    host.advance(0.5);
    EXPECT_TRUE(requestsTo("/Class/ClassData").empty());
    EXPECT_TRUE(page->headPicsArray().empty());
    EXPECT_TRUE(page->goodsArray().empty());
    EXPECT_TRUE(page->recommendArray().empty());
    EXPECT_EQ(logged.with("GET /Class/" + id + " refused"), 1) << logged.all();
    EXPECT_EQ(overlayText(), "");

    // The head answered, the icons and groups refused: the head shows, the rest stays.
    server().scriptReply("/Class/ClassData", {R"({"Code":500,"Message":"忙"})", "application/json", 0, 1});
    logged.lines.clear();
    pullDown();
    ASSERT_TRUE(settled("/Class/ClassData", 1));
    host.advance(0.5);
    EXPECT_FALSE(page->headPicsArray().empty());
    EXPECT_TRUE(page->classIconsArray().empty());
    EXPECT_TRUE(page->goodsArray().empty());
    EXPECT_FALSE(page->recommendArray().empty());
    EXPECT_EQ(logged.with("GET /Class/ClassData refused: Code 500: 忙"), 1) << logged.all();
    EXPECT_EQ(overlayText(), "");

    // Answered: icons and groups come; a later reply without groups keeps them.
    pullDown();
    ASSERT_TRUE(settled("/Class/ClassData", 2));
    host.advance(0.5);
    auto groups = page->goodsArray().size();
    EXPECT_GT(groups, 0u);
    EXPECT_FALSE(page->classIconsArray().empty());
    server().scriptReply("/Class/ClassData", {envelope(R"({"ClassIcons":[]})"), "application/json", 0, 1});
    pullDown();
    ASSERT_TRUE(settled("/Class/ClassData", 3));
    host.advance(0.5);
    EXPECT_EQ(page->goodsArray().size(), groups);
    EXPECT_FALSE(page->classIconsArray().empty());
}

TEST_F(HomeBoardFailureTest, HotWordsThatFailLeaveTheFieldUsableWithoutSuggestions) {
    openHome();
    struct Case {
        const char* name;
        std::string body;
    } cases[] = {
        {"not JSON", "<html>502</html>"},
        {"refused", R"({"Code":500,"Message":"忙"})"},
        {"no list", envelope(R"({"Name":"奶粉"})")},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server().scriptReply("/Product/ProductHotsTarget", {c.body, "application/json", 0, 1});
        std::size_t asked = requestsTo("/Product/ProductHotsTarget").size();
        ASSERT_TRUE(driver.tap(board->searchField()));
        ASSERT_TRUE(waitFor([&] {
            return requestsTo("/Product/ProductHotsTarget").size() > asked && HTTPEngine::shared().activeCount() == 0;
        }));
        host.advance(0.5);
        // No suggestions; the loading overlay stays until another action hides it, and
        // the field takes a word and searches it.
        EXPECT_EQ(board->searchView(), nullptr);
        EXPECT_EQ(overlayText(), "正在加载...");
        ASSERT_TRUE(board->searchField()->isFirstResponder());
        ASSERT_TRUE(driver.type("奶粉"));
        ASSERT_TRUE(driver.pressReturn());
        host.advance(1);
        auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->searchKey(), "奶粉");
        nav->popToRootViewControllerAnimated(false);
        host.advance(1);
        board->searchField()->setText("");
    }
}

TEST_F(HomeBoardFailureTest, AFeedLinkOfAMegabyteOpensAnEmptyPageAndSaysSoOnce) {
    const std::string address = "http://127.0.0.1:9/" + std::string(1 << 20, 'a');
    server().scriptReply("/HomePage", {envelope(R"({"Brands":[)" + record("活动", address) + "]}"), "application/json", 0, 1});
    openHome();
    auto cells = driver.findAllByClass("VLNoTitleCell");
    ASSERT_EQ(cells.size(), 1u) << driver.viewTree();
    logged.lines.clear();
    ASSERT_TRUE(driver.tap(cells[0]));
    host.advance(1);
    EXPECT_NE(nav->topViewController(), board);  // the web page opened, with nothing to load
    EXPECT_EQ(logged.with("refused an address of " + std::to_string(address.size() + 11) + " characters"), 1)
        << logged.all();
    for (auto& line : logged.lines) EXPECT_LT(line.size(), 600u);
    nav->popToRootViewControllerAnimated(false);
    host.advance(1);
}

}  // namespace
