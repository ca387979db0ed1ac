#pragma once
// "评价晒单" for one line of a paid order: the line on top, the review form below and
// "提交评论" at the bottom. Every submission checks the text, uploads the chosen pictures
// one at a time from the first, sends the review with their addresses, shows "评论成功"
// and closes a second later.

#include <memory>
#include <optional>
#include <string>

#include "Orders/AfterSale/VLOrderLineFormBoard.h"

class VLEvaluateBoard : public VLOrderLineFormBoard {
public:
    static constexpr double kCloseDelay = 1;

    std::string className() const override { return "VLEvaluateBoard"; }

    void viewDidLoad() override;

    void submit() override;
    void upLoadImage();
    void postReviewSubmit();
    void yanchi();

    const std::optional<std::string>& contentStr() const { return contentStr_; }

    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 2; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    std::optional<std::string> contentStr_;
};
