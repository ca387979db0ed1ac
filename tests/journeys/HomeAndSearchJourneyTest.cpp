// From the start to a goods list: the home feed with its pictures, a class page, and
// search from the field and from a hot word.

#include "JourneyFixture.h"

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"

namespace {

class HomeAndSearchJourney : public JourneyTest {
protected:
    // Waits for a list board on top with goods and at least two pictures shown, and returns null
    // if none appears. Otherwise it checks the search key, the heading, the first goods name, and
    // that the shop was sent a ProductList request with this KeyWord.
    std::shared_ptr<VLSearchShopBoard> listFor(const std::string& word) {
        std::shared_ptr<VLSearchShopBoard> list;
        settle([&] { return (list = top<VLSearchShopBoard>()) && !list->goods().empty() && picturesInSight(2); });
        if (!list) return nullptr;
        EXPECT_EQ(list->searchKey(), word);
        EXPECT_TRUE(shows("\"" + word + "\"的搜索结果"));
        EXPECT_TRUE(shows(list->goods()[0]->name));
        bool asked = false;
        // A match anywhere in the shop's request log counts, not only in the latest request.
        for (auto& request : server->requests())
            asked = asked || (request.path == "/Product/ProductList" && request.field("KeyWord") == word);
        EXPECT_TRUE(asked) << word;
        return list;
    }
    void back() {
        delegate->selectedNavigationController()->popViewControllerAnimated(true);
        // One second lets the animated pop finish.
        host.advance(1);
    }
};

TEST_F(HomeAndSearchJourney, HomeFeedClassPagesAndSearchLeadToGoodsLists) {
    auto home = delegate->homeBoard();
    settle([&] { return home->slidingMenus().size() > 1 && picturesInSight(3); });
    step("home");
    for (auto* shown : {"首页", "母婴", "美妆", "抵用券", "商品分类", "本季热销"}) EXPECT_TRUE(shows(shown)) << shown;

    tapText("美妆");
    // The class page at index 2 is the one opened by "美妆"; the sliding pages' current page is
    // checked against 2 below.
    auto beauty = std::dynamic_pointer_cast<VLNavTableView>(home->pageAt(2));
    settle([&] { return !beauty->goodsArray().empty() && picturesInSight(3); });
    step("class-page");
    EXPECT_EQ(home->slidingPages()->currentPage(), 2);
    EXPECT_TRUE(shows("口红"));
    // The test returns to the home page before using the search field.
    tapText("首页");

    // A hot word from the suggestions under the field.
    tapView(home->searchField());
    settle([&] { return home->searchView() != nullptr; });
    step("suggestions");
    EXPECT_TRUE(shows("热门搜索"));
    tapText("面霜");
    ASSERT_TRUE(listFor("面霜"));
    step("list-hot-word");
    back();
    step("home-again");
    EXPECT_TRUE(shows("本季热销"));
    // After going back, the home board's title view is the search field again.
    EXPECT_EQ(home->navigationItem()->titleView(), home->searchField());

    // A word typed into the field.
    tapView(home->searchField());
    settle([&] { return home->searchView() != nullptr; });
    ASSERT_TRUE(driver.type("奶粉\n"));
    // Half a second after the typed return passes before listFor starts waiting.
    host.advance(0.5);
    auto list = listFor("奶粉");
    ASSERT_TRUE(list);
    step("list-typed-word");
}

}  // namespace
