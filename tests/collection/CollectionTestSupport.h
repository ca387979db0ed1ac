#pragma once
// Pictures of differing heights as a waterfall's data source and delegate, a cell that
// counts its resets, and a headless window to show them in.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QXControls/Utils/QXCollectionBoard/QXCollectionView.h"
#include "QXControls/Utils/QXCollectionBoard/QXCollectionViewCell.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIApplication.h"
#include "uikit/UILabel.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIColor.h"

// A picture cell: a caption inside its content view.
class PictureCell : public QXCollectionViewCell {
public:
    PictureCell() {
        caption = std::make_shared<UILabel>(CGRectMake(4, 4, 90, 20));
        contentView()->addSubview(caption);
    }
    void prepareForReuse() override {
        ++resets;
        caption->setText("");
    }
    std::shared_ptr<UILabel> caption;
    int resets = 0;
};

inline std::string pictureName(std::int64_t index) { return "图" + std::to_string(index); }

class Pictures : public QXCollectionViewDataSource, public QXCollectionViewDelegate {
public:
    std::vector<double> heights;
    std::vector<std::int64_t> asked;     // collectionViewViewAtIndex, in order
    std::vector<std::int64_t> selected;  // taps reported
    int made = 0;                        // cells made rather than dequeued

    std::int64_t numberOfViewsInCollectionView(QXCollectionView&) override {
        return static_cast<std::int64_t>(heights.size());
    }
    std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& view, std::int64_t index) override {
        asked.push_back(index);
        auto cell = std::dynamic_pointer_cast<PictureCell>(view.dequeueReusableView());
        if (!cell) {
            cell = std::make_shared<PictureCell>();
            ++made;
        }
        cell->caption->setText(pictureName(index));
        return cell;
    }
    double heightForViewAtIndex(std::int64_t index) override { return heights[static_cast<std::size_t>(index)]; }
    void collectionViewDidSelectViewAtIndex(QXCollectionView&, UIView&, std::int64_t index) override {
        selected.push_back(index);
    }
};

class WaterfallTest : public ::testing::Test {
protected:
    ~WaterfallTest() override {
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    }
    // A waterfall in the window's top left corner, not yet loaded.
    std::shared_ptr<QXCollectionView> makeWaterfall(CGSize size, std::int64_t columns, double margin,
                                                    std::vector<double> heights) {
        pictures = std::make_shared<Pictures>();
        pictures->heights = std::move(heights);
        waterfall = std::make_shared<QXCollectionView>(CGRectMake(0, 0, size.width, size.height));
        waterfall->setNumColsPortrait(columns);
        waterfall->setTopMargin(margin);
        waterfall->setCollectionViewDataSource(pictures);
        waterfall->setCollectionViewDelegate(pictures);
        host.window()->addSubview(waterfall);
        return waterfall;
    }
    // Every item whose rectangle meets the viewport has a view with that rectangle, and no
    // other item view is on the waterfall.
    void expectShowsExactlyTheItemsInView() {
        CGRect viewport = waterfall->bounds();
        std::vector<std::int64_t> expected, shown;
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(pictures->heights.size()); ++i)
            if (CGRectIntersectsRect(waterfall->rectForViewAtIndex(i), viewport)) expected.push_back(i);
        for (auto& [index, view] : waterfall->visibleViews()) {
            shown.push_back(index);
            EXPECT_EQ(view->frame(), waterfall->rectForViewAtIndex(index)) << index;
            EXPECT_EQ(view->superview().get(), waterfall.get()) << index;
        }
        EXPECT_EQ(shown, expected);
        std::size_t cellsOnView = 0;
        for (auto& sub : waterfall->subviews())
            if (dynamic_cast<PictureCell*>(sub.get())) ++cellsOnView;
        EXPECT_EQ(cellsOnView, shown.size());
    }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<Pictures> pictures;
    std::shared_ptr<QXCollectionView> waterfall;
};
