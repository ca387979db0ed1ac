#pragma once
// A label that draws a one-point line across or along its text: the struck-through old
// prices of goods tiles and rows.

#include <memory>

#include "uikit/UILabel.h"

class UICustomLineLabel : public UILabel {
public:
    using UILabel::UILabel;
    std::string className() const override { return "UICustomLineLabel"; }

    // 0 no line, 1 near the top, 2 through the middle, 3 near the bottom.
    int lineType() const { return lineType_; }
    void setLineType(int type);
    // Drawn fully opaque; without one the line takes the text's colour.
    std::shared_ptr<UIColor> lineColor() const { return lineColor_.lock(); }
    void setLineColor(const std::shared_ptr<UIColor>& color);

    void drawRect(CGRect rect) override;

private:
    int lineType_ = 0;
    std::weak_ptr<UIColor> lineColor_;  // not kept, as the platform's label does
};
