// The chooser sheet opened and closed in every order while its slides run, and the page
// left with it on the way: whatever the order, the screen ends either with the sheet in
// place and taking taps, or without it and with the page flat, undimmed and taking taps.

#include <vector>

#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "GoodsPageFixture.h"
#include "net/HTTPEngine.h"
#include "uikit/CALayer.h"
#include "uikit/UIButton.h"
#include "uikit/UIWindow.h"

namespace {

enum class Step {
    OpenRow,      // tap the option row and let the options arrive
    TapRowOnly,   // tap the option row; the options are still on their way
    TapBeside,    // tap beside the panel
    CloseByHost,  // the page closes the sheet itself, as its purchase buttons do
    Back,         // tap the page's back button
};

struct Move {
    Step step;
    double then;  // seconds on the clock before the next move
};

struct Sequence {
    const char* testName;
    std::vector<Move> moves;
    enum Ends { Shown, Closed, Left } ends;
};

class ChooserPresentationTest : public GoodsPageTest, public ::testing::WithParamInterface<Sequence> {
protected:
    static bool networkIdle() { return HTTPEngine::shared().activeCount() == 0; }
    std::shared_ptr<UIView> optionRow() { return driver.findByText(board->optionRowText()); }

    void play(Step step) {
        auto sheet = board->popView();
        switch (step) {
            case Step::OpenRow: {
                const int asked = requestsTo("/Product/ProductItem");
                auto tapped = driver.tap(optionRow());
                ASSERT_TRUE(tapped) << tapped.message;
                ASSERT_TRUE(waitFor([&] { return requestsTo("/Product/ProductItem") > asked && networkIdle(); }));
                break;
            }
            case Step::TapRowOnly: {
                auto tapped = driver.tap(optionRow());
                ASSERT_TRUE(tapped) << tapped.message;
                break;
            }
            case Step::TapBeside: {
                auto tapped = driver.tap(sheet->subviews().front());
                ASSERT_TRUE(tapped) << tapped.message;
                break;
            }
            case Step::CloseByHost: board->close(); break;
            case Step::Back: {
                auto tapped = driver.tap(board->backItem()->customView());
                ASSERT_TRUE(tapped) << tapped.message;
                break;
            }
        }
    }

    // The view the window's hit-testing gives a tap at the middle of the view.
    std::shared_ptr<UIView> hitAtMiddleOf(UIView& view) {
        auto frame = view.convertRectToView(view.bounds(), nullptr);
        return host.window()->hitTest(CGPointMake(frame.midX(), frame.midY()), nullptr);
    }

    void expectShown() {
        auto sheet = board->popView();
        auto page = board->view();
        ASSERT_TRUE(sheet->window()) << "no sheet on screen";
        EXPECT_EQ(sheet->frame().maxY(), page->bounds().size.height);
        EXPECT_EQ(page->layer()->transform(), VLGoodsPageBoard::secondTransform(page->bounds().size.height));
        EXPECT_EQ(board->maskView()->alpha(), 0.5);
        auto second = sheet->optionButtons().at(1);
        ASSERT_TRUE(driver.tap(second));
        host.advance(0.05);
        EXPECT_TRUE(second->isSelected());
        EXPECT_EQ(board->button_index(), 1);
    }

    void expectPageFlat() {
        EXPECT_FALSE(board->popView()->superview()) << "the sheet is still in a window";
        EXPECT_EQ(board->view()->layer()->transform(), CATransform3DIdentity);
        EXPECT_EQ(board->maskView()->alpha(), 0);
    }

    void expectClosed() {
        expectPageFlat();
        // The page takes taps again: its option row opens the sheet once more.
        play(Step::OpenRow);
        host.advance(1);
        expectShown();
    }

    void expectLeft() {
        expectPageFlat();
        ASSERT_EQ(nav->topViewController(), root);
        auto hit = hitAtMiddleOf(*root->view());
        EXPECT_TRUE(hit && (hit == root->view() || hit->isDescendantOfView(root->view().get())))
            << driver.viewTree();
    }

    void playThrough(const Sequence& sequence) {
        for (const auto& move : sequence.moves) {
            play(move.step);
            if (HasFatalFailure()) return;
            host.advance(move.then);
        }
        // Options still on their way arrive, and every slide ends.
        ASSERT_TRUE(waitFor([&] { return networkIdle(); }));
        host.advance(2);
        screenshot((std::string("chooser-") + sequence.testName).c_str());
        switch (sequence.ends) {
            case Sequence::Shown: expectShown(); break;
            case Sequence::Closed: expectClosed(); break;
            case Sequence::Left: expectLeft(); break;
        }
    }

    std::shared_ptr<VLShopDetailsBoard> board;
};

void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.testName; }

constexpr double slide = VLGoodsPageBoard::kSlideSeconds;

const Sequence kSequences[] = {
    {"OpenBesideOpenWhileThePageTiltsBack",
     {{Step::OpenRow, 1}, {Step::TapBeside, slide * 0.7}, {Step::OpenRow, 1}},
     Sequence::Shown},
    {"OpenBesideOpenWhileThePageLiesBackFlat",
     {{Step::OpenRow, 1}, {Step::TapBeside, slide * 1.5}, {Step::OpenRow, 1}},
     Sequence::Shown},
    {"OpenBesideOpenAtOnce",
     {{Step::OpenRow, 1}, {Step::TapBeside, 0}, {Step::OpenRow, 1}},
     Sequence::Shown},
    {"OpenTwiceWhileThePageTilts", {{Step::OpenRow, slide / 3}, {Step::OpenRow, 1}}, Sequence::Shown},
    {"ClosedWhileItTiltsIn", {{Step::OpenRow, slide / 3}, {Step::CloseByHost, 1}}, Sequence::Closed},
    {"ClosedWhileItSlidesIn", {{Step::OpenRow, slide * 1.5}, {Step::CloseByHost, 1}}, Sequence::Closed},
    {"ClosedTwice",
     {{Step::OpenRow, 1}, {Step::TapBeside, slide / 3}, {Step::CloseByHost, 1}},
     Sequence::Closed},
    {"ClosedBeforeItWasEverOpened", {{Step::CloseByHost, 1}}, Sequence::Closed},
    {"OpenBesideOpenClosedAgain",
     {{Step::OpenRow, 1}, {Step::TapBeside, slide / 2}, {Step::OpenRow, slide / 2}, {Step::CloseByHost, 1}},
     Sequence::Closed},
    {"LeftWhileItTiltsIn", {{Step::OpenRow, slide / 3}, {Step::Back, 1}}, Sequence::Left},
    {"ClosedThenLeft", {{Step::OpenRow, 1}, {Step::TapBeside, slide / 3}, {Step::Back, 1}}, Sequence::Left},
    {"LeftBeforeTheOptionsArrived", {{Step::TapRowOnly, 0}, {Step::Back, 0}}, Sequence::Left},
};

TEST_P(ChooserPresentationTest, EndsInASoundScreen) {
    board = openGoods("1023");
    playThrough(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryOrder, ChooserPresentationTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<Sequence>& info) { return info.param.testName; });

}  // namespace
