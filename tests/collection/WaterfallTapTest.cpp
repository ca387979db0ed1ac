#include "CollectionTestSupport.h"
#include "uikit/UIButton.h"
#include "uikit/UILongPressGestureRecognizer.h"

namespace {

TEST_F(WaterfallTest, ATapAnywhereOnACellReportsItsIndex) {
    makeWaterfall({320, 500}, 2, 10, {100, 50, 80, 30});
    waterfall->reloadData();
    // On the caption inside the content view: the cell itself takes the touch.
    ASSERT_TRUE(driver.tap(driver.findByText(pictureName(2))));
    ASSERT_TRUE(driver.tapPoint({150, 125}));  // item 3's corner, x 0..160, y 120..150
    ASSERT_TRUE(driver.tapPoint({315, 15}));
    EXPECT_EQ(pictures->selected, (std::vector<std::int64_t>{2, 3, 1}));
}

TEST_F(WaterfallTest, TapsOnRecycledCellsReportTheirNewItems) {
    std::vector<double> heights(60, 120);
    makeWaterfall({320, 500}, 2, 0, heights);
    waterfall->reloadData();
    ASSERT_TRUE(driver.scrollToText(waterfall, pictureName(41)));
    ASSERT_TRUE(driver.tap(driver.findByText(pictureName(41))));
    EXPECT_EQ(pictures->selected, (std::vector<std::int64_t>{41}));
    EXPECT_LT(pictures->made, 15);
}

// Item 0 carries a button placed straight on the cell; item 1 is a view that brings a
// recogniser of its own.
class ButtonsAndPlainViews : public Pictures {
public:
    std::shared_ptr<UIButton> button;
    int buttonTaps = 0;
    std::shared_ptr<UIView> plain;
    std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& view, std::int64_t index) override {
        if (index == 1) {
            plain = std::make_shared<UIView>();
            plain->addGestureRecognizer(std::make_shared<UILongPressGestureRecognizer>());
            return plain;
        }
        auto cell = Pictures::collectionViewViewAtIndex(view, index);
        if (index == 0 && !button) {
            button = UIButton::buttonWithType(UIButtonType::Custom);
            button->setFrame(CGRectMake(100, 60, 50, 30));
            button->setTitle("收藏");
            button->addTarget(this, [this](UIControl&) { ++buttonTaps; }, UIControlEventTouchUpInside);
            cell->addSubview(button);
        }
        return cell;
    }
};

TEST_F(WaterfallTest, ViewsOfAnotherClassOnTheItemKeepTheirTouches) {
    makeWaterfall({320, 500}, 2, 0, {100, 100});
    auto source = std::make_shared<ButtonsAndPlainViews>();
    source->heights = pictures->heights;
    pictures = source;
    waterfall->setCollectionViewDataSource(source);
    waterfall->setCollectionViewDelegate(source);
    waterfall->reloadData();

    ASSERT_TRUE(driver.tapText("收藏"));
    EXPECT_EQ(source->buttonTaps, 1);
    EXPECT_TRUE(source->selected.empty());
    ASSERT_TRUE(driver.tapPoint({20, 20}));
    EXPECT_EQ(source->selected, (std::vector<std::int64_t>{0}));

    // A view that came with a recogniser gets no tap recogniser and is never selected.
    ASSERT_EQ(source->plain->gestureRecognizers().size(), 1u);
    ASSERT_TRUE(driver.tapPoint({200, 50}));
    EXPECT_EQ(source->selected, (std::vector<std::int64_t>{0}));
}

TEST_F(WaterfallTest, TapsWithoutADelegateAreConsumedQuietly) {
    makeWaterfall({320, 500}, 2, 0, {100, 100});
    waterfall->setCollectionViewDelegate({});
    waterfall->reloadData();
    ASSERT_TRUE(driver.tapPoint({20, 20}));
    pictures.reset();  // the data source goes too: nothing is asked for any more
    waterfall->setContentOffset({0, 10});
    ASSERT_TRUE(driver.tapPoint({20, 20}));
}

}  // namespace
