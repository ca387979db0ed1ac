/*
 * Tests a wrapping picture carousel through the UI driver. A Pictures object is both the data
 * source, which hands out one coloured label per index, and the delegate, which records tapped
 * indices. show builds a carousel 200 points tall at y 64, adds it to the window and runs pending
 * work. shown reports which visible label covers the carousel's centre, and swipe drags across it
 * and waits for the slide to settle. The tests cover wrapping at both ends, the page dots, the
 * timed turn and what happens with one picture or none.
 */
#include "WidgetFixture.h"

#include "AppCore/Widgets/Carousel/CZScrollerView.h"
#include "uikit/UILabel.h"
#include "uikit/UIPageControl.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Pictures as labels "图0", "图1", ... on colours of their own.
class Pictures : public CZScrollerDataSource, public CZScrollerDelegate {
public:
    explicit Pictures(long count) : count(count) {}
    long numberOfImages() override { return count; }
    std::shared_ptr<UIView> imageViewAtIndex(long index) override {
        auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 375, 200));
        label->setText("图" + std::to_string(index));
        label->setFont(UIFont::boldSystemFontOfSize(40));
        label->setTextAlignment(NSTextAlignmentCenter);
        // Four colours cycle through index % 4, so index 5 gets the second colour, like index 1.
        static const double hues[][3] = {{0.95, 0.6, 0.5}, {0.5, 0.8, 0.6}, {0.5, 0.6, 0.95}, {0.9, 0.85, 0.4}};
        auto& hue = hues[index % 4];
        label->setBackgroundColor(UIColor::colorWithRed(hue[0], hue[1], hue[2], 1));
        return label;
    }
    void scrollerDidSelectAtIndex(CZScrollerView&, long index) override { taps.push_back(index); }
    long count;
    std::vector<long> taps;
};

class CarouselTest : public WidgetTest {
protected:
    std::shared_ptr<CZScrollerView> show(long count) {
        pictures = std::make_shared<Pictures>(count);
        auto carousel = CZScrollerView::initWithFrame(CGRectMake(0, 64, 375, 200));
        carousel->setDelegate(pictures);
        carousel->setDataSource(pictures);
        host.window()->addSubview(carousel);
        host.runPending();
        return carousel;
    }
    // The picture in the middle of the carousel, as its text.
    std::string shown() {
        for (auto& view : driver.findAllOfType<UILabel>())
            if (driver.isVisible(*view) && view->convertRectToView(view->bounds(), nullptr).contains({187, 164}))
                return view->text();
        return "";
    }
    void swipe(bool towardsNext) {
        // Dragging from x 335 to x 40 pulls the content left, which brings the next picture in.
        // The one-second advance lets the slide finish before the caller reads shown().
        CGPoint left{40, 164}, right{335, 164};
        ASSERT_TRUE(towardsNext ? driver.drag(right, left) : driver.drag(left, right));
        host.advance(1);
    }
    std::shared_ptr<Pictures> pictures;
};

TEST_F(CarouselTest, PagesWrapAroundAtBothEndsAndTapsReportThePictureShown) {
    auto carousel = show(3);
    EXPECT_EQ(shown(), "图0");
    EXPECT_FALSE(carousel->pageControl()->isHidden());
    EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);

    // Going back from 图0 wraps to the last picture, 图2. The two forward swipes then pass 图0 and
    // land on 图1.
    swipe(false);
    EXPECT_EQ(shown(), "图2");
    EXPECT_EQ(carousel->currentPage(), 2);
    EXPECT_EQ(carousel->pageControl()->currentPage(), 2);
    keepScreenshot("carousel");
    swipe(true);
    swipe(true);
    EXPECT_EQ(shown(), "图1");
    ASSERT_TRUE(driver.tapPoint({187, 164}));
    swipe(false);
    swipe(false);
    EXPECT_EQ(shown(), "图2");
    ASSERT_TRUE(driver.tapPoint({187, 164}));
    // Only the taps on 图1 and 图2 happened, so the delegate got exactly those indices in that
    // order.
    EXPECT_EQ(pictures->taps, (std::vector<long>{1, 2}));
    // Only three picture views exist at a time.
    EXPECT_EQ(carousel->scrollView()->subviews().size(), 3u);
}

// The first turn comes at 3 s, so 2.9 s still shows 图0, and 2.9 + 1.2 covers both the turn and its
// one-second slide.
TEST_F(CarouselTest, TurnsEveryThreeSecondsCountedFromTheLastScroll) {
    auto carousel = show(3);
    host.advance(2.9);
    EXPECT_EQ(shown(), "图0");
    host.advance(0.2 + 1);  // the turn, then its slide
    EXPECT_EQ(shown(), "图1");
    EXPECT_EQ(carousel->currentPage(), 1);

    // A finger moving on the carousel for longer than 3 s keeps postponing the turn.
    ASSERT_TRUE(driver.drag({250, 164}, {200, 164}, 5, 50));
    EXPECT_EQ(shown(), "图1");
    host.advance(1);  // settles back on the same picture
    EXPECT_EQ(shown(), "图1");
    // The turn is counted from the end of the drag: 1 + 1.5 s after it nothing has turned yet, and
    // by 1 + 1.5 + 2.5 s the next picture is shown.
    host.advance(1.5);
    EXPECT_EQ(shown(), "图1");
    host.advance(2.5);
    EXPECT_EQ(shown(), "图2");
}

TEST_F(CarouselTest, OneOrNoPictureNeverScrollsShowsNoDotsAndNeverTurns) {
    for (long count : {1L, 0L}) {
        SCOPED_TRACE(count);
        auto carousel = show(count);
        EXPECT_FALSE(carousel->scrollView()->isScrollEnabled());
        EXPECT_FALSE(driver.isVisible(*carousel->pageControl()) && carousel->pageControl()->numberOfPages() > 1);
        // With one picture, three views are still laid out. With none, the scroll view holds no
        // picture views.
        EXPECT_EQ(carousel->scrollView()->subviews().size(), count == 1 ? 3u : 0u);
        // A turn to the same picture would look the same once over: watch the slide itself.
        auto still = carousel->scrollView()->contentOffset();
        // Forty steps of 0.25 s watch 10 s, more than three turn periods, so any slide would
        // change the offset at some step.
        for (int step = 0; step < 40; ++step) {
            host.advance(0.25);
            ASSERT_EQ(carousel->scrollView()->contentOffset().x, still.x) << "moved after " << (step + 1) * 0.25 << " s";
        }
        EXPECT_EQ(carousel->currentPage(), 0);
        EXPECT_EQ(shown(), count == 1 ? "图0" : "");
        // Removing the carousel keeps the next round's shown() from finding this round's labels.
        carousel->removeFromSuperview();
    }
}

}  // namespace
