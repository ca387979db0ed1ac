// The title slider and the page scroller wired together as the home board wires them:
// titles select pages, dragged pages move the marker, only three pages are ever in the
// scroller, and the offset the scroller sets from its own scroll call leaves it at rest.

#include "Catalogue/Slider/TTSlidingMenu.h"
#include "Catalogue/Slider/TTSlidingPages.h"
#include "CatalogueFixture.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"

namespace {

class Owner : public TTSlidingMenuDataSource,
              public TTSlidingMenuDelegate,
              public TTSlidingPageDataSource,
              public TTSlidingPagesDelegate {
public:
    std::vector<std::string> titles;
    std::vector<std::shared_ptr<UIView>> pages;
    std::shared_ptr<TTSlidingMenu> menu;
    std::shared_ptr<TTSlidingPages> pager;
    std::vector<long> selected, changed;

    long numberOfItemsForMenu(TTSlidingMenu&) override { return long(titles.size()); }
    std::string slidingMenuTitleForItemAtIndex(TTSlidingMenu&, long index) override { return titles[index]; }
    void slidingMenuItemSelectedAtIndex(TTSlidingMenu&, long index) override {
        selected.push_back(index);
        pager->setPage(std::int32_t(index), false);
    }
    std::shared_ptr<UIView> viewAtIndex(long index) override {
        return index >= 0 && index < long(pages.size()) ? pages[index] : nullptr;
    }
    void slidingPagesCurrentPageChanged(TTSlidingPages&, long index) override {
        changed.push_back(index);
        menu->setControlState(TTSlidingMenu::kSelectedState, index);
    }
};

class TitleSliderTest : public CatalogueTest {
protected:
    void build(std::vector<std::string> titles) {
        owner->titles = std::move(titles);
        for (std::size_t i = 0; i < owner->titles.size(); ++i) {
            auto page = std::make_shared<UILabel>();
            page->setText("第" + std::to_string(i) + "页");
            page->setTextAlignment(NSTextAlignmentCenter);
            owner->pages.push_back(page);
        }
        owner->menu = std::make_shared<TTSlidingMenu>(CGRectMake(10, 64, 355, 44));
        owner->menu->setDataSource(owner);
        owner->menu->setItemSelectedDelegate(owner);
        owner->pager = std::make_shared<TTSlidingPages>(CGRectMake(0, 108, 375, 510));
        owner->pager->setDataSource(owner);
        owner->pager->setControlDelegate(owner);
        root->view()->addSubview(owner->menu);
        root->view()->addSubview(owner->pager);
        owner->menu->reloadMenus();
        owner->pager->setNumberOfPages(std::int32_t(owner->titles.size()));
        host.runPending();
        host.advance(0.5);
    }
    std::shared_ptr<UIButton> title(long index) {
        return std::dynamic_pointer_cast<UIButton>(owner->menu->viewWithTag(TTSlidingMenu::kTagBase + index));
    }
    // The marker rests under the selected title, and exactly that title is selected.
    void expectMarkerUnder(long index) {
        auto button = title(index);
        ASSERT_TRUE(button);
        auto marker = owner->menu->bottomLayer()->frame();
        EXPECT_EQ(marker.origin.x, button->frame().origin.x);
        EXPECT_EQ(marker.size.width, button->frame().size.width);
        EXPECT_EQ(marker.size.height, 3);
        for (long i = 0; i < owner->menu->itemCount(); ++i) EXPECT_EQ(title(i)->isSelected(), i == index) << i;
    }
    // The pager at rest on a page: its view in the middle slot, neighbours beside it.
    void expectResting(std::int32_t page) {
        auto& pager = *owner->pager;
        EXPECT_EQ(pager.currentPage(), page);
        EXPECT_EQ(pager.contentOffset().x, 2 * 375);
        EXPECT_EQ(owner->pages[page]->superview().get(), &pager);
        EXPECT_EQ(owner->pages[page]->frame().origin.x, 2 * 375);
        EXPECT_LE(pager.subviews().size(), 3u);
        EXPECT_TRUE(driver.findByText("第" + std::to_string(page) + "页"));
    }
    void dragPager(CGFloat dx) {
        driver.drag(CGPointMake(dx < 0 ? 340 : 30, 350), CGPointMake(dx < 0 ? 340 + dx : 30 + dx, 350), 0.3, 12);
        host.advance(1.5);
    }

    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(TitleSliderTest, ReloadMakesTaggedTitlesAndSelectsTheFirstOnTheNextTurn) {
    owner->titles = {"首页", "母婴", std::string(60, 'W')};
    owner->menu = std::make_shared<TTSlidingMenu>(CGRectMake(0, 64, 375, 44));
    owner->menu->setDataSource(owner);
    owner->menu->setItemSelectedDelegate(owner);
    owner->pager = std::make_shared<TTSlidingPages>(CGRectMake(0, 108, 375, 500));
    root->view()->addSubview(owner->menu);
    owner->menu->reloadMenus();
    EXPECT_TRUE(owner->selected.empty());  // not before the main queue turns
    EXPECT_TRUE(title(0)->isSelected());
    EXPECT_EQ(title(2)->frame().size.width, 165);  // a long title is cut at 150 points
    host.runPending();
    EXPECT_EQ(owner->selected, std::vector<long>{0});
    host.advance(0.5);
    expectMarkerUnder(0);
    EXPECT_EQ(owner->menu->contentSize().width, title(2)->frame().maxX());
}

TEST_F(TitleSliderTest, TitlesAndPagesFollowEachOther) {
    build({"首页", "母婴", "美妆", "服饰"});
    expectResting(0);
    expectMarkerUnder(0);
    screenshot("catalogue-slider");

    tapText("美妆");
    expectResting(2);
    expectMarkerUnder(2);

    // Dragging the pages moves the marker; the offset set back from the scroll call
    // leaves the pager resting on the new page.
    dragPager(-300);
    expectResting(3);
    expectMarkerUnder(3);
    dragPager(300);
    expectResting(2);
    expectMarkerUnder(2);
    EXPECT_EQ(owner->changed, (std::vector<long>{0, 2, 3, 2}));
}

TEST_F(TitleSliderTest, TheFirstPageCannotGoBack) {
    build({"首页", "母婴", "美妆"});
    // Page 2's view waits on the left of page 0, but the first page cannot go back.
    EXPECT_EQ(owner->pages[2]->frame().origin.x, 375);
    dragPager(300);
    expectResting(0);
    EXPECT_EQ(owner->changed, std::vector<long>{0});
}

TEST_F(TitleSliderTest, ASinglePageRestsInTheMiddle) {
    build({"首页"});
    expectResting(0);
    dragPager(-300);
    expectResting(0);
    EXPECT_TRUE(driver.isVisible(*owner->pages[0]));
}

TEST_F(TitleSliderTest, TwoPagesShareTheSideSlots) {
    build({"首页", "母婴"});
    driver.drag(CGPointMake(340, 350), CGPointMake(200, 350), 0.3, 6, 0.2);
    EXPECT_EQ(owner->pages[1]->frame().origin.x, 3 * 375);  // on the side being pulled in
    host.advance(1.5);
}

TEST_F(TitleSliderTest, JumpsAndCounts) {
    build({"a", "b", "c", "d", "e"});
    owner->changed.clear();
    owner->pager->setNumberOfPages(5);  // the same count does nothing
    EXPECT_TRUE(owner->changed.empty());
    owner->pager->setPage(3, false);
    EXPECT_EQ(owner->changed, std::vector<long>{3});
    expectResting(3);
    // Animated, the page slides in over 0.4 s from the far right slot (a jump always
    // slides forward), then becomes current.
    owner->pager->setPage(1, true);
    EXPECT_EQ(owner->pages[1]->frame().origin.x, 4 * 375);
    host.advance(0.5);
    expectResting(1);
    EXPECT_EQ(owner->changed, (std::vector<long>{3, 1}));
    EXPECT_EQ(owner->pager->pageIndexByAdding(-6, 1), 0);
}

}  // namespace
