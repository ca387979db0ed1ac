/*
 * Builds a fixed banner whose white card is as wide as the screen and 75/72 of that tall, whatever
 * frame the view is given, with the red envelope centred above a centred tips label that callers
 * fill through tipsLab.
 */
#include "Promotions/GroupBuyDetail/VLJionGroupView.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

VLJionGroupView::VLJionGroupView(CGRect frame) : UIView(frame) {
    CGFloat W = VLScreen::share().width(), h = W * 75 / 72;
    auto card = std::make_shared<UIImageView>(CGRectMake(0, 0, W, h));
    card->setImage(UIImage::imageNamed("joinin_white"));
    addSubview(card);
    // The envelope is centred in the card less 30 kept for the label, which sits 10 under it.
    auto envelope = std::make_shared<UIImageView>(CGRectMake((W - 81) / 2, (h - 90.5 - 30) / 2, 81, 90.5));
    envelope->setImage(UIImage::imageNamed("joinin_red"));
    card->addSubview(envelope);
    tipsLab_ = std::make_shared<UILabel>(CGRectMake(0, envelope->frame().maxY() + 10, W, 30));
    tipsLab_->setTextAlignment(NSTextAlignmentCenter);
    tipsLab_->setTextColor(vlAccentColor());
    tipsLab_->setFont(UIFont::systemFontOfSize(14));
    card->addSubview(tipsLab_);
}
