#pragma once
// The banner a group buy's page shows for a moment after an assist: the shop's answer
// under a red envelope on a white card.

#include <memory>

#include "uikit/UIView.h"

class UILabel;

class VLJionGroupView : public UIView {
public:
    explicit VLJionGroupView(CGRect frame);
    std::string className() const override { return "VLJionGroupView"; }

    const std::shared_ptr<UILabel>& tipsLab() const { return tipsLab_; }

private:
    std::shared_ptr<UILabel> tipsLab_;
};
