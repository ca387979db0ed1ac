#pragma once
// A picture row of the home feed for a brand, a collection or a web link: the picture,
// and under it the "from" price, the title and the time left of a timed sale.

#include <memory>
#include <string>

#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;

class VLNoTitleCell : public UITableViewCell {
public:
    explicit VLNoTitleCell(std::string reuseIdentifier);
    std::string className() const override { return "VLNoTitleCell"; }

    // An album or a web link; a tap on the picture calls the block with the model. Every
    // label, its visibility and the tap are set afresh, so a reused row keeps nothing.
    void setCellData(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block);

    // "剩余%d天%d小时%d分" from now to the end time ("yyyy-MM-dd HH:mm:ss", local time); an
    // unreadable end time counts as now.
    static std::string timeLeftText(const std::string& endTime, double now);

    const std::shared_ptr<UIButton>& topImageView() const { return topImageView_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<UIButton> topImageView_;
    std::shared_ptr<UILabel> priceLabel_, titleLabel_, timeLabel_;
    std::shared_ptr<UIImageView> clock_;
};
