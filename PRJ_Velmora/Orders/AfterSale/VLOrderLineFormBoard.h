#pragma once
// What the after-sale and review forms have in common: each is about one line of a paid
// order, shows that line on top, uploads the pictures picked in the form one at a time
// before it sends the form, and submits from a button at the bottom.

#include <functional>
#include <memory>
#include <string>

#include "AppCore/Base/VLTableViewBoard.h"
#include "Orders/AfterSale/VLPictureUploads.h"
#include "foundation/Value.h"

class UIButton;
class VLOrderObj;
class VLProduct;
struct VLApplyFailure;

class VLOrderLineFormBoard : public VLTableViewBoard {
public:
    void setProduct(std::shared_ptr<VLProduct> product) { product_ = std::move(product); }
    void setOrder(std::shared_ptr<VLOrderObj> order) { order_ = std::move(order); }
    const std::shared_ptr<VLProduct>& product() const { return product_; }
    const std::shared_ptr<VLOrderObj>& order() const { return order_; }

    virtual void submit() = 0;

    // The {ImgUrl} records of the pictures uploaded so far, in pick order.
    const Value& filyImageArray() const { return uploads_->records(); }
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }

protected:
    // The row of the order line the form is about.
    std::shared_ptr<UITableViewCell> lineCell(UITableView& table, const std::string& reuseIdentifier);
    // Uploads the pictures not sent yet, then runs `send`; a failed upload shows a network fault.
    void uploadPicturesThen(std::function<void()> send);
    // What a form the shop did not take shows: its words for a refusal, else a network fault.
    static std::string failureText(const VLApplyFailure& failure);
    std::string orderNo() const;

    std::shared_ptr<VLProduct> product_;
    std::shared_ptr<VLOrderObj> order_;
    std::shared_ptr<VLPictureUploads> uploads_ = std::make_shared<VLPictureUploads>();
    std::shared_ptr<UIButton> submitButton_;
};
