/*
 * Builds the scanner overlay. It places a 230-point square centred across the screen and 50 points
 * above the middle. Around the square go a translucent white veil, a framed box, a sweeping line
 * and a picture along the bottom. myRect_ is fixed once here; both add methods read it, and the
 * board reads it for its rect of interest.
 */
#include "Catalogue/Scan/VLScanCodeView.h"

#include "AppCore/Base/VLScreen.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

namespace {
constexpr double kSide = 230;
}  // namespace

VLScanCodeView::VLScanCodeView() {
    double w = VLScreen::share().width(), h = VLScreen::share().height();
    // On a 375 by 667 screen this gives (72.5, 168.5, 230, 230).
    myRect_ = CGRectMake(w / 2 - kSide / 2, h / 2 - kSide / 2 - 50, kSide, kSide);
    addScanBackGround();
    addScanRange();
}

void VLScanCodeView::addScanBackGround() {
    double w = VLScreen::share().width(), h = VLScreen::share().height();
    double left = myRect_.origin.x, top = myRect_.origin.y, right = left + kSide, bottom = top + kSide;
    // The strips are top, left, right and bottom. The right strip uses left as its width because
    // the square is centred, which makes w - right equal left.
    for (CGRect veil : {CGRectMake(0, 0, w, top), CGRectMake(0, top, left, kSide), CGRectMake(right, top, left, kSide),
                        CGRectMake(0, bottom, w, h - bottom)}) {
        auto view = std::make_shared<UIView>(veil);
        view->setBackgroundColor(UIColor::whiteColor());
        view->setAlpha(0.6);
        addSubview(view);
    }
}

void VLScanCodeView::addScanRange() {
    double w = VLScreen::share().width(), h = VLScreen::share().height();
    double left = myRect_.origin.x, top = myRect_.origin.y;
    auto box = std::make_shared<UIImageView>(myRect_);
    box->setImage(UIImage::imageNamed("scan_box"));
    addSubview(box);

    line_ = std::make_shared<UIImageView>(CGRectMake(left, top, kSide, 2));
    line_->setImage(UIImage::imageNamed("scan_line"));
    addSubview(line_);
    std::weak_ptr<UIImageView> line = line_;
    UIView::animateWithDuration(
        2.5, 0, UIViewAnimationOptionRepeat,
        [line, left, top] {
            if (auto view = line.lock()) view->setFrame(CGRectMake(left, top + kSide - 5, kSide, 2));
        },
        // Only a stopped sweep ends: the line waits at the top of the square.
        [line, left, top](bool) {
            if (auto view = line.lock()) view->setFrame(CGRectMake(left, top + 5, kSide, 2));
        });

    // Keeps the picture's 720:498 shape at full width, so a 375-point width gives about 259.4
    // points of height.
    double bottomHeight = w * 498 / 720;
    auto bottom = std::make_shared<UIImageView>(CGRectMake(0, h - bottomHeight, w, bottomHeight));
    bottom->setImage(UIImage::imageNamed("scan_bottom"));
    addSubview(bottom);
}
