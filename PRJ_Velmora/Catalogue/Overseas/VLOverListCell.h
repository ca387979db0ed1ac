#pragma once
// A sample row of the overseas board: a banner, then goods tiles in two columns with a
// "4折" corner badge, a name, a price and a cart button that do nothing. The cell draws a
// red corner triangle under its content.

#include <memory>
#include <string>
#include <vector>

#include "uikit/scroll/UITableViewCell.h"

class UIImageView;

class VLOverListCell : public UITableViewCell {
public:
    VLOverListCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLOverListCell"; }

    // Fills the tiles with the sample goods; the argument is not read.
    void setCellData(const std::shared_ptr<NSObject>& data);
    void drawRect(CGRect rect) override;

    const std::shared_ptr<UIView>& backView() const { return backView_; }
    const std::shared_ptr<UIImageView>& bannerView() const { return imageView_; }
    const std::vector<std::string>& shopListArray() const { return shopListArray_; }

private:
    std::shared_ptr<UIView> backView_;
    std::shared_ptr<UIImageView> imageView_;
    std::vector<std::string> shopListArray_;
};
