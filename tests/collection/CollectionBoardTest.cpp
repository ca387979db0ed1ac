/*
 * Tests QXCollectionBoard through subclasses that override its data-source and delegate hooks.
 * PictureBoard records each page its refresh block is asked for and the test answers them with
 * answer(), which sets the heights and calls reloadDataWithNoMoreData. HookedBoard records what
 * exists inside the set-up hooks, and SquareBoard uses the default heights. The fixture puts each
 * board in a navigation controller on a headless host's window and drives it with UIDriver taps,
 * drags and flings, advancing the host's clock so animations and queued work finish.
 */
#include "CollectionTestSupport.h"
#include "tests/support/ImagePixels.h"
#include "QXControls/Utils/QXCollectionBoard/QXCollectionBoard.h"
#include "foundation/DateFormatter.h"
#include "kits/refresh/UIScrollView+Refresh.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"

namespace {

// A picture wall as an app would write one: two columns, pages of 10 from its owner's
// loader, coloured cells with a caption.
class PictureBoard : public QXCollectionBoard {
public:
    // One height per picture; its size is the item count the collection view is given.
    std::vector<double> heights;
    // Every page number the refresh block was called with, in order; nothing is loaded until the
    // test calls answer().
    std::vector<std::int64_t> asked;
    std::vector<std::int64_t> selected;
    // Read in viewDidLoad, so it must be set before the board is shown.
    bool automaticFooter = true;

    void viewDidLoad() override {
        QXCollectionBoard::viewDidLoad();
        collectionView()->setNumColsPortrait(2);
        collectionView()->setTopMargin(8);
        setRefreshingBlock([this](std::int64_t page) { asked.push_back(page); });
        showsRefreshHeader();
        showsRefreshFooterWithAuto(automaticFooter);
    }
    std::int64_t numberOfViewsInCollectionView(QXCollectionView&) override {
        return static_cast<std::int64_t>(heights.size());
    }
    std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& view, std::int64_t index) override {
        auto cell = std::dynamic_pointer_cast<PictureCell>(view.dequeueReusableView());
        if (!cell) cell = std::make_shared<PictureCell>();
        // Four colours cycle by index mod 4. Times 255 and rounded they give the pixel values
        // checked in AnsweredPicturesAreDrawnInTheirColours, e.g. 0.95 → 242, 0.76 → 194.
        static const double hues[][3] = {{0.95, 0.76, 0.76}, {0.76, 0.88, 0.96}, {0.80, 0.93, 0.80}, {0.98, 0.90, 0.70}};
        auto& hue = hues[index % 4];
        cell->contentView()->setBackgroundColor(UIColor::colorWithRed(hue[0], hue[1], hue[2], 1));
        cell->caption->setText(pictureName(index));
        return cell;
    }
    double heightForViewAtIndex(std::int64_t index) override { return heights[static_cast<std::size_t>(index)]; }
    void collectionViewDidSelectViewAtIndex(QXCollectionView&, UIView&, std::int64_t index) override {
        selected.push_back(index);
    }
    // Answers the last page asked for with `count` pictures, the way the app's lists do.
    void answer(int count) {
        // Page 1 is used when nothing has been asked yet; answering page 1 replaces the list, and
        // other pages append to it.
        std::int64_t page = asked.empty() ? 1 : asked.back();
        if (page == 1) heights.clear();
        // Worked: with 0, 1, 2, 3 items already there the new heights are 120, 157, 194, 141;
        // every height stays between 120 and 209.
        for (int i = 0; i < count; ++i) heights.push_back(120 + static_cast<double>((heights.size() * 37) % 90));
        // Fewer than 10 marks the last page; answer(4) turns the footer into its all-loaded state.
        reloadDataWithNoMoreData(count < 10);
    }
};

class CollectionBoardTest : public ::testing::Test {
protected:
    // UTC is the default time zone in every test, so text formatted from dates does not depend on
    // the machine.
    CollectionBoardTest() { NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("UTC")); }
    template <class Board = PictureBoard>
    std::shared_ptr<Board> show(std::shared_ptr<Board> shown) {
        nav = UINavigationController::initWithRootViewController(shown);
        host.window()->setRootViewController(nav);
        // Runs the queued work so the board's view has loaded before tests use collectionView().
        host.runPending();
        return shown;
    }
    std::shared_ptr<PictureBoard> showPictures(int count, bool automaticFooter = true) {
        board = std::make_shared<PictureBoard>();
        // Set before show, because viewDidLoad picks the footer mode.
        board->automaticFooter = automaticFooter;
        show(board);
        // Items of height 150 go in after loading, then a reload draws them.
        for (int i = 0; i < count; ++i) board->heights.push_back(150);
        board->reloadData();
        host.runPending();
        return board;
    }
    bool shows(const std::string& text) const {
        auto view = driver.findByText(text);
        return view && driver.isVisible(*view);
    }
    // A pull on the list that rests before lifting.
    DriverResult pullDown() { return driver.drag({180, 200}, {180, 520}, 0.5, 10, 0.2); }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<PictureBoard> board;
    std::shared_ptr<UINavigationController> nav;
};

// Records what a board can see of itself inside its set-up hooks.
class HookedBoard : public QXCollectionBoard {
public:
    std::vector<std::string> calls;
    std::shared_ptr<UIView> overlay;
    void commonInit() override {
        // Records whether the collection view already exists when each hook runs.
        calls.push_back(std::string("commonInit collection=") + (collectionView() ? "yes" : "no"));
    }
    void setUpSubViews() override {
        calls.push_back(std::string("setUpSubViews collection=") + (collectionView() ? "yes" : "no"));
        overlay = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
        // An overlay added during set-up; the test checks that the collection view ends up above
        // it.
        view()->addSubview(overlay);
    }
};

TEST_F(CollectionBoardTest, LoadMakesTheCollectionAfterTheHooksOnTopOfTheirViews) {
    auto hooked = show(std::make_shared<HookedBoard>());
    // Both hooks run before the collection view exists.
    EXPECT_EQ(hooked->calls, (std::vector<std::string>{"commonInit collection=no", "setUpSubViews collection=no"}));
    auto collection = hooked->collectionView();
    ASSERT_TRUE(collection);
    EXPECT_TRUE(nav->navigationBar()->isTranslucent());
    // The collection view is the last subview, so it sits above anything the hooks added, and it
    // fills the board's bounds.
    EXPECT_EQ(hooked->view()->subviews().back(), collection);
    EXPECT_EQ(hooked->view()->subviews().front(), hooked->overlay);
    EXPECT_EQ(collection->frame(), hooked->view()->bounds());
    EXPECT_EQ(collection->collectionViewDataSource().get(), static_cast<QXCollectionViewDataSource*>(hooked.get()));
    EXPECT_EQ(collection->collectionViewDelegate().get(), static_cast<QXCollectionViewDelegate*>(hooked.get()));
    // No page has been asked for yet.
    EXPECT_EQ(hooked->pageIndex(), 0);
    // The defaults: no items, so an empty view shows; no column count is set either.
    auto empty = std::make_shared<UIView>();
    collection->setEmptyView(empty);
    hooked->reloadData();
    // With no items, reloadData puts the empty view inside the collection view.
    EXPECT_EQ(empty->superview(), collection);
    EXPECT_EQ(collection->numCols(), 0);
}

// Overrides only the count and the view: the default height makes every item square.
class SquareBoard : public QXCollectionBoard {
public:
    void viewDidLoad() override {
        QXCollectionBoard::viewDidLoad();
        // Three columns; the default height then makes each item as tall as a column is wide.
        collectionView()->setNumColsPortrait(3);
    }
    std::int64_t numberOfViewsInCollectionView(QXCollectionView&) override { return 4; }
    std::shared_ptr<UIView> collectionViewViewAtIndex(QXCollectionView& view, std::int64_t index) override {
        auto cell = QXCollectionBoard::collectionViewViewAtIndex(view, index);
        cell->setAccessibilityLabel(pictureName(index));
        return cell;
    }
};

TEST_F(CollectionBoardTest, DefaultHeightsMakeSquareItems) {
    auto squares = show(std::make_shared<SquareBoard>());
    squares->reloadData();
    auto collection = squares->collectionView();
    // Worked: with 3 columns each is 125 wide, so item 3 starts the second row at x 0, y 125, and
    // is 125 by 125.
    EXPECT_EQ(collection->colWidth(), 125);
    EXPECT_EQ(collection->rectForViewAtIndex(3), CGRectMake(0, 125, 125, 125));
    auto cell = driver.findByAccessibilityLabel(pictureName(3));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(dynamic_cast<QXCollectionViewCell*>(cell.get()));
    EXPECT_EQ(cell->frame(), CGRectMake(0, 125, 125, 125));
}

TEST_F(CollectionBoardTest, ControlsAskForTheRightPages) {
    struct Case {
        std::vector<const char*> actions;
        std::vector<std::int64_t> pages;
    } cases[] = {
        {{"footer", "footer", "header"}, {1, 2, 1}},
        {{"header", "footer"}, {1, 2}},
    };
    for (auto& c : cases) {
        // A new board for each case, so pages and pageIndex start over.
        showPictures(3);
        EXPECT_EQ(board->pageIndex(), 0);
        for (auto* action : c.actions) {
            if (std::string(action) == "footer") ASSERT_TRUE(driver.tapText("点击或上拉加载更多"));
            else ASSERT_TRUE(pullDown());
            host.runPending();
            board->reloadData();  // a failed request: the controls stop spinning
            host.advance(1);
        }
        EXPECT_EQ(board->asked, c.pages);
        // pageIndex follows the last page asked for.
        EXPECT_EQ(board->pageIndex(), c.pages.back());
    }
}

TEST_F(CollectionBoardTest, PagesThroughAListWithPullToRefreshAndLoadMore) {
    showPictures(0);
    // Starts the header refresh in code, which asks for page 1.
    board->autoRefreshing();
    EXPECT_TRUE(shows("正在刷新数据中..."));
    host.runPending();
    ASSERT_EQ(board->asked, (std::vector<std::int64_t>{1}));
    board->answer(10);
    host.advance(1);
    EXPECT_TRUE(shows("下拉可以刷新") || !shows("正在刷新数据中..."));
    EXPECT_TRUE(board->collectionView()->visibleViews().count(0));

    // Scrolling to the end loads the next page; the new items join the columns.
    auto collection = board->collectionView();
    // Flings up to four times until the footer asks for page 2.
    for (int i = 0; i < 4 && board->asked.size() < 2; ++i) {
        ASSERT_TRUE(driver.fling({180, 600}, {180, 150}));
        host.advance(3);
    }
    ASSERT_EQ(board->asked, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(shows("正在加载更多的数据..."));
    board->answer(10);
    // Items of the second page join the two columns, each 187 wide.
    EXPECT_EQ(collection->rectForViewAtIndex(19).size.width, 187);
    ASSERT_TRUE(driver.scrollToText(collection, pictureName(19)));

    // A short third page ends the list: the footer says so and stops firing.
    for (int i = 0; i < 4 && board->asked.size() < 3; ++i) {
        ASSERT_TRUE(driver.fling({180, 600}, {180, 150}));
        host.advance(3);
    }
    ASSERT_EQ(board->asked, (std::vector<std::int64_t>{1, 2, 3}));
    // Four items are fewer than 10, so this page ends the list.
    board->answer(4);
    host.advance(1);
    ASSERT_TRUE(driver.scrollToText(collection, "已经全部加载完毕"));
    // Once everything has loaded, neither a tap on the footer nor a fling asks for another page.
    EXPECT_TRUE(driver.tapText("已经全部加载完毕"));
    ASSERT_TRUE(driver.fling({180, 600}, {180, 150}));
    host.advance(3);
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{1, 2, 3}));

    // Back at the top a pull-down starts again at page 1 and revives the footer.
    collection->setContentOffset(collection->minimumContentOffset());
    ASSERT_TRUE(pullDown());
    host.runPending();
    ASSERT_EQ(board->asked.back(), 1);
    board->answer(10);
    host.advance(1);
    // Answering page 1 replaced the 24 items with 10.
    EXPECT_EQ(board->heights.size(), 10u);
    for (int i = 0; i < 4 && board->asked.back() == 1; ++i) {
        ASSERT_TRUE(driver.fling({180, 600}, {180, 150}));
        host.advance(3);
    }
    // The footer works again after the refresh: the next page asked for is 2.
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{1, 2, 3, 1, 2}));
}

TEST_F(CollectionBoardTest, AnImmediateReplyLeavesTheListAtRest) {
    showPictures(0);
    auto collection = board->collectionView();
    const CGFloat resting = collection->contentOffset().y;
    board->autoRefreshing();
    host.runPending();
    board->answer(10);  // in the same turn, before the header has glided into view
    host.advance(1);
    // The list stays where it rested before the refresh started.
    EXPECT_EQ(collection->contentOffset().y, resting);
    EXPECT_FALSE(shows("下拉可以刷新"));
}

TEST_F(CollectionBoardTest, AnEmptyCollectionStillShowsItsFooter) {
    showPictures(0);
    auto footer = refreshFooter(*board->collectionView());
    ASSERT_TRUE(footer);
    EXPECT_FALSE(footer->isHidden());
    // A push-up on the empty list brings it into view and loads.
    ASSERT_TRUE(driver.drag({180, 500}, {180, 200}, 0.3, 10));
    host.runPending();
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{1}));
}

TEST_F(CollectionBoardTest, PullUpFooterFiresWhenReleasedPastItsHeight) {
    // A footer that is not automatic loads only when it is dragged and released.
    showPictures(3, /*automaticFooter=*/false);
    EXPECT_FALSE(shows("上拉可以加载更多"));
    ASSERT_TRUE(driver.drag({180, 500}, {180, 100}, 0.5, 10, 0.2));
    host.runPending();
    EXPECT_EQ(board->asked, (std::vector<std::int64_t>{1}));
    // Two items are fewer than 10, so the footer shows that everything has loaded.
    board->answer(2);
    EXPECT_TRUE(driver.findByText("已经全部加载完毕"));
}

TEST_F(CollectionBoardTest, WithoutControlsNothingIsAskedFor) {
    showPictures(3);
    // With both controls hidden, none of the calls below asks for a page or shows a control's
    // text.
    board->hidesRefreshHeader();
    board->hidesRefreshFooter();
    board->autoRefreshing();
    board->cleanNoMoreDataState();
    board->reloadDataWithNoMoreData(true);
    host.runPending();
    EXPECT_TRUE(board->asked.empty());
    EXPECT_FALSE(driver.findByText("下拉可以刷新"));
    EXPECT_FALSE(driver.findByText("已经全部加载完毕"));
    EXPECT_EQ(board->pageIndex(), 0);
}

TEST_F(CollectionBoardTest, CleanNoMoreDataRevivesTheFooterWithoutAReload) {
    showPictures(3);
    board->reloadDataWithNoMoreData(true);
    EXPECT_TRUE(driver.findByText("已经全部加载完毕"));
    // Clearing the all-loaded state restores the footer's load-more text without reloading.
    board->cleanNoMoreDataState();
    EXPECT_TRUE(driver.findByText("点击或上拉加载更多"));
}

TEST_F(CollectionBoardTest, TapOnAPictureReachesTheBoard) {
    showPictures(6);
    ASSERT_TRUE(driver.tapText(pictureName(4)));
    // The tap on a caption reaches the board as the index of the picture it belongs to.
    EXPECT_EQ(board->selected, (std::vector<std::int64_t>{4}));
}

TEST_F(CollectionBoardTest, AnsweredPicturesAreDrawnInTheirColours) {
    showPictures(0);
    board->setTitle("图片墙");
    board->autoRefreshing();
    host.runPending();
    board->answer(10);
    host.advance(1);
    auto shot = driver.screenshot();
    ASSERT_TRUE(shot);
    // The corner of each of the first four pictures shows its colour.
    const int colours[][3] = {{242, 194, 194}, {194, 224, 245}, {204, 237, 204}, {250, 230, 179}};
    for (int i = 0; i < 4; ++i) {
        auto caption = driver.findByText(pictureName(i));
        ASSERT_TRUE(caption && caption->superview()) << i;
        // The caption's superview is taken as the coloured cell content; 3 points in from its
        // corner is converted to window points.
        CGPoint corner = caption->superview()->convertPointToView(CGPointMake(3, 3), nullptr);
        // Window points are scaled to the screenshot's pixels.
        RGBA seen = pixel(*shot, int(corner.x * shot->scale()), int(corner.y * shot->scale()));
        EXPECT_NEAR(seen.r, colours[i][0], 1) << i;
        EXPECT_NEAR(seen.g, colours[i][1], 1) << i;
        EXPECT_NEAR(seen.b, colours[i][2], 1) << i;
    }
    // Writes the screenshot only when VELMORA_SCREENSHOT_DIR is set.
    if (const char* keep = std::getenv("VELMORA_SCREENSHOT_DIR")) driver.writeScreenshot(std::string(keep) + "/collection_board.png");
}

}  // namespace
