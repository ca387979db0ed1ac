#pragma once
// One group buy in the list: picture, name, group and market price, how many form the
// group, and a two-line button showing the state (waiting, collecting assists, formed).

#include <functional>
#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIImageView;
class UILabel;
class VLGroupListModel;

class VLGroupGoodsCell : public UITableViewCell {
public:
    VLGroupGoodsCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLGroupGoodsCell"; }

    // Fills the row from a record; nothing happens for none.
    void setCellDataWithModel(const std::shared_ptr<VLGroupListModel>& model);

    // Called by a touch in either state button.
    std::function<void()> groupBuyBlock;

    const std::shared_ptr<UILabel>& goodsTitle() const { return goodsTitle_; }
    const std::shared_ptr<UILabel>& goodsPrice() const { return goodsPrice_; }
    const std::shared_ptr<UILabel>& groupLab() const { return groupLab_; }
    const std::shared_ptr<UILabel>& groupNumber() const { return groupNumber_; }
    const std::shared_ptr<UIButton>& groupStatusBtn() const { return groupStatusBtn_; }

private:
    std::shared_ptr<UIImageView> goodsPic_;
    std::shared_ptr<UILabel> goodsTitle_, goodsPrice_, groupLab_, groupNumber_;
    std::shared_ptr<UIButton> groupBtn_, groupStatusBtn_;
};
