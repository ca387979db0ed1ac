/*
 * Shows one remote description picture at full screen width. The constructor builds a grey
 * placeholder image view, 300 points high, inside a container; setDataImageView then starts the
 * image load and resizes both views to the model's webImageHeight.
 */
#include "Catalogue/GoodsDetail/VLGoodDetailsCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/UIImageView.h"

VLGoodDetailsCell::VLGoodDetailsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    container_ = std::make_shared<UIView>(CGRectMake(0, 0, W, 300));
    imageView_ = std::make_shared<UIImageView>(container_->bounds());
    imageView_->setBackgroundColor(vlLineGreyColor());
    container_->addSubview(imageView_);
    contentView()->addSubview(container_);
}

void VLGoodDetailsCell::setDataImageView(const std::shared_ptr<VLWebImageModel>& picture) {
    // A null model leaves the cell as it is, including whatever picture an earlier use of the
    // reused cell left.
    if (!picture) return;
    setRemoteImage(*imageView_, picture->content);
    container_->setFrame(CGRectMake(0, 0, VLScreen::share().width(), picture->webImageHeight));
    // The image view takes the container's new bounds, so the picture fills exactly the height the
    // table asks for this row.
    imageView_->setFrame(container_->bounds());
}
