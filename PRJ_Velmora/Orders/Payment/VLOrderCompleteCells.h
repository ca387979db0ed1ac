/*
 * Declares the three payment result rows. VLOrderCompleteBoard uses their kRowHeight constants for
 * the banner and address sections. The failure banner has no constant of its own, so that board
 * gives it the success banner's 118 points. The label getters hand out the cells' labels by
 * reference.
 */
#pragma once
// The rows of the payment result board: the success banner with the order number, the
// failure banner with the service telephone, and the delivery address block.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UILabel;

class VLOrderCompleteCell : public UITableViewCell {
public:
    static constexpr CGFloat kRowHeight = 118;
    explicit VLOrderCompleteCell(std::string reuseIdentifier);
    std::string className() const override { return "VLOrderCompleteCell"; }
    void setDataOrder(const std::string& orderNumber);
    const std::shared_ptr<UILabel>& orderLabel() const { return orderLabel_; }

private:
    std::shared_ptr<UILabel> orderLabel_;
};

// Has no setter: all its content, including the service telephone, is fixed when it is
// constructed.
class VLOrderPayFailCell : public UITableViewCell {
public:
    explicit VLOrderPayFailCell(std::string reuseIdentifier);
    std::string className() const override { return "VLOrderPayFailCell"; }
};

class VLAddressOrderCell : public UITableViewCell {
public:
    static constexpr CGFloat kRowHeight = 123;
    explicit VLAddressOrderCell(std::string reuseIdentifier);
    std::string className() const override { return "VLAddressOrderCell"; }
    void setDataAddress(const std::string& address, const std::string& phone, const std::string& name);
    const std::shared_ptr<UILabel>& receiverLabel() const { return receiver_; }
    const std::shared_ptr<UILabel>& addressLabel() const { return address_; }

private:
    std::shared_ptr<UILabel> receiver_, phone_, address_;
};
