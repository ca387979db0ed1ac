#pragma once
// The pay-mode chooser of the checkout boards: WeChat Pay and Alipay, and cash on delivery
// for a new order that is not a group buy. WeChat Pay is chosen when the cell is made.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UIImageView;
class UIViewController;

class VLPayModeCell : public UITableViewCell {
public:
    using PayWayBlock = std::function<void(long index, const std::string& text)>;
    static constexpr CGFloat kRowHeight = 55;

    // orderType "2" from confirm order, "1" from an order awaiting payment (no cash on delivery).
    VLPayModeCell(std::string reuseIdentifier, std::string orderType, bool isFromGroupBuy, PayWayBlock block);
    std::string className() const override { return "VLPayModeCell"; }

    void pay(UIButton& button);
    void setPayBoard(const std::shared_ptr<UIViewController>& board) { payBoard_ = board; }
    long selectedIndex() const { return btnTag_; }
    std::size_t rowCount() const { return items_.size(); }

private:
    struct Item {
        std::string image, text;
    };
    std::string orderNum_;
    bool isFromGroupBuy_ = false;
    PayWayBlock payWayBlock_;
    std::weak_ptr<UIViewController> payBoard_;
    std::vector<Item> items_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<UIImageView>> marks_;
    long btnTag_ = std::numeric_limits<long>::max();
};
