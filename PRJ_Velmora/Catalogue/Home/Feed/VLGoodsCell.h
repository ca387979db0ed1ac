#pragma once
// A goods group of a category page: up to five goods tiles, three to a row, and from six
// goods on a see-more tile that hands the group's banner to the block. The grid is built
// anew at every setting.

#include <memory>

#include "Catalogue/Home/Feed/VLFeedPicture.h"
#include "uikit/scroll/UITableViewCell.h"

class VLGoodsCell : public UITableViewCell {
public:
    explicit VLGoodsCell(std::string reuseIdentifier)
        : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {}
    std::string className() const override { return "VLGoodsCell"; }

    // A VLClassificationModel; anything else leaves the row as it is.
    void setDataGoodsList(const std::shared_ptr<NSObject>& model, VLFeedTapBlock block);

    // Off screen the grid only holds its pictures: it goes, and the next setting builds it anew.
    void clearGoodsList();

    const std::shared_ptr<UIView>& goodsView() const { return goodsView_; }

private:
    std::shared_ptr<UIView> goodsView_;
};
