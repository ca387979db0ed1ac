#pragma once
// One parameter row of a goods page: the name at the left, the value beside it in as
// many lines as it takes.

#include <memory>

#include "uikit/scroll/UITableViewCell.h"

class UILabel;
class VLParameterModel;

class VLParameterCell : public UITableViewCell {
public:
    VLParameterCell(UITableViewCellStyle style, std::string reuseIdentifier);
    std::string className() const override { return "VLParameterCell"; }

    void setDataParameterList(const std::shared_ptr<VLParameterModel>& parameter);

    const std::shared_ptr<UILabel>& nameLabel() const { return name_; }
    const std::shared_ptr<UILabel>& valueLabel() const { return value_; }

private:
    std::shared_ptr<UILabel> name_, value_;
};
