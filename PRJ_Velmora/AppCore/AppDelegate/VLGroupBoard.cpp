/*
 * The live tab's board: a light grey background with a 134 by 182 picture centred on the screen.
 */
#include "AppCore/AppDelegate/VLGroupBoard.h"

#include "AppCore/Base/VLScreen.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

void VLGroupBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("直播");
    view()->setBackgroundColor(UIColor::colorWithRed(245 / 255.0, 246 / 255.0, 247 / 255.0, 1));
    constexpr float kWidth = 134, kHeight = 182;
    auto picture = std::make_shared<UIImageView>(UIImage::imageNamed("敬请期待-直播"));
    // Centred on the screen's size, not the view's. On a screen 375 points wide, x is (375 - 134)
    // / 2 = 120.5.
    picture->setFrame(CGRectMake((VLScreen::share().width() - kWidth) / 2, (VLScreen::share().height() - kHeight) / 2,
                                 kWidth, kHeight));
    view()->addSubview(picture);
}
