#pragma once
// "评价晒单" for one line of a paid order: the line on top, the review form below and
// "提交评论" at the bottom. Every submission checks the text, uploads the chosen pictures
// one at a time from the first, sends the review with their addresses, shows "评论成功"
// and closes a second later.

#include <memory>
#include <optional>
#include <string>

#include "AppCore/Base/VLTableViewBoard.h"
#include "Orders/AfterSale/VLPickedPictures.h"
#include "foundation/Value.h"

class UIButton;
class VLOrderObj;
class VLProduct;

class VLEvaluateBoard : public VLTableViewBoard {
public:
    static constexpr double kCloseDelay = 1;

    std::string className() const override { return "VLEvaluateBoard"; }

    void setProduct(std::shared_ptr<VLProduct> product) { product_ = std::move(product); }
    void setOrder(std::shared_ptr<VLOrderObj> order) { order_ = std::move(order); }
    const std::shared_ptr<VLProduct>& product() const { return product_; }
    const std::shared_ptr<VLOrderObj>& order() const { return order_; }

    void viewDidLoad() override;

    void submit();
    void upLoadImage();
    void postReviewSubmit();
    void yanchi();

    const std::optional<std::string>& contentStr() const { return contentStr_; }
    const Value& filyImageArray() const { return filyImageArray_; }
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }

    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 2; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    std::shared_ptr<VLProduct> product_;
    std::shared_ptr<VLOrderObj> order_;
    std::optional<std::string> contentStr_;
    std::shared_ptr<VLPictureList> imageArray_;
    Value filyImageArray_ = Value::mutableArray();
    int i_ = 0;
    std::shared_ptr<UIButton> submitButton_;
};
