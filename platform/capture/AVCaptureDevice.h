#pragma once
// The camera: the app's permission to use it, the default video device with its torch
// and flash, and the frames it delivers (see CaptureFrameSource for where they come from).
//
// Permission: a test's setting, else VELMORA_CAMERA_AUTHORIZATION ("authorized", "denied",
// "restricted", "notDetermined"), else authorized. Not yet asked, the first device input
// asks the user, whose answer (setAccessAnswer, yes unless set) decides it for the run.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/NSError.h"

class CaptureFrameSource;
class UIImage;

inline const std::string AVMediaTypeVideo = "vide";

enum class AVAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };
enum class AVCaptureTorchMode { Off, On, Auto };
enum class AVCaptureFlashMode { Off, On, Auto };

class AVCaptureDevice : public NSObject {
public:
    std::string className() const override { return "AVCaptureDevice"; }

    static AVAuthorizationStatus authorizationStatusForMediaType(const std::string& mediaType);
    // Asks the user when not yet asked; the handler gets the answer on the main loop.
    static void requestAccessForMediaType(const std::string& mediaType, std::function<void(bool granted)> handler);
    // The same device every time while the camera stays; nullptr without a camera or for
    // other media.
    static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const std::string& mediaType);

    // Settings of the stand-in.
    static void setAuthorizationStatus(std::optional<AVAuthorizationStatus> status);
    static void setAccessAnswer(bool granted);
    // Forgets the device, the permission asked for and the settings above.
    static void resetForTesting();

    bool hasTorch() const;
    bool hasFlash() const { return hasTorch(); }
    bool isTorchAvailable() const { return hasTorch(); }
    AVCaptureTorchMode torchMode() const { return torchMode_; }
    AVCaptureFlashMode flashMode() const { return flashMode_; }
    // Both need the configuration lock and a torch; otherwise they change nothing and log.
    void setTorchMode(AVCaptureTorchMode mode);
    void setFlashMode(AVCaptureFlashMode mode);
    bool lockForConfiguration(std::shared_ptr<NSError>* error = nullptr);
    void unlockForConfiguration();

    // Whether frames may be read now: a camera and the user's permission (main thread).
    bool deliversFrames() const;
    // The camera's next frame, read as the camera gives it: it may take a while, so the
    // session calls it on a thread of its own. One read at a time; nullptr when none was read.
    std::shared_ptr<UIImage> readFrame();

    explicit AVCaptureDevice(std::unique_ptr<CaptureFrameSource> source);
    ~AVCaptureDevice() override;

private:
    friend class AVCaptureDeviceInput;
    // The first input on a device asks for permission when nobody has.
    static bool askWhenNotDetermined();

    std::unique_ptr<CaptureFrameSource> source_;
    std::mutex reading_;
    AVCaptureTorchMode torchMode_ = AVCaptureTorchMode::Off;
    AVCaptureFlashMode flashMode_ = AVCaptureFlashMode::Off;
    bool locked_ = false;
};

VELMORA_PLATFORM_EXPORT_END
