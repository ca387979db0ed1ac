/*
 * Builds a sample cover-flow row: an endless picker inset 10 points on each side and W / 2.66
 * high, showing the first five sample pictures.
 */
#include "Catalogue/Overseas/VLCoverFlowCell.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Overseas/VLSamplePictures.h"
#include "kits/picker/EndlessPicturePicker.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

VLCoverFlowCell::VLCoverFlowCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    double W = VLScreen::share().width();
    picker_ = std::make_shared<EndlessPicturePicker>(CGRectMake(10, 0, W - 20, W / 2.66));
    picker_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(picker_);
    // Items are 100 × 80, with side items drawn at half alpha.
    picker_->setItemSize(CGSizeMake(100, 80));
    picker_->setHeightOffset(30);
    picker_->setPositionRatio(2);
    picker_->setSideItemAlpha(0.5);
    std::vector<std::shared_ptr<UIImage>> pictures;
    // Sample pictures 0 to 4, in that order.
    for (int i = 0; i < 5; ++i) pictures.push_back(UIImage::imageNamed(vlSamplePictureName(int(i))));
    picker_->setImages(std::move(pictures));
}
