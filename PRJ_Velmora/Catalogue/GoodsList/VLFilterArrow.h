#pragma once
// The price sort's two-part arrow: the upper half lights for ascending, the lower half
// for descending.

#include <memory>

#include "uikit/UIView.h"

class UIImageView;

class VLFilterArrow : public UIView {
public:
    explicit VLFilterArrow(CGRect frame);
    std::string className() const override { return "VLFilterArrow"; }

    // 0 none, 1 ascending, 2 descending; any other value changes nothing.
    void setType(unsigned type);

    const std::shared_ptr<UIImageView>& top() const { return top_; }
    const std::shared_ptr<UIImageView>& bottom() const { return bottom_; }

private:
    std::shared_ptr<UIImageView> top_, bottom_;
};
