/*
 * Checks the progress overlay a board shows through the QXViewBoard HUD helpers: the bundled
 * success and error images, the loading label's moving highlight, and the overlay going away. The
 * fixture pushes a VLTableViewBoard onto a Shell. It then finds the overlay's parts through the
 * UIDriver, the image by its accessibility identifier and the loading text by type.
 */
#include <gtest/gtest.h>

#include "AppBaseSupport.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLTableViewBoard.h"
#include "kits/hud/SweepingHighlightLabel.h"
#include "uikit/UIImageView.h"

namespace {


class OverlayLookTest : public ::testing::Test {
protected:
    // Null when no image view with that identifier is on screen, as while loading.
    std::shared_ptr<UIImage> overlayImage() {
        auto view = std::dynamic_pointer_cast<UIImageView>(shell.driver.findByAccessibilityIdentifier("ProgressHUD.image"));
        return view ? view->image() : nullptr;
    }
    std::shared_ptr<SweepingHighlightLabel> loadingText() {
        auto labels = shell.driver.findAllOfType<SweepingHighlightLabel>();
        return labels.empty() ? nullptr : labels.front();
    }
    appbase::Shell<VLTableViewBoard> shell;
    // Members are built in declaration order, so this runs after shell exists; moving it above
    // shell would push onto an unbuilt shell.
    std::shared_ptr<VLTableViewBoard> board = shell.push();
};

TEST_F(OverlayLookTest, SuccessAndErrorShowTheBundledImagesInTheirColours) {
    // onStroke is a point in the image's own coordinates that lies on the drawn mark, where the
    // colour is checked.
    struct Case { void (*show)(QXViewBoard&, const std::string&); RGBA colour; CGPoint onStroke; };
    for (Case c : {Case{showSuccess, {0, 255, 0, 255}, {23, 40}}, Case{showError, {244, 89, 107, 255}, {28, 28}}}) {
        c.show(*board, "已保存");
        auto image = overlayImage();
        ASSERT_TRUE(image);
        EXPECT_FALSE(image->isPlaceholder());
        EXPECT_EQ(image->scale(), 2);
        EXPECT_EQ(pixel(*image, int(c.onStroke.x), int(c.onStroke.y)), c.colour);
        EXPECT_EQ(pixel(*image, 2, 2).a, 0);  // around the mark stays clear
        EXPECT_TRUE(shell.driver.findByText("已保存"));
        // Only the success colour has a zero red channel, which picks the file name.
        shell.keepScreenshot(c.colour.r == 0 ? "overlay_success.png" : "overlay_error.png");
    }
}

TEST_F(OverlayLookTest, TheLoadingTextCarriesAHighlightThatMovesWithTheClock) {
    showLoadingWithStatus(*board, "正在加载...");
    auto text = loadingText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "正在加载...");
    EXPECT_FALSE(overlayImage());
    ASSERT_TRUE(text->isSweeping());

    // Samples every second pixel of the 2x screenshot across the label's rect in window
    // coordinates (a null target view means the window), giving one sample per point.
    auto textArea = [&] {
        auto shot = shell.host.screenshot();
        CGRect r = text->convertRectToView(text->bounds(), nullptr);
        std::vector<RGBA> pixels;
        for (int y = int(r.origin.y * 2); y < int((r.origin.y + r.size.height) * 2); y += 2)
            for (int x = int(r.origin.x * 2); x < int((r.origin.x + r.size.width) * 2); x += 2)
                pixels.push_back(pixel(*shot, x, y));
        return pixels;
    };
    const CGFloat startX = text->highlightFrame().origin.x;
    auto before = textArea();
    // Half a sweep moves the highlight right of where it started.
    shell.host.advance(SweepingHighlightLabel::kSweepSeconds / 2);
    shell.keepScreenshot("overlay_loading.png");
    const CGFloat midX = text->highlightFrame().origin.x;
    EXPECT_GT(midX, startX);
    EXPECT_NE(textArea(), before);  // the bright band is somewhere else on screen

    // Past the end of a crossing it starts over from the left.
    shell.host.advance(SweepingHighlightLabel::kSweepSeconds * 0.6);
    // After 1.1 sweeps in total the band has finished one crossing and restarted, so it sits left
    // of the half-way position.
    EXPECT_LT(text->highlightFrame().origin.x, midX);

    hideHud(*board);
    EXPECT_FALSE(text->isSweeping());  // no timer left running once the overlay is gone
}

TEST_F(OverlayLookTest, AFrameworkBoardLeavingTheScreenHidesTheOverlayToo) {
    // The loading overlay is shown for the board underneath, yet popping the plain board on top is
    // enough to hide it.
    auto plain = shell.template push<QXViewBoard>(std::make_shared<QXViewBoard>());
    showLoadingWithStatus(*board, "正在加载...");
    plain->popBoard();
    shell.host.advance(1);
    EXPECT_FALSE(ProgressHUD::isVisible());
}

}  // namespace
