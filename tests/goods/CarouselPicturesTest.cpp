// A goods with more pictures than its page dots have room for: the carousel shows every
// one of them, in turn and wrapping around, and its work per page does not grow with
// their number.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "GoodsPageFixture.h"
#include "kits/photobrowser/PhotoBrowser.h"
#include "uikit/UIPageControl.h"

namespace {

// The goods page, counting the picture views its carousel asks for.
class CountingGoodsPage : public VLShopDetailsBoard {
public:
    std::shared_ptr<UIView> imageViewAtIndex(long index) override {
        ++viewsMade;
        return VLShopDetailsBoard::imageViewAtIndex(index);
    }
    long viewsMade = 0;
};

class CarouselPicturesTest : public GoodsPageTest {
protected:
    static constexpr long kPictures = 25;

    // Goods 1023 answered with `count` pictures, each the shop's first with a number of its own.
    std::shared_ptr<CountingGoodsPage> openGoodsWithManyPictures(long count = kPictures) {
        testshop::ScriptedReply reply;
        reply.rewrite = [count](const std::string& body) {
            auto envelope = nlohmann::json::parse(body);
            auto& pictures = envelope["Data"]["Imgs"];
            const std::string first = pictures.at(0).at("Url");
            pictures = nlohmann::json::array();
            for (long i = 0; i < count; ++i) pictures.push_back({{"Url", first + "?picture=" + std::to_string(i)}});
            return envelope.dump();
        };
        server->scriptReply("/Product/ProductDetailV2", reply);
        return openGoods<CountingGoodsPage>("1023");
    }
    // A finger across the middle of the carousel, towards the next picture.
    void swipeToTheNext(CZScrollerView& carousel) {
        CGRect shown = carousel.convertRectToView(carousel.bounds(), nullptr);
        const CGFloat y = std::max<CGFloat>(shown.origin.y, 64) + 100;
        ASSERT_TRUE(driver.drag({shown.maxX() - 40, y}, {shown.minX() + 40, y}));
        host.advance(1);
    }
};

TEST_F(CarouselPicturesTest, EveryPictureIsShownInTurnAndEachPageCostsTheSame) {
    auto board = openGoodsWithManyPictures();
    ASSERT_EQ(board->imageArray().size(), std::size_t(kPictures));
    auto carousel = board->scroller();
    ASSERT_TRUE(carousel);
    auto dots = carousel->pageControl();
    EXPECT_EQ(dots->numberOfPages(), kPictures);
    EXPECT_EQ(carousel->currentPage(), 0);

    const long madeBefore = board->viewsMade;
    for (long page = 1; page <= kPictures; ++page) {
        swipeToTheNext(*carousel);
        if (HasFatalFailure()) return;
        ASSERT_EQ(carousel->currentPage(), page % kPictures) << "after " << page << " swipes";
        EXPECT_EQ(dots->currentPage(), page % kPictures);
        // The previous, the shown and the next picture, whatever the count.
        EXPECT_EQ(carousel->scrollView()->subviews().size(), 3u);
        if (page == kPictures - 1) {
            screenshot("goods-carousel-last-picture");
            // The last picture opens in the browser as the last of all.
            tap(carousel);
            host.advance(1);
            auto browser = board->photoBrowser();
            ASSERT_TRUE(browser && browser->superview());
            EXPECT_EQ(browser->currentImageIndex(), kPictures - 1);
            EXPECT_EQ(browser->imageCount(), kPictures);
            EXPECT_TRUE(board->photoBrowserHighQualityImageURLForIndex(*browser, kPictures - 1).ends_with("?picture=24"));
            tap(browser);
            host.advance(1);
            ASSERT_FALSE(browser->superview());
        }
    }
    // Three views a page, never one for every picture; the dots drawn are the ones in view.
    EXPECT_LE(board->viewsMade - madeBefore, 3 * kPictures);
    auto [first, end] = dots->pagesWithDotsIn(dots->bounds());
    EXPECT_LT(end - first, kPictures);
}

// No goods has a thousand pictures: a reply that claims more is cut there; up to it every
// picture is kept, and paging costs the same as with a few.
TEST_F(CarouselPicturesTest, OnlyAReplyOfMoreThanAThousandPicturesIsCut) {
    for (long count : {1000L, 1001L}) {
        SCOPED_TRACE(count);
        auto board = openGoodsWithManyPictures(count);
        ASSERT_EQ(board->imageArray().size(), VLGoodsPageBoard::kMaxPictures);
        EXPECT_TRUE(board->imageArray().back().ends_with("?picture=999"));
        auto carousel = board->scroller();
        ASSERT_TRUE(carousel);
        EXPECT_EQ(carousel->pageControl()->numberOfPages(), 1000);
        const long madeBefore = board->viewsMade;
        for (long page = 1; page <= 3; ++page) {
            swipeToTheNext(*carousel);
            if (HasFatalFailure()) return;
            EXPECT_EQ(carousel->currentPage(), page);
        }
        EXPECT_LE(board->viewsMade - madeBefore, 3 * 3);
        nav->popToRootViewControllerAnimated(false);
        host.advance(1);
    }
}

}  // namespace
