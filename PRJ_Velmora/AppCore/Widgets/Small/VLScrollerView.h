#pragma once
// A plain view on the system red.

#include "uikit/UIView.h"

class VLScrollerView : public UIView {
public:
    explicit VLScrollerView(CGRect frame = CGRectZero);
    std::string className() const override { return "VLScrollerView"; }
};
