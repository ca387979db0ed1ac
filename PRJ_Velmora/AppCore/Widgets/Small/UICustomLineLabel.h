#pragma once
// A label that draws a one-point line across or along its text: the struck-through old
// prices of goods tiles, cart, order, favourite and group-buy rows.

#include <cstdint>
#include <memory>

#include "uikit/UILabel.h"

class UIColor;

class UICustomLineLabel : public UILabel {
public:
    enum LineType : std::int32_t { LineTypeNone = 0, LineTypeUp = 1, LineTypeMiddle = 2, LineTypeDown = 3 };

    explicit UICustomLineLabel(CGRect frame = CGRectZero) : UILabel(frame) {}
    std::string className() const override { return "UICustomLineLabel"; }

    std::int32_t lineType() const { return lineType_; }
    void setLineType(std::int32_t type);
    // Not retained: the owner keeps the colour.
    std::shared_ptr<UIColor> lineColor() const { return lineColor_.lock(); }
    void setLineColor(const std::shared_ptr<UIColor>& color);

    // Where the line goes in a rectangle of that size (empty for no line).
    CGRect lineRect(CGSize size) const;
    void drawRect(CGRect rect) override;

private:
    std::int32_t lineType_ = LineTypeNone;
    std::weak_ptr<UIColor> lineColor_;
};
