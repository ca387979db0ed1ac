#pragma once
// A category page's grid of class icons, four to a row: picture and name; a tap hands the
// icon's model to the block. The grid is built anew at every setting.

#include <memory>
#include <vector>

#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "uikit/scroll/UITableViewCell.h"

class VLHomeClassCell : public UITableViewCell {
public:
    explicit VLHomeClassCell(std::string reuseIdentifier)
        : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    std::string className() const override { return "VLHomeClassCell"; }

    void setDataClass(const std::vector<std::shared_ptr<NSObject>>& icons, VLFeedTapBlock block);
    // The grid's height for that many icons (the page's row height).
    static CGFloat heightForCount(std::size_t count);

    const std::shared_ptr<UIView>& backView() const { return backView_; }

private:
    std::shared_ptr<UIView> backView_;
};
