/*
 * Reads QR codes from the frames handed to captureFrame, keeping only the kinds set earlier and
 * only inside the rectangle of interest mapped onto the frame. Since the kinds available depend on
 * the session having an input, setMetadataObjectTypes keeps nothing when called before that.
 */
#include "capture/AVCaptureMetadataOutput.h"

#include <algorithm>

#include "capture/QRCodeReader.h"
#include "foundation/Log.h"

std::vector<std::string> AVCaptureMetadataOutput::availableMetadataObjectTypes() const {
    if (!hasInput()) return {};
    return {AVMetadataObjectTypeQRCode};
}

void AVCaptureMetadataOutput::setMetadataObjectTypes(const std::vector<std::string>& types) {
    auto available = availableMetadataObjectTypes();
    types_.clear();
    for (auto& type : types) {
        if (std::find(available.begin(), available.end(), type) != available.end()) types_.push_back(type);
        else NSLog("The metadata output cannot read %s now.", type.c_str());
    }
}

CGRect AVCaptureMetadataOutput::frameRegion(CGRect r) {
    // For example (0.1, 0.2, 0.3, 0.4) becomes x = 1 - 0.2 - 0.4 = 0.4, y = 0.1, width 0.4, height
    // 0.3.
    return CGRectMake(1 - r.origin.y - r.size.height, r.origin.x, r.size.height, r.size.width);
}

void AVCaptureMetadataOutput::captureFrame(const std::shared_ptr<UIImage>& frame) {
    auto delegate = delegate_.lock();
    if (!delegate || !frame) return;
    // QR is the only kind read, so other kinds set here produce nothing.
    if (std::find(types_.begin(), types_.end(), AVMetadataObjectTypeQRCode) == types_.end()) return;
    auto reading = readQRCode(*frame, frameRegion(rectOfInterest_));
    if (!reading.found) return;
    AVMetadataObjects objects{std::make_shared<AVMetadataMachineReadableCodeObject>(AVMetadataObjectTypeQRCode, reading.text)};
    delegate->captureOutputDidOutputMetadataObjects(*this, objects, nullptr);
}
