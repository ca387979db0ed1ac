#pragma once
// The camera's picture in a layer: the session's latest frame, filling the layer's bounds
// with its proportions kept (the parts outside cut off).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/CALayer.h"

class AVCaptureSession;

inline const std::string AVLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
inline const std::string AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";

class AVCaptureVideoPreviewLayer : public CALayer {
public:
    static std::shared_ptr<AVCaptureVideoPreviewLayer> layerWithSession(const std::shared_ptr<AVCaptureSession>& session);
    std::string className() const override { return "AVCaptureVideoPreviewLayer"; }

    std::shared_ptr<AVCaptureSession> session() const { return session_.lock(); }
    const std::string& videoGravity() const { return gravity_; }
    void setVideoGravity(std::string gravity) { gravity_ = std::move(gravity); }

    // The session hands over each frame.
    void showFrame(const std::shared_ptr<UIImage>& frame);

private:
    std::weak_ptr<AVCaptureSession> session_;
    std::string gravity_ = AVLayerVideoGravityResizeAspect;
};

VELMORA_PLATFORM_EXPORT_END
