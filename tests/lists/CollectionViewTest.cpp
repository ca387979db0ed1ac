/*
 * Exercises the collection view on a 320 by 480 view with a data source that counts the cells it
 * fills, the built-in flow layout and a small hand-written layout. Each test calls make, which
 * builds the view with its source, registers the label cell and the header view, and shows it; the
 * test then changes the layout or source and reloads. The frames expected below follow from 100 by
 * 100 items with spacing of 10, and the counts of cells made show reuse.
 */
#include "ListTestSupport.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UICollectionView.h"
#include "uikit/scroll/UICollectionViewFlowLayout.h"

namespace {
class LabelCell : public UICollectionViewCell {
public:
    // The label is built once per cell; layoutSubviews puts it into the content view on the first
    // layout only and then keeps it sized to the cell.
    LabelCell() { label = std::make_shared<UILabel>(); }
    void layoutSubviews() override {
        UICollectionViewCell::layoutSubviews();
        if (label->superview() != contentView()) contentView()->addSubview(label);
        label->setFrame(contentView()->bounds());
    }
    std::shared_ptr<UILabel> label;
};

class Items : public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    std::vector<long> sections;
    std::string identifier = "item";
    std::vector<std::string> selections;
    std::optional<CGSize> header;
    // Counts cells whose label was still blank when dequeued, so freshly built ones; a reused cell
    // already carries the text of its last item and is not counted.
    int made = 0;

    explicit Items(std::vector<long> sizes) : sections(std::move(sizes)) {}
    long numberOfSectionsInCollectionView(UICollectionView&) override { return static_cast<long>(sections.size()); }
    long collectionViewNumberOfItemsInSection(UICollectionView&, long s) override { return sections[s]; }
    std::shared_ptr<UICollectionViewCell> collectionViewCellForItemAtIndexPath(UICollectionView& view, NSIndexPath p) override {
        auto cell = view.dequeueReusableCellWithReuseIdentifier(identifier, p);
        if (auto labelled = std::dynamic_pointer_cast<LabelCell>(cell)) {
            // Must be checked before setText below, which makes the label non-blank.
            if (labelled->label->text().empty()) ++made;
            labelled->label->setText(std::to_string(p.section) + "." + std::to_string(p.row));
        }
        return cell;
    }
    std::shared_ptr<UICollectionReusableView> collectionViewViewForSupplementaryElementOfKind(
        UICollectionView& view, const std::string& kind, NSIndexPath p) override {
        return view.dequeueReusableSupplementaryViewOfKind(kind, "header", p);
    }
    std::optional<CGSize> collectionViewLayoutReferenceSizeForHeaderInSection(UICollectionView&, UICollectionViewLayout&,
                                                                             long) override {
        return header;
    }
    void collectionViewDidSelectItemAtIndexPath(UICollectionView&, NSIndexPath p) override {
        selections.push_back(std::to_string(p.section) + "." + std::to_string(p.row));
    }
};

// Two columns, each item into the shorter one, item heights by index: the shape of a
// waterfall, to show that any layout can place the cells.
class TwoColumns : public UICollectionViewLayout {
public:
    // Places every item of section 0 only, with heights cycling 50, 80, 110; a tie goes to the
    // left column. For six items in 320 wide: 0 at (0,0) h50, 1 at (160,0) h80, 2 at (0,50) h110,
    // 3 at (160,80) h50, 4 at (160,130) h80, 5 at (0,160) h110, so height is 270.
    void prepareLayout() override {
        frames.clear();
        CGFloat bottoms[2] = {0, 0};
        CGFloat width = collectionView()->bounds().size.width / 2;
        for (long i = 0; i < collectionView()->numberOfItemsInSection(0); ++i) {
            int column = bottoms[1] < bottoms[0] ? 1 : 0;
            CGFloat height = 50 + 30 * (i % 3);
            frames.push_back(CGRectMake(column * width, bottoms[column], width, height));
            bottoms[column] += height;
        }
        height = std::max(bottoms[0], bottoms[1]);
    }
    CGSize collectionViewContentSize() const override { return {collectionView()->bounds().size.width, height}; }
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(CGRect rect) const override {
        std::vector<UICollectionViewLayoutAttributes> found;
        // Scans every frame, which is enough for the few items these tests lay out.
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (CGRectIntersectsRect(frames[i], rect)) found.push_back(*layoutAttributesForItemAtIndexPath({0, long(i)}));
        return found;
    }
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath p) const override {
        UICollectionViewLayoutAttributes a;
        a.indexPath = p;
        a.frame = frames.at(static_cast<std::size_t>(p.row));
        return a;
    }
    std::vector<CGRect> frames;
    CGFloat height = 0;
};
}  // namespace

class CollectionViewTest : public ListTest {
protected:
    std::shared_ptr<UICollectionView> make(std::vector<long> sizes, std::shared_ptr<UICollectionViewLayout> layout = nullptr) {
        // Without a layout of its own the view gets a flow of 100 by 100 items, kept in flow so
        // tests can change it later.
        if (!layout) {
            flow = std::make_shared<UICollectionViewFlowLayout>();
            flow->setItemSize({100, 100});
            layout = flow;
        }
        items = std::make_shared<Items>(std::move(sizes));
        view = std::make_shared<UICollectionView>(CGRectMake(0, 0, 320, 480), layout);
        view->registerClassForCell<LabelCell>("item");
        view->registerClassForSupplementaryView<UICollectionReusableView>(UICollectionElementKindSectionHeader, "header");
        view->setDataSource(items);
        view->setDelegate(items);
        show(view);
        return view;
    }
    CGRect frameOf(NSIndexPath p) { return view->layoutAttributesForItemAtIndexPath(p)->frame; }

    std::shared_ptr<UICollectionViewFlowLayout> flow;
    std::shared_ptr<Items> items;
    std::shared_ptr<UICollectionView> view;
};

TEST_F(CollectionViewTest, FlowFillsLinesAndSpreadsFullOnes) {
    make({5});
    struct Case {
        UIEdgeInsets inset;
        CGSize header;
        std::vector<CGRect> frames;  // items 0, 1, 2, 4
    };
    // Case two: 320 less insets of 5 leaves 310; three items need 320, so two fit and the 110 left
    // goes between them, giving 5 and 215. Lines start below the 40 header and the top inset of
    // 10, so at 50, 160, 270.
    for (const Case& c : {
             // Three fit in 320: spread edge to edge; the last line keeps minimum spacing.
             Case{{0, 0, 0, 0}, {0, 0}, {{{0, 0}, {100, 100}}, {{110, 0}, {100, 100}}, {{220, 0}, {100, 100}}, {{110, 110}, {100, 100}}}},
             // With insets only two fit: the line spreads to the insets.
             Case{{10, 5, 10, 5}, {0, 40}, {{{5, 50}, {100, 100}}, {{215, 50}, {100, 100}}, {{5, 160}, {100, 100}}, {{5, 270}, {100, 100}}}},
         }) {
        flow->setSectionInset(c.inset);
        items->header = c.header;
        view->reloadData();
        std::vector<CGRect> frames{frameOf({0, 0}), frameOf({0, 1}), frameOf({0, 2}), frameOf({0, 4})};
        EXPECT_EQ(frames, c.frames);
    }
    // The second case is still set: header 40, top inset 10, three lines of 100, two gaps of 10,
    // bottom inset 10, so 380.
    EXPECT_EQ(view->contentSize().height, 40 + 10 + 3 * 100 + 2 * 10 + 10);
    auto header = view->supplementaryViewForElementKind(UICollectionElementKindSectionHeader, {0, 0});
    ASSERT_TRUE(header);
    // The header spans the full width from y 0; the section insets do not move it.
    EXPECT_EQ(header->frame(), CGRectMake(0, 0, 320, 40));
}

TEST_F(CollectionViewTest, HorizontalFlowFillsColumns) {
    make({7});
    flow->setScrollDirection(UICollectionViewScrollDirection::Horizontal);
    view->reloadData();
    // 480 high: four rows of 100 spread over the height, then the next column.
    EXPECT_EQ(frameOf({0, 1}).origin, CGPointMake(0, 100 + 80.0 / 3));
    // The second column starts after 100 of width and a line gap of 10; seven items make columns
    // of four and three, so the content is 210 wide.
    EXPECT_EQ(frameOf({0, 4}).origin.x, 110);
    EXPECT_EQ(view->contentSize(), CGSizeMake(210, 480));
}

TEST_F(CollectionViewTest, OnlyItemsInSightGetCellsAndScrolledOutOnesAreReused) {
    make({3000});
    // Lines start every 110, at 0 to 440, and all five begin inside 480.
    EXPECT_EQ(view->visibleCells().size(), 15u);  // five lines of three in 480 points
    EXPECT_EQ(items->made, 15);
    for (int step = 1; step <= 40; ++step) view->setContentOffset({0, step * 480.0});
    // Forty screens down, only a few cells beyond the first 15 may be built, so the rest must have
    // been reused.
    EXPECT_LE(items->made, 21);
    auto paths = view->indexPathsForVisibleItems();
    ASSERT_FALSE(paths.empty());
    // At offset 19200 the first visible line is 19200 / 110 = 174 in integer division, spanning
    // 19140 to 19240, so its first item is 174 * 3 = 522.
    EXPECT_EQ(paths.front(), NSIndexPath::indexPathForItem(19200 / 110 * 3, 0));
    view->scrollToItemAtIndexPath({0, 2999}, UICollectionViewScrollPosition::Bottom, false);
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 2999}));
}

TEST_F(CollectionViewTest, TapSelectsTheItemUnderTheFinger) {
    make({6});
    // x 160 lies in the middle column (110 to 210) and y 150 in the second line (110 to 210), so
    // item 3 + 1 = 4.
    tap({160, 150});
    EXPECT_EQ(items->selections, (std::vector<std::string>{"0.4"}));
    EXPECT_TRUE(view->cellForItemAtIndexPath({0, 4})->isSelected());
    // With six items the last line ends at 210, so y 245 hits no item and nothing more is
    // selected.
    tap({160, 245});  // the gap between lines
    EXPECT_EQ(items->selections.size(), 1u);
}

TEST_F(CollectionViewTest, ACustomLayoutPlacesTheCells) {
    auto layout = std::make_shared<TwoColumns>();
    make({6}, layout);
    EXPECT_EQ(frameOf({0, 2}), CGRectMake(0, 50, 160, 110));
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 3})->frame(), CGRectMake(160, 80, 160, 50));
    // All six frames end by 270, inside the 480 high view, hence six visible cells.
    EXPECT_EQ(view->contentSize().height, layout->height);
    EXPECT_EQ(view->visibleCells().size(), 6u);
}

TEST_F(CollectionViewTest, BadInputIsLoggedAndSurvived) {
    make({4});
    view->scrollToItemAtIndexPath({0, 9}, UICollectionViewScrollPosition::Top, false);
    EXPECT_TRUE(loggedContaining("(section 0, row 9) is out of range"));
    items->identifier = "nobody";
    view->reloadData();
    EXPECT_TRUE(loggedContaining("no cell class registered for identifier \"nobody\""));
    // Cells still come for all four items after the unknown identifier is logged.
    EXPECT_EQ(view->visibleCells().size(), 4u);
    flow->setItemSize({-5, 10});
    EXPECT_TRUE(loggedContaining("not valid"));
    // The negative size is rejected and the earlier size stays.
    EXPECT_EQ(flow->itemSize(), CGSizeMake(100, 100));
}
