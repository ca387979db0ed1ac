#pragma once
// One address card of the address list: receiver, phone, the whole address in up to two
// lines, and a bottom row with the default toggle, the edit button and the delete button.

#include <functional>
#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class UIButton;
class UILabel;
class VLAddressModel;

class VLAddressCell : public UITableViewCell {
public:
    using SetDefaultBlock = std::function<void(const std::shared_ptr<VLAddressModel>& address, int row)>;
    // The action is "edit" or "delete".
    using UpdateBlock = std::function<void(const std::shared_ptr<VLAddressModel>& address, const std::string& action)>;

    static constexpr const char* kReuseIdentifier = "VLAddressCell";
    static constexpr long kEditTag = 878;  // the delete button is 879

    VLAddressCell(UITableViewCellStyle style, const std::string& reuseIdentifier);
    std::string className() const override { return "VLAddressCell"; }

    // The card's height for an address: its address text, measured at the card's width, with
    // the name row above and the button row below.
    static CGFloat heightWithObj(const std::shared_ptr<VLAddressModel>& address);

    int row() const { return row_; }
    void setRow(int row) { row_ = row; }
    const std::shared_ptr<VLAddressModel>& address() const { return address_; }
    // Fills the labels and the toggle and lays the card out for the address.
    void setAddress(std::shared_ptr<VLAddressModel> address);
    void setSetDefaultBlock(SetDefaultBlock block) { setDefaultBlock_ = std::move(block); }
    void setUpdateBlock(UpdateBlock block) { updateBlock_ = std::move(block); }

private:
    void buildViews();
    void showDefault(bool selected);

    int row_ = 0;
    std::shared_ptr<VLAddressModel> address_;
    SetDefaultBlock setDefaultBlock_;
    UpdateBlock updateBlock_;
    std::shared_ptr<UILabel> nameLabel_, phoneLabel_, addressLabel_;
    std::shared_ptr<UIButton> defaultButton_;
};
