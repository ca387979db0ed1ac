/*
 * Tests a web view's JavaScript alert and confirm panels, the alert helpers, the web style
 * helpers, and table cell, text field padding and controller embedding categories. The panel tests
 * rely on confirm blocking inside stringByEvaluatingJavaScriptFromString while the main run loop
 * keeps turning. The answer is queued with dispatchAsync before the script runs, and it is given
 * from inside that wait. The driver finds panels by their text and presses buttons by title.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "QXControls/Categories/UIAlertView/UIAlertView+Expand.h"
#include "QXControls/Categories/UITableView/UITableView+Construct.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "QXControls/Categories/UITextField/UITextField+Padding.h"
#include "QXControls/Categories/UIViewController/UIViewController+Embed.h"
#include "QXControls/Categories/UIWebView/UIWebView+JavaScriptAlert.h"
#include "QXControls/Categories/UIWebView/UIWebView+Style.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "host/HeadlessHost.h"
#include "testing/UIDriver.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/alerts/UIAlertView.h"
#include "uikit/scroll/UITableView.h"
#include "uikit/text/UITextField.h"
#include "web/UIWebView.h"

namespace {

class PanelTest : public ::testing::Test {
protected:
    // The page's script asks; the user answers the panel on the loop's next turn.
    std::string confirmAnswered(const std::string& button) {
        // Queued before the script so it runs while confirm waits; it records whether a button
        // with that title was found.
        RunLoop::main().dispatchAsync([this, button] { answered.push_back(bool(driver.answerAlert(button))); });
        // The script's result comes back as the string "true" or "false".
        return web->stringByEvaluatingJavaScriptFromString("confirm('删除这条记录？')");
    }
    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UIWebView> web = std::make_shared<UIWebView>(CGRectMake(0, 0, 375, 600));
    std::vector<bool> answered;
};

TEST_F(PanelTest, ConfirmWaitsForTheUsersAnswer) {
    host.window()->addSubview(web);
    struct Case {
        const char* button;
        const char* result;
    } cases[] = {{"Cancel", "false"}, {"Okay", "true"}, {"Okay", "true"}, {"Cancel", "false"}};
    for (auto& c : cases) EXPECT_EQ(confirmAnswered(c.button), c.result) << c.button;
    // All four answers found their button, and no panel is left afterwards.
    EXPECT_EQ(answered, std::vector<bool>(4, true));
    EXPECT_FALSE(driver.findByText("删除这条记录？"));
}

TEST_F(PanelTest, ConfirmTitlesComeFromTheAppsTranslations) {
    host.window()->addSubview(web);
    // Button titles are looked up in a Localizable.strings under the resource path, so the test
    // writes a binary one into a temporary copy and points the path there.
    const std::string resources = Sandbox::resourcePath();
    const std::string translated = Sandbox::temporaryDirectory() + "translated-resources";
    std::filesystem::create_directories(translated + "/zh.lproj");
    PropertyListSerialization::writeFile(Value::dictionary({{"Okay", Value("好")}, {"Cancel", Value("取消")}}),
                                         translated + "/zh.lproj/Localizable.strings",
                                         PropertyListSerialization::Format::Binary);
    Sandbox::setResourcePath(translated);
    EXPECT_EQ(confirmAnswered("好"), "true");
    EXPECT_EQ(confirmAnswered("取消"), "false");
    // The checks above use EXPECT rather than ASSERT, so this restore runs even when they fail.
    Sandbox::setResourcePath(resources);
}

TEST_F(PanelTest, AConfirmAskedWhileAnotherWaitsShowsOverItAndEachKeepsItsOwnAnswer) {
    host.window()->addSubview(web);
    struct Case {
        const char* innerButton;
        const char* outerButton;
        const char* innerResult;
        const char* outerResult;
    } cases[] = {{"Cancel", "Okay", "false", "true"}, {"Okay", "Cancel", "true", "false"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.innerButton);
        std::string inner;
        bool bothShown = false;
        bool outerWaitsAlone = false;
        // While the first confirm waits, a turn of its loop asks the second one. The second
        // stands in front, so the user answers it first, then the first one.
        RunLoop::main().dispatchAsync([&] {
            RunLoop::main().dispatchAsync([&] {
                // Runs while the second confirm waits, so both panels are on screen at once.
                bothShown = driver.findByText("第一个确认") && driver.findByText("第二个确认");
                EXPECT_TRUE(driver.answerAlert(c.innerButton));
            });
            inner = web->stringByEvaluatingJavaScriptFromString("confirm('第二个确认')");
            // Once the inner confirm has returned, only the first panel is still shown.
            outerWaitsAlone = driver.findByText("第一个确认") && !driver.findByText("第二个确认");
            EXPECT_TRUE(driver.answerAlert(c.outerButton));
        });
        // This returns only after the outer answer, which comes after the nested confirm has
        // already returned.
        EXPECT_EQ(web->stringByEvaluatingJavaScriptFromString("confirm('第一个确认')"), c.outerResult);
        EXPECT_EQ(inner, c.innerResult);
        EXPECT_TRUE(bothShown);
        EXPECT_TRUE(outerWaitsAlone);
        EXPECT_FALSE(driver.findByText("第一个确认"));
    }
}

TEST_F(PanelTest, AlertShowsTheMessageWithOkay) {
    web->stringByEvaluatingJavaScriptFromString("alert('已保存')");
    // The alert appears once pending work runs, and advance(1) lets its dismissal finish after the
    // button is pressed.
    host.runPending();
    EXPECT_TRUE(driver.findByText("已保存"));
    EXPECT_TRUE(driver.answerAlert("Okay"));
    host.advance(1);
    EXPECT_FALSE(driver.findByText("已保存"));
}

TEST_F(PanelTest, AlertHelpers) {
    // The helper shows a titled alert with a single button, whose title the test presses below.
    TTAlert("提示", "网络不给力");
    host.runPending();
    EXPECT_TRUE(driver.findByText("网络不给力"));
    EXPECT_TRUE(driver.answerAlert("确定"));
    host.advance(1);
    EXPECT_FALSE(driver.findByText("网络不给力"));

    // The returned alert keeps itself alive, so dropping the handle does not dismiss it. It is
    // still shown after one unit of host time and gone after two.
    auto alert = UIAlertViewExpand::showWithStatus("已收藏");
    alert.reset();  // kept alive until it goes
    host.advance(1);
    EXPECT_TRUE(driver.findByText("已收藏"));
    host.advance(1);
    EXPECT_FALSE(driver.findByText("已收藏"));
}

TEST(WebStyleTest, ShadowsIndicatorsAndTransparency) {
    auto web = std::make_shared<UIWebView>(CGRectMake(0, 0, 300, 300));
    auto scroll = web->scrollView();
    auto shadow = std::make_shared<UIImageView>();
    scroll->addSubview(shadow);
    // Hides image views in the scroll view, turns off the horizontal indicator and makes the web
    // view non-opaque.
    makeTransparentAndRemoveShadow(*web);
    EXPECT_TRUE(shadow->isHidden());
    EXPECT_FALSE(scroll->showsHorizontalScrollIndicator());
    EXPECT_FALSE(web->isOpaque());
    // The image view's hiding can be switched back off on its own.
    setShadowViewHidden(*web, false);
    EXPECT_FALSE(shadow->isHidden());
    setShowsVerticalScrollIndicator(*web, false);
    EXPECT_FALSE(scroll->showsVerticalScrollIndicator());
}

class StyledCell : public UITableViewCell {
public:
    StyledCell(UITableViewCellStyle style, std::string identifier) : UITableViewCell(style, std::move(identifier)) {
        madeWith = style;
    }
    // The initializer is overwritten by the constructor, so madeWith shows the style the factory
    // actually passed.
    UITableViewCellStyle madeWith = UITableViewCellStyle::Subtitle;
};

TEST(TableCategoriesTest, CellsAreMadeOrReused) {
    // The factory constructs the cell with the Default style and the given reuse identifier.
    auto cell = initWithReuseIdentifier<StyledCell>("goods");
    EXPECT_EQ(cell->madeWith, UITableViewCellStyle::Default);
    EXPECT_EQ(cell->reuseIdentifier(), "goods");
    // Each class's nib carries its own name, in the main bundle.
    EXPECT_EQ(nib<StyledCell>()->name(), cell->className());
    // Without a type argument the nib is named for UITableViewCell.
    EXPECT_EQ(nib()->name(), "UITableViewCell");
    EXPECT_EQ(nib()->bundle(), NSBundle::mainBundle());

    UITableView table(CGRectMake(0, 0, 320, 400));
    int built = 0;
    // No cell is queued for "row", so a new cell is made and the block configures it once.
    auto made = dequeueReusableCellWithId(table, "row", [&](UITableViewCell& c) {
        ++built;
        c.textLabel()->setText("新");
    });
    EXPECT_EQ(built, 1);
    EXPECT_EQ(made->reuseIdentifier(), "row");
    // With a factory registered for "kept", dequeuing returns a cell, and the block is not called.
    table.registerCell("kept", [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, id); });
    dequeueReusableCellWithId(table, "kept", [&](UITableViewCell&) { ++built; });
    EXPECT_EQ(built, 1);  // a dequeued cell is not passed to the block
}

TEST(ControllerCategoriesTest, PaddingAndEmbedding) {
    UITextField field(CGRectMake(0, 0, 200, 30));
    // A field with no left view reports zero padding.
    EXPECT_EQ(leftPadding(field), 0);
    setLeftPadding(field, 10);
    EXPECT_EQ(leftPadding(field), 10);
    // The padding view spans the field's full height of 30 and is shown in every mode.
    EXPECT_EQ(field.leftView()->frame().size.height, 30);
    EXPECT_EQ(field.leftViewMode(), UITextFieldViewMode::Always);

    auto parent = std::make_shared<UIViewController>();
    parent->view()->setFrame(CGRectMake(0, 0, 300, 500));
    auto child = std::make_shared<UIViewController>();
    // The child becomes a child controller, and its view is added to the parent's view and fills
    // its bounds.
    embedFullscreenController(*parent, child);
    EXPECT_EQ(child->parentViewController(), parent);
    EXPECT_EQ(child->view()->superview(), parent->view());
    EXPECT_EQ(child->view()->frame(), parent->view()->bounds());
}

}  // namespace
