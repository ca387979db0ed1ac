#pragma once
// "申请售后" for one line of a paid order: the line on top, the form below, "提  交" at
// the bottom. Submitting uploads the chosen pictures one at a time, then sends the
// application with their addresses and closes. An upload that fails stops there; the
// next submission goes on from the picture that failed, with the records collected.

#include <memory>
#include <optional>
#include <string>

#include "AppCore/Base/VLTableViewBoard.h"
#include "Orders/AfterSale/VLPickedPictures.h"
#include "foundation/Value.h"

class UIButton;
class VLOrderObj;
class VLProduct;

class VLApplyBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLApplyBoard"; }

    void setProduct(std::shared_ptr<VLProduct> product) { product_ = std::move(product); }
    void setOrder(std::shared_ptr<VLOrderObj> order) { order_ = std::move(order); }
    const std::shared_ptr<VLProduct>& product() const { return product_; }
    const std::shared_ptr<VLOrderObj>& order() const { return order_; }

    void viewDidLoad() override;

    void submit();
    void upLoadImage();
    void postOrderAfterSale();

    const std::optional<std::string>& actionTypeStr() const { return actionTypeStr_; }
    const std::optional<std::string>& numStr() const { return numStr_; }
    const std::optional<std::string>& priceStr() const { return priceStr_; }
    const std::optional<std::string>& contentStr() const { return contentStr_; }
    const Value& filyImageArray() const { return filyImageArray_; }
    int uploadIndex() const { return i_; }
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    std::shared_ptr<VLProduct> product_;
    std::shared_ptr<VLOrderObj> order_;
    std::optional<std::string> actionTypeStr_, numStr_, priceStr_, contentStr_;
    std::shared_ptr<VLPictureList> imageArray_;
    Value filyImageArray_ = Value::mutableArray();
    int i_ = 0;
    std::shared_ptr<UIButton> submitButton_;
};
