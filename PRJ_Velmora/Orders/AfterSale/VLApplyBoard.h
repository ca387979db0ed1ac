#pragma once
// "申请售后" for one line of a paid order: the line on top, the form below, "提  交" at
// the bottom. Submitting uploads the chosen pictures one at a time, then sends the
// application with their addresses and closes. An upload that fails stops there; the
// next submission goes on from the picture that failed, with the records collected.

#include <memory>
#include <optional>
#include <string>

#include "Orders/AfterSale/VLOrderLineFormBoard.h"

class VLApplyBoard : public VLOrderLineFormBoard {
public:
    std::string className() const override { return "VLApplyBoard"; }

    void viewDidLoad() override;

    void submit() override;
    void upLoadImage();
    void postOrderAfterSale();

    const std::optional<std::string>& actionTypeStr() const { return actionTypeStr_; }
    const std::optional<std::string>& numStr() const { return numStr_; }
    const std::optional<std::string>& priceStr() const { return priceStr_; }
    const std::optional<std::string>& contentStr() const { return contentStr_; }
    int uploadIndex() const { return uploads_->sent(); }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    std::optional<std::string> actionTypeStr_, numStr_, priceStr_, contentStr_;
};
