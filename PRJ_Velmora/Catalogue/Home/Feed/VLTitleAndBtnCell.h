#pragma once
// A class block of the home feed: the banner over a sideways row of up to five goods,
// ending in a see-more tile from five goods on. Taps hand the goods, or for the banner
// and the see-more tile the banner's model, to the block.

#include <memory>

#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIScrollView;

class VLTitleAndBtnCell : public UITableViewCell {
public:
    explicit VLTitleAndBtnCell(std::string reuseIdentifier);
    std::string className() const override { return "VLTitleAndBtnCell"; }

    // A VLClassificationModel; anything else leaves the row as it is.
    void setCellData(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block);

    const std::shared_ptr<UIButton>& topImageView() const { return topImageView_; }
    const std::shared_ptr<UIScrollView>& btnScroller() const { return btnScroller_; }

private:
    std::shared_ptr<UIButton> topImageView_;
    std::shared_ptr<UIScrollView> btnScroller_;
};
