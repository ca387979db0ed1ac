#pragma once
// Codes read from the camera's frames. The output reads the kinds it is set to (QR codes
// here) only inside its rectangle of interest, given like the camera's own coordinates:
// parts of the frame with the axes swapped against an upright picture (x runs down the
// picture, y from its right edge to its left). Each frame with a code calls the delegate
// on the main loop with what was read.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "capture/AVCaptureSession.h"
#include "uikit/CGGeometry.h"

class AVCaptureConnection;

inline const std::string AVMetadataObjectTypeQRCode = "org.iso.QRCode";

class AVMetadataObject : public NSObject {
public:
    explicit AVMetadataObject(std::string type) : type_(std::move(type)) {}
    std::string className() const override { return "AVMetadataObject"; }
    const std::string& type() const { return type_; }

private:
    std::string type_;
};

class AVMetadataMachineReadableCodeObject : public AVMetadataObject {
public:
    AVMetadataMachineReadableCodeObject(std::string type, std::optional<std::string> text)
        : AVMetadataObject(std::move(type)), text_(std::move(text)) {}
    std::string className() const override { return "AVMetadataMachineReadableCodeObject"; }
    // Nothing for a code whose content is not text.
    const std::optional<std::string>& stringValue() const { return text_; }

private:
    std::optional<std::string> text_;
};

using AVMetadataObjects = std::vector<std::shared_ptr<AVMetadataObject>>;

class AVCaptureMetadataOutputObjectsDelegate {
public:
    virtual ~AVCaptureMetadataOutputObjectsDelegate() = default;
    virtual void captureOutputDidOutputMetadataObjects(AVCaptureOutput& output, const AVMetadataObjects& objects,
                                                       AVCaptureConnection* connection) = 0;
};

class AVCaptureMetadataOutput : public AVCaptureOutput {
public:
    std::string className() const override { return "AVCaptureMetadataOutput"; }

    // Held weakly; called on the main loop.
    void setMetadataObjectsDelegate(std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    // The kinds it can read: QR codes once its session has an input, else none.
    std::vector<std::string> availableMetadataObjectTypes() const;
    // Kinds it cannot read now are left out, with a line in the log.
    void setMetadataObjectTypes(const std::vector<std::string>& types);
    const std::vector<std::string>& metadataObjectTypes() const { return types_; }
    CGRect rectOfInterest() const { return rectOfInterest_; }
    void setRectOfInterest(CGRect rect) { rectOfInterest_ = rect; }

    void captureFrame(const std::shared_ptr<UIImage>& frame) override;

    // The part of an upright frame (parts of its width and height) that a rectangle of
    // interest covers.
    static CGRect frameRegion(CGRect rectOfInterest);

private:
    std::weak_ptr<AVCaptureMetadataOutputObjectsDelegate> delegate_;
    std::vector<std::string> types_;
    CGRect rectOfInterest_ = CGRectMake(0, 0, 1, 1);
};

VELMORA_PLATFORM_EXPORT_END
