#pragma once
// A goods row of the favourites and history lists, 100 points high: the picture, the
// name in up to two lines, the price and the struck-through original price.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UICustomLineLabel;
class UIImageView;
class UILabel;
class VLShopping;

class VLCollectionCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "index_collection";
    static constexpr CGFloat kRowHeight = 100;

    explicit VLCollectionCell(std::string reuseIdentifier = kReuseIdentifier);
    std::string className() const override { return "VLCollectionCell"; }

    void setDataShopping(const VLShopping& goods);

    const std::shared_ptr<UIImageView>& listImage() const { return listImage_; }
    const std::shared_ptr<UILabel>& title() const { return title_; }
    const std::shared_ptr<UILabel>& price() const { return price_; }
    const std::shared_ptr<UICustomLineLabel>& oraganPrice() const { return oraganPrice_; }

private:
    std::shared_ptr<UIImageView> listImage_;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<UILabel> price_;
    std::shared_ptr<UICustomLineLabel> oraganPrice_;
};
