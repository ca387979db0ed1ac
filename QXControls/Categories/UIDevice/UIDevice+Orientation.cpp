/*
 * Maps the device orientation to a rotation angle and derives the rest from that angle. It gives
 * the nearest interface orientation by quarter-turn sectors, the turn from a reference
 * orientation, landscape and portrait tests, and display names.
 */
#include "QXControls/Categories/UIDevice/UIDevice+Orientation.h"

#include <cmath>
#include <numbers>

namespace {

constexpr CGFloat kPi = std::numbers::pi;

CGFloat angleOf(UIDeviceOrientation orientation) {
    switch (orientation) {
        case UIDeviceOrientationPortraitUpsideDown: return kPi;
        case UIDeviceOrientationLandscapeLeft: return -kPi / 2;
        case UIDeviceOrientationLandscapeRight: return kPi / 2;
        default: return 0;
    }
}

}  // namespace

CGFloat orientationAngle(const UIDevice& self) { return angleOf(self.orientation()); }

UIInterfaceOrientation acceleratorBasedOrientation(const UIDevice& self) {
    CGFloat angle = orientationAngle(self);
    // Device landscape right (pi/2) falls in the third sector and reads as interface landscape
    // left; device landscape left reads as interface landscape right.
    if (angle > -kPi / 4 && angle < kPi / 4) return UIInterfaceOrientationPortrait;
    if (angle > -3 * kPi / 4 && angle < -kPi / 4) return UIInterfaceOrientationLandscapeRight;
    if (angle > kPi / 4 && angle < 3 * kPi / 4) return UIInterfaceOrientationLandscapeLeft;
    // Among the angles angleOf produces, only upside down (pi) reaches here.
    return UIInterfaceOrientationPortraitUpsideDown;
}

CGFloat orientationAngleRelativeToOrientation(const UIDevice& self, UIDeviceOrientation orientation) {
    // fmod keeps the sign of its first argument. Upside down relative to landscape left is 3pi/2,
    // brought back to -pi/2; landscape left relative to landscape right stays -pi.
    CGFloat turn = std::fmod(orientationAngle(self) - angleOf(orientation), 2 * kPi);
    return turn > kPi ? turn - 2 * kPi : turn;
}

bool isLandscape(const UIDevice& self) {
    auto o = self.orientation();
    return o == UIDeviceOrientationLandscapeLeft || o == UIDeviceOrientationLandscapeRight;
}

bool isPortrait(const UIDevice& self) {
    auto o = self.orientation();
    return o == UIDeviceOrientationPortrait || o == UIDeviceOrientationPortraitUpsideDown;
}

std::optional<std::string> orientationString(UIDeviceOrientation orientation) {
    switch (orientation) {
        case UIDeviceOrientationUnknown: return "Unknown";
        case UIDeviceOrientationPortrait: return "Portrait";
        case UIDeviceOrientationPortraitUpsideDown: return "Portrait Upside Down";
        case UIDeviceOrientationLandscapeLeft: return "Landscape Left";
        case UIDeviceOrientationLandscapeRight: return "Landscape Right";
        case UIDeviceOrientationFaceUp: return "Face Up";
        case UIDeviceOrientationFaceDown: return "Face Down";
    }
    return std::nullopt;
}

std::optional<std::string> orientationString(const UIDevice& self) { return orientationString(self.orientation()); }
