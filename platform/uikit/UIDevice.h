#pragma once
// The device: what it says about itself (from the host's settings, shared with the
// foundation layer) and how it is held. The host reports the orientation; it starts
// from VELMORA_DEVICE_ORIENTATION (the platform's number, 1 = portrait) or portrait.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/Value.h"

// Plain enumerations: callers may hand over numbers outside the list.
enum UIDeviceOrientation : long {
    UIDeviceOrientationUnknown = 0,
    UIDeviceOrientationPortrait = 1,
    UIDeviceOrientationPortraitUpsideDown = 2,
    UIDeviceOrientationLandscapeLeft = 3,
    UIDeviceOrientationLandscapeRight = 4,
    UIDeviceOrientationFaceUp = 5,
    UIDeviceOrientationFaceDown = 6,
};

// The interface turns the other way round from the device in landscape.
enum UIInterfaceOrientation : long {
    UIInterfaceOrientationUnknown = 0,
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeLeft = 4,
    UIInterfaceOrientationLandscapeRight = 3,
};

// The interface orientations a screen supports: one bit per orientation.
using UIInterfaceOrientationMask = unsigned long;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortrait = 1ul << UIInterfaceOrientationPortrait;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortraitUpsideDown =
    1ul << UIInterfaceOrientationPortraitUpsideDown;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeLeft = 1ul << UIInterfaceOrientationLandscapeLeft;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeRight = 1ul << UIInterfaceOrientationLandscapeRight;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskAllButUpsideDown =
    UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskLandscapeLeft | UIInterfaceOrientationMaskLandscapeRight;

class UIDevice : public NSObject {
public:
    static std::shared_ptr<UIDevice> currentDevice();
    std::string className() const override { return "UIDevice"; }

    std::string systemName() const;
    std::string systemVersion() const;
    std::string model() const;

    UIDeviceOrientation orientation() const { return orientation_; }
    // The host's side: the device was turned.
    void setOrientation(UIDeviceOrientation orientation) { orientation_ = orientation; }
    // Back to the host's setting.
    void reset();

    UIDevice();

private:
    UIDeviceOrientation orientation_ = UIDeviceOrientationPortrait;
};

VELMORA_PLATFORM_EXPORT_END
