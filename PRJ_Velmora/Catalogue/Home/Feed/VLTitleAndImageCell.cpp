/*
 * Builds the hot-sell row: one wide picture button on top and two half-width ones under it, laid
 * out once from the screen width and then filled from each model by setCellData. Each button shows
 * its own content model and, when tapped, hands that model to the block given with the data.
 */
#include "Catalogue/Home/Feed/VLTitleAndImageCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Home/Feed/VLHotSellModel.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/UIButton.h"

namespace {

void show(UIButton& button, const std::shared_ptr<NSObject>& model, const VLFeedTapBlock& block) {
    showFeedPicture(button, model);
    addTouchUpInsideEventHandler(button, [model, block](UIButton&) {
        if (block) block(model);
    });
}

}  // namespace

VLTitleAndImageCell::VLTitleAndImageCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    CGFloat w = VLScreen::share().width();
    // With w = 375, B = 165. That gives two 165-point pictures with 15-point margins and a
    // 15-point gap (15 + 165 + 15 + 165 + 15 = 375).
    CGFloat B = (w - 45) * 0.5;
    topImageView_ = feedPictureButton(CGRectMake(15, 10, w - 30, (w - 30) / 2.26));
    contentView()->addSubview(topImageView_);
    for (int i = 0; i < 2; ++i) {
        small_[i] = feedPictureButton(CGRectMake((B + 15) * i + 15, (w - 30) / 2.26 + 20, B, B / 1.65));
        small_[i]->setTag(i == 0 ? kLeftTag : kRightTag);
        contentView()->addSubview(small_[i]);
    }
    // The band sits under the small pictures. For w = 375 it starts at 162.65 + 100 + 20 = 282.65
    // and ends at 297.65, which is the hot-sell row height in VLHomeView.
    contentView()->addSubview(feedBand(CGRectMake(0, topImageView_->frame().maxY() + B / 1.65 + 20, w, 15)));
}

void VLTitleAndImageCell::setCellData(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block) {
    auto hot = std::dynamic_pointer_cast<VLHotSellModel>(model);
    if (!hot) return;
    show(*topImageView_, hot->ablum, block);
    show(*small_[0], hot->goodLeft, block);
    show(*small_[1], hot->goodRight, block);
}
