/*
 * Keeps the camera's permission and its default device in one process-wide settings record, and
 * wraps a frame source with torch, flash and frame reading. Permission is looked up as the answer
 * decided this run, then a test's status, then the environment, else authorized.
 * askWhenNotDetermined turns a not-determined status into the configured answer;
 * setAuthorizationStatus clears that answer, and resetForTesting forgets it along with the cached
 * device. Torch and flash changes need lockForConfiguration first, and readFrame lets one reader
 * at a time into the source.
 */
#include "capture/AVCaptureDevice.h"

#include <cstdlib>
#include <cstring>

#include "capture/CaptureFrameSource.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/graphics/UIImage.h"

namespace {

struct CameraSettings {
    std::optional<AVAuthorizationStatus> status;   // a test's
    // Outranks `status`, so a decided answer holds until cleared.
    std::optional<AVAuthorizationStatus> decided;  // the user's answer this run
    // The answer given when the status is still not determined.
    bool answer = true;
    std::shared_ptr<AVCaptureDevice> device;
};

// A function-local static, built on the first call and shared by every device.
CameraSettings& settings() {
    static CameraSettings s;
    return s;
}

// Matching is exact, so "denied" gives Denied while "Denied" or an unset variable gives
// Authorized.
AVAuthorizationStatus statusFromEnvironment() {
    const char* text = std::getenv("VELMORA_CAMERA_AUTHORIZATION");
    if (!text) return AVAuthorizationStatus::Authorized;
    if (!std::strcmp(text, "denied")) return AVAuthorizationStatus::Denied;
    if (!std::strcmp(text, "restricted")) return AVAuthorizationStatus::Restricted;
    if (!std::strcmp(text, "notDetermined")) return AVAuthorizationStatus::NotDetermined;
    return AVAuthorizationStatus::Authorized;
}

}  // namespace

// The media type is ignored: every type shares one status.
AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(const std::string&) {
    auto& s = settings();
    if (s.decided) return *s.decided;
    return s.status ? *s.status : statusFromEnvironment();
}

bool AVCaptureDevice::askWhenNotDetermined() {
    auto& s = settings();
    // Only a not-determined status is decided; Denied or Restricted stay, and a later call finds
    // `decided` set and asks nothing.
    if (authorizationStatusForMediaType(AVMediaTypeVideo) == AVAuthorizationStatus::NotDetermined)
        s.decided = s.answer ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied;
    return authorizationStatusForMediaType(AVMediaTypeVideo) == AVAuthorizationStatus::Authorized;
}

void AVCaptureDevice::requestAccessForMediaType(const std::string&, std::function<void(bool)> handler) {
    // The answer is taken now, before the dispatch, so a setAccessAnswer made before the handler
    // runs does not change it.
    bool granted = askWhenNotDetermined();
    RunLoop::main().dispatchAsync([handler = std::move(handler), granted] {
        if (handler) handler(granted);
    });
}

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::defaultDeviceWithMediaType(const std::string& mediaType) {
    if (mediaType != AVMediaTypeVideo) return nullptr;
    auto& s = settings();
    if (!s.device) {
        auto source = CaptureFrameSource::makeDefault();
        // A null source caches nothing, so the next call tries again.
        if (source) s.device = std::make_shared<AVCaptureDevice>(std::move(source));
    }
    return s.device;
}

void AVCaptureDevice::setAuthorizationStatus(std::optional<AVAuthorizationStatus> status) {
    settings().status = status;
    // Without this, an answer decided earlier would hide the new status.
    settings().decided.reset();
}

void AVCaptureDevice::setAccessAnswer(bool granted) { settings().answer = granted; }

// Drops the cached device; holders of its pointer keep theirs.
void AVCaptureDevice::resetForTesting() { settings() = CameraSettings{}; }

AVCaptureDevice::AVCaptureDevice(std::unique_ptr<CaptureFrameSource> source) : source_(std::move(source)) {}

AVCaptureDevice::~AVCaptureDevice() = default;

bool AVCaptureDevice::hasTorch() const { return source_ && source_->hasTorch(); }

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
    // hasFlash is hasTorch, so the flash follows the same rule.
    if (!locked_ || !hasTorch()) {
        NSLog("The torch changes only on a device with a torch, under its configuration lock.");
        return;
    }
    torchMode_ = mode;
}

void AVCaptureDevice::setFlashMode(AVCaptureFlashMode mode) {
    if (!locked_ || !hasFlash()) {
        NSLog("The flash changes only on a device with a flash, under its configuration lock.");
        return;
    }
    flashMode_ = mode;
}

// Always succeeds and leaves the error untouched.
bool AVCaptureDevice::lockForConfiguration(std::shared_ptr<NSError>*) {
    locked_ = true;
    return true;
}

void AVCaptureDevice::unlockForConfiguration() { locked_ = false; }

bool AVCaptureDevice::deliversFrames() const {
    return source_ && authorizationStatusForMediaType(AVMediaTypeVideo) == AVAuthorizationStatus::Authorized;
}

std::shared_ptr<UIImage> AVCaptureDevice::readFrame() {
    // The lock is held through nextFrame, so a second reader waits for the first.
    std::lock_guard lock(reading_);
    return source_ ? source_->nextFrame() : nullptr;
}
