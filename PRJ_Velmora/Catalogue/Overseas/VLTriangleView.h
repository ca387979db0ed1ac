#pragma once
// Corner badges: a red right-angled triangle in the top-left corner, 50 points on a side
// (VLTriangleView) or 40 (VLGoodTriangleView); the rest stays clear.

#include "uikit/UIView.h"

class VLTriangleView : public UIView {
public:
    explicit VLTriangleView(CGRect frame) : VLTriangleView(frame, 50) {}
    std::string className() const override { return "VLTriangleView"; }
    void drawRect(CGRect rect) override;

protected:
    VLTriangleView(CGRect frame, double side);

private:
    double side_;
};

class VLGoodTriangleView : public VLTriangleView {
public:
    explicit VLGoodTriangleView(CGRect frame) : VLTriangleView(frame, 40) {}
    std::string className() const override { return "VLGoodTriangleView"; }
};
