#include "Catalogue/Scan/VLScanCodeBoard.h"

#include "AppCore/Base/VLScreen.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Scan/VLScanCodeView.h"
#include "capture/AVCaptureDevice.h"
#include "capture/AVCaptureVideoPreviewLayer.h"
#include "foundation/JSON.h"
#include "foundation/UnicodeText.h"
#include "kits/alert/BlockAlertView.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UINavigationController.h"
#include "uikit/alerts/UIAlertView.h"

namespace {

constexpr const char* kMarker = "vlm://";

void showNotice(const std::string& title, const std::string& message) {
    auto alert = std::make_shared<UIAlertView>(title, message, std::weak_ptr<UIAlertViewDelegate>(), "确定",
                                               std::vector<std::string>{});
    alert->show();
}

// At most that many characters, cut on a character's boundary, with an ellipsis.
std::string shownText(const std::string& text, std::size_t characters) {
    // Lengths are counted in UTF-16 units, and the cut is mapped to a UTF-8 byte offset. With
    // kShownCodeLength at 200, a 250-unit code shows its first 200 units and then "…".
    if (utf16Length(text) <= characters) return text;
    return text.substr(0, utf8OffsetForUTF16Index(text, characters)) + "…";
}

}  // namespace

// The board must already be owned by a shared_ptr, since shared_from_this fails otherwise.
std::shared_ptr<VLScanCodeBoard> VLScanCodeBoard::self() {
    return std::static_pointer_cast<VLScanCodeBoard>(shared_from_this());
}

void VLScanCodeBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("扫一扫");
    isCanSao_ = false;
    // Without camera permission only the notice shows and no session is made, so startScanMa and
    // stopScanMa do nothing.
    if (getPickerRoot()) setupCamera();
    else showNotice("提示", "请去设置中先设置应用访问相机的权限，否则无法使用此功能");
}

void VLScanCodeBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // After a code was handled, coming back builds the camera afresh.
    if (isCanSao_) setupCamera();
}

bool VLScanCodeBoard::getPickerRoot() {
    auto status = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo);
    // A status that has not yet been asked for counts as allowed, as does an authorised one.
    return status != AVAuthorizationStatus::Restricted && status != AVAuthorizationStatus::Denied;
}

void VLScanCodeBoard::setupCamera() {
    double W = VLScreen::share().width(), H = VLScreen::share().height();
    // Each call adds a fresh overlay, input and output. An old session is stopped before it is
    // replaced below.
    cameraView_ = std::make_shared<VLScanCodeView>();
    cameraView_->setClipsToBounds(true);
    cameraView_->setFrame(CGRectMake(0, 0, W, H));
    view()->addSubview(cameraView_);

    device_ = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    input_ = AVCaptureDeviceInput::deviceInputWithDevice(device_);
    output_ = std::make_shared<AVCaptureMetadataOutput>();
    output_->setMetadataObjectsDelegate(self());

    if (session_) session_->stopRunning();
    session_ = std::make_shared<AVCaptureSession>();
    session_->setSessionPreset(AVCaptureSessionPresetHigh);
    if (session_->canAddInput(input_)) session_->addInput(input_);
    if (session_->canAddOutput(output_)) session_->addOutput(output_);
    // Set only after the output joins the session, because AVFoundation lists the available
    // metadata types only then.
    output_->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});

    preview_ = AVCaptureVideoPreviewLayer::layerWithSession(session_);
    preview_->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    // Inserting at index 0 keeps the preview beneath the overlay's veils, box and sweep line.
    preview_->setFrame(view()->layer()->bounds());
    cameraView_->layer()->insertSublayer(preview_, 0);

    // The capture's coordinates have their axes swapped against the upright screen.
    CGRect square = cameraView_->myRect();
    // rectOfInterest is in 0 to 1 units. On a 375 by 667 screen the square at (72.5, 168.5) gives
    // (168.5/667, 72.5/375, 230/667, 230/375), about (0.25, 0.19, 0.34, 0.61).
    output_->setRectOfInterest(CGRectMake(square.origin.y / H, square.origin.x / W, 230 / H, 230 / W));
    session_->startRunning();
}

// Undoes stopScanMa: the input removed there is added back and the sweep line shows again.
void VLScanCodeBoard::startScanMa() {
    if (!session_) return;
    session_->startRunning();
    if (input_ && session_->canAddInput(input_)) session_->addInput(input_);
    if (cameraView_) cameraView_->line()->setHidden(false);
}

void VLScanCodeBoard::stopScanMa() {
    if (!session_) return;
    session_->stopRunning();
    // With the input removed, no frames reach the output until startScanMa adds it back.
    session_->removeInput(input_);
    if (cameraView_) cameraView_->line()->setHidden(true);
}

void VLScanCodeBoard::popBoard() {
    stopScanMa();
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

// Only the first object is read. An empty list leaves codeString_ as it was before
// pushToWaitingWith is called.
void VLScanCodeBoard::captureOutputDidOutputMetadataObjects(AVCaptureOutput&, const AVMetadataObjects& objects,
                                                            AVCaptureConnection*) {
    if (!objects.empty()) {
        auto code = std::dynamic_pointer_cast<AVMetadataMachineReadableCodeObject>(objects.front());
        if (!code || !code->stringValue()) {
            // Stopped first: a running camera would read the same code again on the next
            // frame, alert again and pop the board beneath this one too.
            stopScanMa();
            codeString_.clear();
            showNotice("提示", "系统错误");
            if (auto nav = navigationController(); nav && nav->topViewController() == self())
                nav->popViewControllerAnimated(true);
        } else {
            codeString_ = *code->stringValue();
            stopScanMa();
        }
    }
    // Reached on both paths. After a failure codeString_ is empty, so nothing more happens.
    pushToWaitingWith();
}

void VLScanCodeBoard::pushToWaitingWith() {
    if (codeString_.empty()) return;
    if (isSubString(codeString_, kMarker)) {
        handleCodeWithNum(checkIsACode(codeString_));
        return;
    }
    // Held weakly so an alert that outlives the board neither keeps it alive nor restarts a
    // session that is gone.
    std::weak_ptr<VLScanCodeBoard> weak = self();
    BlockAlertView::show("", "不能识别此二维码\n'" + shownText(codeString_, kShownCodeLength) + "'", "知道了", {},
                         [weak](long) {
                             if (auto board = weak.lock()) board->startScanMa();
                         });
}

bool VLScanCodeBoard::isSubString(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::optional<std::string> VLScanCodeBoard::checkIsACode(const std::string& text) {
    codeString_ = text;
    auto last = text.rfind(kMarker);
    if (last == std::string::npos) return std::nullopt;
    return text.substr(last + std::string(kMarker).size());
}

void VLScanCodeBoard::handleCodeWithNum(const std::optional<std::string>& record) {
    // The record is only read: whatever it names opens through the router's table, or nothing does.
    if (record) {
        // The piece is decoded as JSON. Anything modelFromDic cannot read opens nothing.
        if (auto model = VLCellFinder::modelFromDic(JSONSerialization::decode(*record))) VLCellFinder::modelClick(model, self());
    }
    // Set whether or not a board opened, so the next appearance rebuilds the camera.
    isCanSao_ = true;
}

void VLScanCodeBoard::rightBtnClick(UIButton& button) {
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    if (!device || !device->hasTorch()) return;
    button.setSelected(!button.isSelected());
    // The torch mode is changed only between locking and unlocking the device's configuration.
    device->lockForConfiguration();
    device->setTorchMode(device->torchMode() == AVCaptureTorchMode::On ? AVCaptureTorchMode::Off : AVCaptureTorchMode::On);
    device->unlockForConfiguration();
}

void VLScanCodeBoard::turnTorchOn(bool on) {
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    // Unlike rightBtnClick, this needs a flash as well as a torch, and sets both modes together.
    if (!device || !device->hasTorch() || !device->hasFlash()) return;
    device->lockForConfiguration();
    device->setTorchMode(on ? AVCaptureTorchMode::On : AVCaptureTorchMode::Off);
    device->setFlashMode(on ? AVCaptureFlashMode::On : AVCaptureFlashMode::Off);
    device->unlockForConfiguration();
}
