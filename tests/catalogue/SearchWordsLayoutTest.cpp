// The search suggestions on a 320-point screen: where the word buttons sit, when a word
// wraps to the next row and how high each section's row is, hot words and history alike.

#include <gtest/gtest.h>

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Search/VLSearchHistoryUtil.h"
#include "Catalogue/Search/VLSearchView.h"
#include "foundation/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kits/textsize/TextMeasure.h"
#include "testing/UIDriver.h"
#include "uikit/UIButton.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/scroll/UITableView.h"
#include "uikit/scroll/UITableViewCell.h"

namespace {

// Every expected frame below is derived from this width, which SetUp gives the screen before the
// view is built.
constexpr float kWidth = 320;
// Words start 15 points in from each side, so a row holds 320 − 30 = 290 points of words.
constexpr float kUsable = kWidth - 30;
// Every word button is checked against this height, about 14.72 points.
constexpr float kWordHeight = (kWidth - 55) / 18;  // 265/18
// A second row's words sit at y = 15 + 22.72 = 37.72, since rows are one word height plus 8 points
// apart.
constexpr float kRowPitch = kWordHeight + 8;

// Far wider than the screen: measured within the usable width, it is exactly that wide.
const std::string kLongWord = "母婴用品春季大促销进口奶粉纸尿裤辅食玩具童装童鞋全场满减包邮限时抢购";

// Each test gets a 320×568 screen, an empty stored history and a fresh search view in the headless
// window. TearDown clears the history again and puts the screen back to 375×667, so tests that
// follow see the wider screen.
class SearchWordsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        VLScreen::share().setWidth(kWidth);
        VLScreen::share().setHeight(568);
        // The key is removed before the view is built, so its history section starts with no
        // words.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(kVLWordHistoryKey);
        view = VLSearchView::initWithFrame(CGRectMake(0, 0, kWidth, 568));
        // The tapped word lands in `chosen`, which the tapping test reads back.
        view->clockSearchStrBlock([this](const std::string& word) { chosen = word; });
        host.window()->addSubview(view);
    }
    void TearDown() override {
        NSUserDefaults::standardUserDefaults().removeObjectForKey(kVLWordHistoryKey);
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
    }

    // Each word becomes a dictionary under "Name", the shape `searchArray` is given here.
    static Value wordList(const std::vector<std::string>& words) {
        auto list = Value::mutableArray();
        for (auto& word : words) list.add(Value::dictionary({{"Name", word}}));
        return list;
    }
    void show(const std::vector<std::string>& hot, const std::vector<std::string>& history) {
        view->searchArray = wordList(hot);
        for (auto it = history.rbegin(); it != history.rend(); ++it) VLSearchHistoryUtil::insertHistory(*it);
        view->reloadData();
        // The reload's work queued on the main queue runs here, so frames and heights are laid out
        // before any test reads them.
        host.runPending();
    }
    // The word buttons of a section's row, in order.
    std::vector<std::shared_ptr<UIButton>> buttons(long section) {
        std::vector<std::shared_ptr<UIButton>> found;
        // Section 0 holds the hot words and section 1 the history, one row each; a missing cell
        // gives an empty list.
        auto cell = view->cellForRowAtIndexPath(NSIndexPath{section, 0});
        if (!cell) return found;
        for (auto& subview : cell->contentView()->subviews())
            if (auto button = std::dynamic_pointer_cast<UIButton>(subview)) found.push_back(button);
        return found;
    }
    // The height comes from the table's rect for the row, not from the cell's own frame.
    CGFloat rowHeight(long section) { return view->rectForRowAtIndexPath(NSIndexPath{section, 0}).size.height; }
    // Measured in the 14-point system font and capped at kUsable, so a word wider than a row comes
    // back exactly 290.
    static float widthOf(const std::string& word) {
        return float(TextMeasure::width(word, UIFont::systemFontOfSize(14), kUsable));
    }

    // The host window matches the 320×568 screen set in SetUp.
    HeadlessHost host{{CGSize{kWidth, 568}}};
    UIDriver driver{host};
    std::shared_ptr<VLSearchView> view;
    std::string chosen;
};

TEST_F(SearchWordsLayoutTest, WordsRunAlongARowAndWrapOnlyWhenTheyPassTheUsableWidth) {
    const float milk = widthOf("奶粉");
    // The wrap cases depend on this: if the long word did not fill the row, they would show
    // nothing about wrapping.
    ASSERT_EQ(widthOf(kLongWord), kUsable);
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::vector<CGRect> frames;
    } cases[] = {
        {"one word", {"奶粉"}, {CGRectMake(15, 15, milk, kWordHeight)}},
        {"two on a row, 10 apart",
         {"奶粉", "奶粉"},
         {CGRectMake(15, 15, milk, kWordHeight), CGRectMake(15 + milk + 10, 15, milk, kWordHeight)}},
        {"as wide as the row, first on it", {kLongWord}, {CGRectMake(15, 15, kUsable, kWordHeight)}},
        {"as wide as the row, after a word",
         {"奶粉", kLongWord},
         {CGRectMake(15, 15, milk, kWordHeight), CGRectMake(15, 15 + kRowPitch, kUsable, kWordHeight)}},
        {"a word after a full row",
         {kLongWord, "奶粉"},
         {CGRectMake(15, 15, kUsable, kWordHeight), CGRectMake(15, 15 + kRowPitch, milk, kWordHeight)}},
    };
    // Each case reuses the fixture's view; `show` replaces the hot words and reloads.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.words, {});
        auto shown = buttons(0);
        ASSERT_EQ(shown.size(), c.frames.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->titleForState(UIControlStateNormal), c.words[i]);
            EXPECT_FLOAT_EQ(float(shown[i]->frame().origin.x), float(c.frames[i].origin.x)) << i;
            EXPECT_FLOAT_EQ(float(shown[i]->frame().origin.y), float(c.frames[i].origin.y)) << i;
            EXPECT_FLOAT_EQ(float(shown[i]->frame().size.width), float(c.frames[i].size.width)) << i;
            EXPECT_FLOAT_EQ(float(shown[i]->frame().size.height), kWordHeight) << i;
        }
        // Rows are counted back from the last word's y. For a second-row word, (37.72 − 15) /
        // 22.72 + 0.5 = 1.5, which truncates to 1, giving 2 rows; the 0.5 absorbs float error.
        int rows = int((c.frames.back().origin.y - 15) / kRowPitch + 0.5) + 1;
        // One row gives 22.72 + 15 = 37.72 and two rows give 60.44.
        EXPECT_FLOAT_EQ(float(rowHeight(0)), kRowPitch * float(rows) + 15);
    }
}

TEST_F(SearchWordsLayoutTest, EachSectionIsAsHighAsItsWordsAndEmptySectionsKeepTheirOwnRule) {
    // The same rule as in the first test: row pitches plus a 15-point margin.
    const float oneRow = kRowPitch + 15;
    const float twoRows = kRowPitch * 2 + 15;
    struct Case {
        const char* name;
        std::vector<std::string> hot, history;
        float hotHeight, historyHeight;
    } cases[] = {
        {"both", {"奶粉"}, {"面霜", kLongWord}, oneRow, twoRows},
        {"no hot words", {}, {"面霜"}, 40, oneRow},
        // The history's row keeps the height measured last, the hot words' here.
        {"no history", {"奶粉", kLongWord}, {}, twoRows, twoRows},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `show` only adds to the stored history, so each case clears it first.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(kVLWordHistoryKey);
        show(c.hot, c.history);
        EXPECT_FLOAT_EQ(float(rowHeight(0)), c.hotHeight);
        EXPECT_FLOAT_EQ(float(rowHeight(1)), c.historyHeight);
        EXPECT_EQ(buttons(0).size(), c.hot.size());
        EXPECT_EQ(buttons(1).size(), c.history.size());
    }
    // With neither, the hot words' row is 40 high and the history's has never been measured.
    NSUserDefaults::standardUserDefaults().removeObjectForKey(kVLWordHistoryKey);
    // A new view is built because the fixture's view has already measured a history row in the
    // cases above.
    auto fresh = VLSearchView::initWithFrame(CGRectMake(0, 0, kWidth, 568));
    host.window()->addSubview(fresh);
    fresh->reloadData();
    host.runPending();
    EXPECT_EQ(fresh->rectForRowAtIndexPath(NSIndexPath{0, 0}).size.height, 40);
    // A row that was never measured reports a height of 0.
    EXPECT_EQ(fresh->rectForRowAtIndexPath(NSIndexPath{1, 0}).size.height, 0);
}

TEST_F(SearchWordsLayoutTest, ATappedWordOfEitherSectionGoesToTheOwner) {
    // One hot word and one history word are tapped, so both sections' buttons are exercised.
    show({"奶粉", "面霜"}, {"围巾"});
    // The window is made key and visible, and the pending work runs, before the driver taps by
    // text.
    host.window()->makeKeyAndVisible();
    host.runPending();
    for (const char* word : {"面霜", "围巾"}) {
        auto tapped = driver.tapText(word);
        ASSERT_TRUE(tapped) << word << ": " << tapped.message;
        EXPECT_EQ(chosen, word);
    }
}

}  // namespace
