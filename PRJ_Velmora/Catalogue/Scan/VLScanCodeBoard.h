#pragma once
// The QR-code scanner, titled "扫一扫": the camera's picture under the scanner overlay,
// codes read inside its square. A code carrying "vlm://" and a content record opens what
// the record names through the content router; any other code is shown as unrecognised
// and scanning goes on.

#include <memory>
#include <optional>
#include <string>

#include "AppCore/Base/VLTableViewBoard.h"
#include "capture/AVCaptureMetadataOutput.h"

class AVCaptureDevice;
class AVCaptureDeviceInput;
class AVCaptureVideoPreviewLayer;
class UIButton;
class VLScanCodeView;

class VLScanCodeBoard : public VLTableViewBoard, public AVCaptureMetadataOutputObjectsDelegate {
public:
    // A code's text shown in the unrecognised-code message is cut to this many characters.
    static constexpr std::size_t kShownCodeLength = 200;

    std::string className() const override { return "VLScanCodeBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Stops scanning and goes back to the navigation's root board.
    void popBoard() override;

    // False when the camera permission is restricted or denied.
    static bool getPickerRoot();
    void setupCamera();
    void startScanMa();
    void stopScanMa();
    void pushToWaitingWith();
    static bool isSubString(const std::string& text, const std::string& part);
    // Keeps the text as the last code; the piece after the last "vlm://", when there is one.
    std::optional<std::string> checkIsACode(const std::string& text);
    void handleCodeWithNum(const std::optional<std::string>& record);
    // The torch switch: flips the button's selected state and the torch.
    void rightBtnClick(UIButton& button);
    void turnTorchOn(bool on);

    void captureOutputDidOutputMetadataObjects(AVCaptureOutput& output, const AVMetadataObjects& objects,
                                               AVCaptureConnection* connection) override;

    const std::shared_ptr<VLScanCodeView>& cameraView() const { return cameraView_; }
    const std::shared_ptr<AVCaptureSession>& session() const { return session_; }
    const std::shared_ptr<AVCaptureMetadataOutput>& output() const { return output_; }
    const std::shared_ptr<AVCaptureVideoPreviewLayer>& preview() const { return preview_; }
    const std::string& codeString() const { return codeString_; }
    bool isCanSao() const { return isCanSao_; }

private:
    std::shared_ptr<VLScanCodeBoard> self();

    std::shared_ptr<AVCaptureDevice> device_;
    std::shared_ptr<AVCaptureDeviceInput> input_;
    std::shared_ptr<AVCaptureMetadataOutput> output_;
    std::shared_ptr<AVCaptureSession> session_;
    std::shared_ptr<AVCaptureVideoPreviewLayer> preview_;
    std::shared_ptr<VLScanCodeView> cameraView_;
    std::string codeString_;
    bool isCanSao_ = false;
};
