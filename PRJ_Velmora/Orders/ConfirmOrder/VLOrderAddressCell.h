#pragma once
// The delivery address row of the checkout boards: receiver, phone and the address over
// the striped edge.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UILabel;
class VLAddressModel;

class VLOrderAddressCell : public UITableViewCell {
public:
    static constexpr CGFloat kRowHeight = 93;
    explicit VLOrderAddressCell(std::string reuseIdentifier);
    std::string className() const override { return "VLOrderAddressCell"; }
    void setDataAddress(const std::shared_ptr<VLAddressModel>& address);

    const std::shared_ptr<UILabel>& receiverLabel() const { return receiver_; }
    const std::shared_ptr<UILabel>& phoneLabel() const { return phone_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return address_; }

private:
    std::shared_ptr<UILabel> receiver_, phone_, address_;
};

// A coupon header row ("选择抵用券" with the arrow) that no screen shows.
class VLOrderDiscountCell : public UITableViewCell {
public:
    explicit VLOrderDiscountCell(std::string reuseIdentifier);
    std::string className() const override { return "VLOrderDiscountCell"; }
};
