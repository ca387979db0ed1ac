#pragma once
// The screen's size in points, set once at start-up from the window, and the scaling of
// measures designed for a 320-point-wide screen.

#include <memory>

class VLScreen {
public:
    static VLScreen& share();

    float width() const { return width_; }
    float height() const { return height_; }
    void setWidth(float width) { width_ = width; }
    void setHeight(float height) { height_ = height; }

    // A design measure for a 320-point-wide screen, scaled to this one.
    static float fixPix(float value) { return value * share().width() / 320.0f; }

private:
    float width_ = 0;
    float height_ = 0;
};
