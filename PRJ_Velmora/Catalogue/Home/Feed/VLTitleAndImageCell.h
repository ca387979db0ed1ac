#pragma once
// A hot-sell block of the home feed: the big picture over two smaller ones (tags 2341
// left, 2342 right); a tap on any hands that picture's content model to the block.

#include <memory>

#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "uikit/scroll/UITableViewCell.h"

class UIButton;

class VLTitleAndImageCell : public UITableViewCell {
public:
    static constexpr long kLeftTag = 2341, kRightTag = 2342;

    explicit VLTitleAndImageCell(std::string reuseIdentifier);
    std::string className() const override { return "VLTitleAndImageCell"; }

    // A VLHotSellModel; anything else leaves the row as it is.
    void setCellData(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block);

    const std::shared_ptr<UIButton>& topImageView() const { return topImageView_; }
    const std::shared_ptr<UIButton>& smallPicture(int side) const { return small_[side]; }

private:
    std::shared_ptr<UIButton> topImageView_;
    std::shared_ptr<UIButton> small_[2];
};
