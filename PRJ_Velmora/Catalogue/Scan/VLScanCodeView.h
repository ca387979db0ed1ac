#pragma once
// The scanner's overlay: the screen veiled in white outside a 230-point square, the square
// framed, a scan line sweeping down through it every 2.5 s, and a picture along the
// bottom. The board puts the camera's picture under all of it.

#include <memory>

#include "uikit/UIView.h"

class UIImageView;

class VLScanCodeView : public UIView {
public:
    VLScanCodeView();
    std::string className() const override { return "VLScanCodeView"; }

    // The square in which codes are read, in screen points.
    CGRect myRect() const { return myRect_; }
    const std::shared_ptr<UIImageView>& line() const { return line_; }

private:
    void addScanBackGround();
    void addScanRange();

    CGRect myRect_;
    std::shared_ptr<UIImageView> line_;
};
