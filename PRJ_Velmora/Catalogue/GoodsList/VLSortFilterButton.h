#pragma once
// The price sort control: "价格" with the direction arrow; red while a direction is set.

#include <memory>

#include "uikit/UIControl.h"

class UILabel;
class VLFilterArrow;

class VLSortFilterButton : public UIControl {
public:
    explicit VLSortFilterButton(CGRect frame);
    std::string className() const override { return "VLSortFilterButton"; }

    // 0 no price sort, 1 ascending, 2 descending.
    unsigned type() const { return type_; }
    void setType(unsigned type);

    const std::shared_ptr<UILabel>& title() const { return title_; }
    const std::shared_ptr<VLFilterArrow>& arrow() const { return arrow_; }

private:
    unsigned type_ = 0;
    std::shared_ptr<UILabel> title_;
    std::shared_ptr<VLFilterArrow> arrow_;
};
