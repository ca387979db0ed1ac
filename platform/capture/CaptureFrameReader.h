#pragma once
// Reads a camera's frames on a thread of its own, one when asked, and hands each to the
// main loop: a camera that takes its time, or never answers, holds up only that thread
// while the screen goes on drawing and taking touches.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <functional>
#include <memory>

class AVCaptureDevice;
class UIImage;

class CaptureFrameReader {
public:
    using Delivery = std::function<void(const std::shared_ptr<UIImage>& frame)>;

    // The delivery runs on the main loop with each frame read (nullptr when none was).
    CaptureFrameReader(std::shared_ptr<AVCaptureDevice> device, Delivery delivery);
    // Stops: a read under way ends on its own thread and its frame is dropped.
    ~CaptureFrameReader();
    CaptureFrameReader(const CaptureFrameReader&) = delete;
    CaptureFrameReader& operator=(const CaptureFrameReader&) = delete;

    const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }
    // Asks for the next frame; nothing while one is still being read or handed over.
    void requestFrame();
    bool isReading() const;

    // Frames asked for by any reader and not yet handed over or dropped: none means every
    // camera is idle (tests wait for that instead of for time to pass).
    static std::size_t framesInFlight();

private:
    struct Shared;
    std::shared_ptr<AVCaptureDevice> device_;
    std::shared_ptr<Shared> shared_;
};

VELMORA_PLATFORM_EXPORT_END
