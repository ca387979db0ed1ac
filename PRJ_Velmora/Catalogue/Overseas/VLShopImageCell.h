#pragma once
// A sample row of the overseas board: four framed pictures in two columns.

#include "uikit/scroll/UITableViewCell.h"

class VLShopImageCell : public UITableViewCell {
public:
    VLShopImageCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLShopImageCell"; }
};
