#pragma once
// Where the camera's frames come from. A frame is an upright picture with the screen's
// proportions, as the preview shows it: a V4L2 camera's image or a picture is cut to
// them around its middle.
//
// The camera, in this order: the source a test sets; VELMORA_CAMERA_IMAGE naming a picture
// file (every frame) or a folder of PNG and JPEG pictures (each shown for ten frames, in
// name order, round and round); the V4L2 device VELMORA_CAMERA_DEVICE or /dev/video0 when
// it opens. None of them: no camera.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

class UIImage;

class CaptureFrameSource {
public:
    virtual ~CaptureFrameSource() = default;
    // The next frame; nullptr when none could be read.
    virtual std::shared_ptr<UIImage> nextFrame() = 0;
    // A phone's back camera has a torch; a desk camera has none.
    virtual bool hasTorch() const = 0;

    using Factory = std::function<std::unique_ptr<CaptureFrameSource>()>;
    // A test's camera; an empty factory returns to the settings.
    static void setTestSource(Factory factory);
    // The camera the settings name, or nullptr.
    static std::unique_ptr<CaptureFrameSource> makeDefault();
    // The middle of the image with the screen's proportions.
    static std::shared_ptr<UIImage> cutToScreen(const std::shared_ptr<UIImage>& image);
};

// Pictures as frames: one file, or a folder's pictures in turn.
std::unique_ptr<CaptureFrameSource> makePictureFrameSource(const std::string& path);
// A V4L2 camera; nullptr when the device does not open or V4L2 is not built in.
std::unique_ptr<CaptureFrameSource> makeV4L2FrameSource(const std::string& device);

VELMORA_PLATFORM_EXPORT_END
