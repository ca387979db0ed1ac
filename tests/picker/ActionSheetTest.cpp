// The action sheet as a user meets it: its panel slides up with one button per entry
// and "取消", a tapped entry reports its index and the panel slides away.

#include "PickerTestSupport.h"

#include <vector>

#include "QXControls/Utils/QXImagePicker/QXActionSheet.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

// Host screen size in points; panels are expected at full width W and, on a full-screen board,
// with their bottom at H.
constexpr CGFloat W = 375, H = 667;

// Searches only the panel's direct subviews and returns the first button with this exact title, or
// nullptr, which callers check before use.
std::shared_ptr<UIButton> buttonIn(const QXActionSheet& sheet, const std::string& title) {
    for (auto& view : sheet.actionContainer()->subviews())
        if (auto button = std::dynamic_pointer_cast<UIButton>(view); button && button->currentTitle() == title) return button;
    return nullptr;
}

// Expects an opaque grey with every channel level/255, e.g. 245 gives about 0.961. The division is
// done in float before widening to CGFloat, so the expected value carries float rounding.
void expectGrey(const std::shared_ptr<UIColor>& color, int level) {
    ASSERT_NE(color, nullptr);
    CGFloat expected = static_cast<float>(level) / 255.0f;
    EXPECT_DOUBLE_EQ(color->red(), expected);
    EXPECT_DOUBLE_EQ(color->green(), expected);
    EXPECT_DOUBLE_EQ(color->blue(), expected);
    EXPECT_DOUBLE_EQ(color->alpha(), 1);
}

// The one plain view inside a button that is not its title or image.
std::shared_ptr<UIView> separatorOf(const UIButton& button) {
    // Compares the exact class name, so the button's title label and image view, being other
    // classes, are not matched.
    for (auto& view : button.subviews())
        if (view->className() == "UIView") return view;
    return nullptr;
}

}  // namespace

class ActionSheetTest : public PickerScreenTest {
protected:
    // Builds a sheet, records each reported index together with where the panel's presentation
    // layer stood at that moment, shows it on the board and advances the clock by the slide
    // duration so the panel is at rest before the test acts.
    std::shared_ptr<QXActionSheet> showSheet(std::vector<std::string> titles) {
        auto made = QXActionSheet::initWithButtonTitles(titles);
        // Reads the sheet through made_ instead of capturing made, so the block stored inside the
        // sheet holds no shared_ptr to that same sheet.
        made->setActionSheetClickedButtonBlock([this](long index) {
            clicked.push_back(index);
            panelYWhenClicked = made_->actionContainer()->layer()->presentation().position.y;
        });
        made_ = made;
        made->showInView(board->view());
        host.advance(QXActionSheet::kSlideDuration);
        return made;
    }
    // True while the last shown sheet is still in a view hierarchy; a dismissal counts as finished
    // only once the sheet has been removed.
    bool sheetShown() const { return made_ && made_->superview() != nullptr; }

    std::vector<long> clicked;
    // Stays -1 until the block has run.
    CGFloat panelYWhenClicked = -1;
    std::shared_ptr<QXActionSheet> made_;
};

TEST_F(ActionSheetTest, TwoEntriesStackAboveTheCancelButtonOnTheGreyPanel) {
    auto sheet = showSheet({"拍照", "从相册选择"});
    shot("action-sheet");
    // The dimmed view covers the whole board in black at 30% alpha.
    EXPECT_EQ(sheet->frame(), CGRectMake(0, 0, W, H));
    ASSERT_NE(sheet->backgroundColor(), nullptr);
    EXPECT_DOUBLE_EQ(sheet->backgroundColor()->alpha(), 0.3);
    EXPECT_DOUBLE_EQ(sheet->backgroundColor()->red(), 0);
    // Two entries give a 136-point panel: 44 + 44 for the entries, a 4-point gap, then 44 for the
    // cancel button, which therefore starts at y 92.
    EXPECT_EQ(sheet->actionContainer()->frame(), CGRectMake(0, H - 136, W, 136));
    expectGrey(sheet->actionContainer()->backgroundColor(), 245);

    struct Expected {
        std::string title;
        CGFloat y;
        long tag;
        CGRect separator;
        int titleGrey;
    };
    // Entry buttons are tagged 6878 plus their index and the cancel button has tag 0; entries draw
    // their separator along their bottom edge (y 43.4 of 44), the cancel button along its top
    // edge.
    for (const Expected& e : {Expected{"拍照", 0, 6878, CGRectMake(0, 43.4, W, 0.6), 53},
                              Expected{"从相册选择", 44, 6879, CGRectMake(0, 43.4, W, 0.6), 53},
                              Expected{"取消", 92, 0, CGRectMake(0, 0, W, 0.6), 53}}) {
        SCOPED_TRACE(e.title);
        auto button = buttonIn(*sheet, e.title);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(driver.isVisible(*button));
        EXPECT_EQ(button->frame(), CGRectMake(0, e.y, W, 44));
        EXPECT_EQ(button->tag(), e.tag);
        EXPECT_EQ(button->buttonType(), UIButtonType::Custom);
        expectGrey(button->backgroundColor(), 255);
        expectGrey(button->currentTitleColor(), e.titleGrey);
        EXPECT_DOUBLE_EQ(button->titleLabel()->font()->pointSize(), 16);
        auto separator = separatorOf(*button);
        ASSERT_NE(separator, nullptr);
        EXPECT_EQ(separator->frame(), e.separator);
        expectGrey(separator->backgroundColor(), 217);
    }
    // Indexes count entries only, so 2 is past the two entries rather than the cancel button, and
    // any index out of range gives an empty title.
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册选择");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "");   // past the entries
    EXPECT_EQ(sheet->buttonTitleAtIndex(-1), "");
}

TEST_F(ActionSheetTest, ThePanelGrowsByAButtonPerEntry) {
    struct Case {
        int entries;
        CGFloat panelHeight, cancelY;
    };
    // The panel is 44 points per entry plus 48, and the cancel button sits at 44 per entry plus 4,
    // e.g. three entries give 180 and 136; with no entries only the gap and the cancel button
    // remain.
    for (const Case& c : {Case{0, 48, 4}, Case{1, 92, 48}, Case{3, 180, 136}}) {
        SCOPED_TRACE(c.entries);
        auto sheet = QXActionSheet::initWithButtonTitles(std::vector<std::string>(c.entries, "项"));
        // Made but not shown: the panel waits just below the bottom edge.
        EXPECT_EQ(sheet->actionContainer()->frame(), CGRectMake(0, H, W, c.panelHeight));
        EXPECT_EQ(sheet->superview(), nullptr);
        ASSERT_NE(buttonIn(*sheet, "取消"), nullptr);
        EXPECT_EQ(buttonIn(*sheet, "取消")->frame().origin.y, c.cancelY);
    }
}

TEST_F(ActionSheetTest, EntriesTakeTheirTitleColourAndSizeFromTheirAttributes) {
    // Entries built from dictionaries: color accepts hex text or rgb() text, and font a number or
    // numeric text with spaces and a pt suffix; missing or unreadable values fall back to the
    // defaults below.
    auto sheet = QXActionSheet::initWithButtonAttributes(Value::array({
        Value::dictionary({{"title", "删除"}, {"color", "#ff0000"}, {"font", 18}}),
        Value::dictionary({{"title", "保存"}, {"color", "rgb(0, 128, 0)"}, {"font", " 14.5pt"}}),
        Value::dictionary({{"title", "无色"}}),  // no colour, no size
        Value::dictionary({{"color", "#353535"}, {"font", "16"}}),  // no title
        Value::dictionary({{"title", "坏值"}, {"color", "no colour"}, {"font", "big"}}),
    }));
    // A fresh button's title colour and the size the system font gives for 0 are what an entry is
    // expected to show when its color or font is missing or unreadable.
    auto defaultColour = std::make_shared<UIButton>()->currentTitleColor();
    CGFloat noSize = UIFont::systemFontOfSize(0)->pointSize();  // what the system font makes of 0
    struct Expected {
        long index;
        std::string title;
        std::shared_ptr<UIColor> colour;
        CGFloat size;
    };
    for (const Expected& e : {Expected{0, "删除", UIColor::colorWithRed(1, 0, 0, 1), 18},
                              Expected{1, "保存", UIColor::colorWithRed(0, 128 / 255.0, 0, 1), 14.5},
                              Expected{2, "无色", defaultColour, noSize},
                              Expected{3, "", UIColor::colorWithRed(53 / 255.0, 53 / 255.0, 53 / 255.0, 1), 16},
                              Expected{4, "坏值", defaultColour, noSize}}) {
        SCOPED_TRACE(e.index);
        // Looks each button up by tag 6878 plus its index, the numbering the two-entry layout test
        // shows.
        auto button = std::dynamic_pointer_cast<UIButton>(sheet->actionContainer()->viewWithTag(6878 + e.index));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->currentTitle(), e.title);
        EXPECT_EQ(sheet->buttonTitleAtIndex(e.index), e.title);
        auto colour = button->currentTitleColor();
        // When the default colour is null the entry must have none either; otherwise channels are
        // compared within 1e-6, since rgb() text gives fractions such as 128/255.
        if (!e.colour) {
            EXPECT_EQ(colour, nullptr);
        } else {
            ASSERT_NE(colour, nullptr);
            EXPECT_NEAR(colour->red(), e.colour->red(), 1e-6);
            EXPECT_NEAR(colour->green(), e.colour->green(), 1e-6);
            EXPECT_NEAR(colour->blue(), e.colour->blue(), 1e-6);
        }
        EXPECT_DOUBLE_EQ(button->titleLabel()->font()->pointSize(), e.size);
    }
}

TEST_F(ActionSheetTest, TappingAnEntryReportsItsIndexThenSlidesThePanelAway) {
    auto sheet = showSheet({"拍照", "从相册选择"});
    ASSERT_TRUE(driver.tapText("从相册选择"));
    EXPECT_EQ(clicked, std::vector<long>{1});
    // The block ran while the panel was still at rest.
    EXPECT_DOUBLE_EQ(panelYWhenClicked, H - 136 + 136 / 2.0);
    host.advance(0.2);
    EXPECT_TRUE(sheetShown());  // the dimmed view stays until the slide is over
    // 0.2 s into the slide the centre lies strictly between rest (599) and fully off screen (H +
    // 68 = 735); after another 0.2 s the sheet has been removed and the panel frame is back at y
    // H.
    CGFloat midway = sheet->actionContainer()->layer()->presentation().position.y;
    EXPECT_GT(midway, H - 136 + 68);
    EXPECT_LT(midway, H + 68);
    host.advance(0.2);
    EXPECT_FALSE(sheetShown());
    EXPECT_EQ(sheet->actionContainer()->frame().origin.y, H);
}

// The cancel button and dismiss both remove the sheet, and neither calls the block.
TEST_F(ActionSheetTest, CancelAndDismissCloseWithoutReporting) {
    showSheet({"拍照"});
    ASSERT_TRUE(driver.tapText("取消"));
    host.advance(0.4);
    EXPECT_FALSE(sheetShown());

    showSheet({"拍照"});
    made_->dismiss();
    host.advance(0.4);
    EXPECT_FALSE(sheetShown());
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ActionSheetTest, ATapOnTheDimmedAreaLeavesTheSheetOpen) {
    showSheet({"拍照", "从相册选择"});
    // y 100 lies far above the panel, which starts at 531, so the tap lands on the dimmed view.
    ASSERT_TRUE(driver.tapPoint({W / 2, 100}));
    host.advance(1);
    EXPECT_TRUE(sheetShown());
    EXPECT_TRUE(clicked.empty());
    EXPECT_TRUE(shows("拍照"));
}

TEST_F(ActionSheetTest, WithoutAViewTheSheetCoversTheKeyWindow) {
    auto sheet = QXActionSheet::initWithButtonTitles({"拍照"});
    // A null view makes the sheet attach to the host window instead.
    sheet->showInView(nullptr);
    host.advance(0.35);
    EXPECT_EQ(sheet->superview(), host.window());
    EXPECT_TRUE(shows("拍照"));
}

TEST_F(ActionSheetTest, ANarrowHostGetsTheSheetWhileThePanelKeepsTheScreenWidth) {
    auto narrow = std::make_shared<UIView>(CGRectMake(0, 100, 200, 300));
    board->view()->addSubview(narrow);
    auto sheet = QXActionSheet::initWithButtonTitles({"拍照", "从相册选择"});
    // The sheet takes the host's 200 × 300 bounds and the panel sits at the host's bottom, 300 -
    // 136, yet keeps width W, wider than the host.
    sheet->showInView(narrow);
    host.advance(0.35);
    EXPECT_EQ(sheet->frame(), CGRectMake(0, 0, 200, 300));
    EXPECT_EQ(sheet->actionContainer()->frame(), CGRectMake(0, 300 - 136, W, 136));
    EXPECT_EQ(buttonIn(*sheet, "拍照")->frame().size.width, W);
}

// After dismissal the panel lies below the edge again, so showing it slides up from there: one
// entry gives a 92-point panel whose resting centre is H - 92 + 46, and 0.1 s in it is still below
// that.
TEST_F(ActionSheetTest, ARemovedSheetSlidesInAgainFromBelow) {
    auto sheet = showSheet({"拍照"});
    made_->dismiss();
    host.advance(0.35);
    ASSERT_FALSE(sheetShown());
    sheet->showInView(board->view());
    host.advance(0.1);
    EXPECT_GT(sheet->actionContainer()->layer()->presentation().position.y, H - 92 + 46);  // still on its way up
    host.advance(0.25);
    EXPECT_EQ(sheet->actionContainer()->frame().origin.y, H - 92);
    ASSERT_TRUE(driver.tapText("拍照"));
    // The reused sheet still reports the tapped entry's index through the same block.
    EXPECT_EQ(clicked, std::vector<long>{0});
}
