#pragma once
// A goods list board titled "商品列表" that no screen opens: its seven entries are sample
// texts, shown by two-tile rows that keep their sample content.

#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class VLAlbumBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLAlbumBoard"; }
    void viewDidLoad() override;

    const std::vector<std::string>& imageArray() const { return imageArray_; }

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    std::vector<std::string> imageArray_;
};
