// The QR-code scanner with a camera that shows generated frames: a content code opens its
// board, plain text is shown as unrecognised, a code outside the square is not read, the
// permission states, malformed and oversized codes, the torch and the back button.

#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Scan/VLScanCodeBoard.h"
#include "Catalogue/Scan/VLScanCodeView.h"
#include "CatalogueFixture.h"
#include "QRFrame.h"
#include "tests/support/ImagePixels.h"
#include "capture/AVCaptureDevice.h"
#include "capture/AVCaptureVideoPreviewLayer.h"
#include "capture/CaptureFrameReader.h"
#include "capture/CaptureFrameSource.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/alerts/UIAlertView.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace {

// What the test's camera shows; the camera reads it on its own thread.
struct CameraView {
    // Guards every field below: the test thread writes them, and the camera's thread reads them in
    // nextFrame.
    std::mutex mutex;
    // The picture each read returns; show() replaces it.
    std::shared_ptr<UIImage> frame;
    // While held, a read waits (at most 10 s, so a broken test ends) until released.
    bool held = false;
    // True only while a read that began with held set is waiting, so the test can see the camera
    // thread blocked.
    bool waiting = false;
    // Notified by hold() after held changes, which wakes a waiting read.
    std::condition_variable released;
};

// The camera a test points at one frame, which it may change.
class TestCamera : public CaptureFrameSource {
public:
    // The factory installed in SetUp gives each new TestCamera the same shared view.
    explicit TestCamera(std::shared_ptr<CameraView> view) : view_(std::move(view)) {}
    // Notes whether this read will block, then waits while held, for up to 10 s. It returns the
    // frame current at that moment, so a frame shown during the hold is the one delivered.
    std::shared_ptr<UIImage> nextFrame() override {
        std::unique_lock lock(view_->mutex);
        view_->waiting = view_->held;
        view_->released.wait_for(lock, std::chrono::seconds(10), [&] { return !view_->held; });
        view_->waiting = false;
        return view_->frame;
    }
    // Always reports a torch, so the torch test reaches the device.
    bool hasTorch() const override { return true; }

private:
    std::shared_ptr<CameraView> view_;
};

// The square in which the scanner reads, on the 375 × 667 screen, and a code inside it.
const CGRect kSquare = CGRectMake(72.5, 168.5, 230, 230);
// Inset 40 points on every side of kSquare: 72.5 + 40 = 112.5, 168.5 + 40 = 208.5, 230 − 80 = 150.
const CGRect kInside = CGRectMake(112.5, 208.5, 150, 150);

const std::string kClassCode =
    R"(vlm://{"ActionData":{"ActionType":30,"TailClassID":"10102","Title":"成长奶粉"},"ShowData":{}})";

class ScanCodeBoardTest : public CatalogueTest {
protected:
    // Resets the device state and installs a factory, so every capture source the scanner opens
    // reads camera_.
    void SetUp() override {
        CatalogueTest::SetUp();
        AVCaptureDevice::resetForTesting();
        CaptureFrameSource::setTestSource([camera = camera_] { return std::make_unique<TestCamera>(camera); });
    }
    // Releases a held camera first, so no read stays blocked in its wait, then removes the factory
    // and resets the device.
    void TearDown() override {
        hold(false);
        CaptureFrameSource::setTestSource({});
        AVCaptureDevice::resetForTesting();
        CatalogueTest::TearDown();
    }
    // Draws the frame outside the lock and only swaps the pointer under it, so a read waits for at
    // most the swap.
    void show(const std::string& code, CGRect where = kInside, bool binary = false) {
        auto frame = frameWithCode(code, where, binary);
        std::lock_guard lock(camera_->mutex);
        camera_->frame = frame;
    }
    // held changes under the lock; the notify comes after the lock is released.
    void hold(bool held) {
        {
            std::lock_guard lock(camera_->mutex);
            camera_->held = held;
        }
        camera_->released.notify_all();
    }
    bool cameraWaiting() {
        std::lock_guard lock(camera_->mutex);
        return camera_->waiting;
    }
    // Moves the clock a frame at a time, each time until the frame asked for has been
    // read and handed over.
    void scan(double seconds) {
        // The frame count is rounded, so a span under half an interval advances nothing.
        for (int frames = int(std::lround(seconds / AVCaptureSession::kFrameInterval)); frames > 0; --frames) {
            host.advance(AVCaptureSession::kFrameInterval);
            // Waits after each step until the reader has nothing in flight, so each frame's result
            // is handed over before the clock moves on.
            ASSERT_TRUE(waitFor([] { return CaptureFrameReader::framesInFlight() == 0; }));
        }
    }
    // Pushes without animation and runs half a second of frames, so the session is running before
    // the test checks it.
    std::shared_ptr<VLScanCodeBoard> open() {
        auto board = std::make_shared<VLScanCodeBoard>();
        nav->pushViewController(board, false);
        scan(0.5);
        return board;
    }
    // Returns the first alert whose message matches exactly, or null when none does.
    std::shared_ptr<UIAlertView> alertWithMessage(const std::string& message) {
        for (auto& a : driver.findAllOfType<UIAlertView>())
            if (a->message() == message) return a;
        return nullptr;
    }

    std::shared_ptr<CameraView> camera_ = std::make_shared<CameraView>();
};

TEST_F(ScanCodeBoardTest, OverlayVeilsAllButTheSquareAndSweepsItsLine) {
    // A code drawn 1 point wide in the corner keeps frames coming with nothing the test expects
    // the scanner to act on.
    show("nothing here", CGRectMake(0, 0, 1, 1));
    auto board = open();
    EXPECT_EQ(board->title(), "扫一扫");
    auto overlay = board->cameraView();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->myRect(), kSquare);
    EXPECT_EQ(overlay->frame(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(overlay->layer()->sublayers().front(), board->preview());
    // The area of interest is given as fractions with the axes swapped: top over 667 and left over
    // 375, then height over 667 and width over 375.
    EXPECT_EQ(board->output()->rectOfInterest(), CGRectMake(168.5 / 667, 72.5 / 375, 230 / 667.0, 230 / 375.0));
    EXPECT_TRUE(board->session()->isRunning());
    // Veils: above 168.5, below 398.5.
    std::vector<CGRect> veils;
    // The veils are found by their 0.6 alpha. Expected: a full-width band above, strips left and
    // right of the square (302.5 = 72.5 + 230), and a band below from 398.5 = 168.5 + 230.
    for (auto& view : overlay->subviews())
        if (view->alpha() == 0.6) veils.push_back(view->frame());
    EXPECT_EQ(veils, (std::vector<CGRect>{CGRectMake(0, 0, 375, 168.5), CGRectMake(0, 168.5, 72.5, 230),
                                          CGRectMake(302.5, 168.5, 72.5, 230), CGRectMake(0, 398.5, 375, 667 - 398.5)}));
    // The line runs from the square's top to 5 points above its bottom every 2.5 s.
    auto line = overlay->line();
    EXPECT_EQ(line->frame().size, CGSizeMake(230, 2));
    // 1.25 s is half of the 2.5 s sweep over 225 points, so the line must be more than 20 points
    // from either end.
    host.advance(1.25);
    double half = line->layer()->presentation().frame().origin.y;
    EXPECT_GT(half, 168.5 + 20);
    EXPECT_LT(half, 168.5 + 225 - 20);
    screenshot("scan-overlay");
}

TEST_F(ScanCodeBoardTest, ContentCodesOpenTheirListThroughTheRouterAndComingBackScansAgain) {
    struct Case {
        std::string code;
        std::string title;
    } cases[] = {
        {kClassCode, "成长奶粉"},
        // Text before the marker is ignored; with two markers the last record counts.
        {"扫码有礼 vlm://{\"x\":1} vlm://" + kClassCode.substr(6), "成长奶粉"},
    };
    for (auto& c : cases) {
        show(c.code);
        auto board = open();
        scan(0.3);
        auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
        ASSERT_TRUE(list) << c.code;
        EXPECT_EQ(list->title(), c.title);
        EXPECT_TRUE(board->isCanSao());
        EXPECT_FALSE(board->session()->isRunning());
        EXPECT_TRUE(board->cameraView()->line()->isHidden());

        // Back on the scanner a new camera runs.
        show("nothing", CGRectMake(0, 0, 1, 1));
        // The old session is kept so the check after returning can compare by pointer.
        auto oldSession = board->session();
        nav->popViewControllerAnimated(false);
        host.advance(0.5);
        EXPECT_NE(board->session(), oldSession);
        EXPECT_TRUE(board->session()->isRunning());
        EXPECT_FALSE(board->cameraView()->line()->isHidden());
        // Returns to the root, so the next case opens a fresh scanner.
        nav->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
}

TEST_F(ScanCodeBoardTest, ADemoPictureShownToThePictureCameraOpensItsList) {
    auto picture = testshop::ServerOptions::demoDataDir() + "/codes/2-class.png";
    // The camera for this test reads a demo picture file instead of a generated frame.
    CaptureFrameSource::setTestSource([picture] { return makePictureFrameSource(picture); });
    auto board = open();
    scan(0.3);
    auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
    ASSERT_TRUE(list) << driver.viewTree();
    EXPECT_EQ(list->title(), "成长奶粉");
}

TEST_F(ScanCodeBoardTest, PlainTextIsUnrecognisedAndScanningResumesAfterTheMessage) {
    show("https://example.com/pay?to=me");
    auto board = open();
    scan(0.3);
    auto message = alertWithMessage("不能识别此二维码\n'https://example.com/pay?to=me'");
    ASSERT_TRUE(message) << driver.viewTree();
    EXPECT_EQ(message->title(), "");
    EXPECT_FALSE(board->session()->isRunning());
    EXPECT_EQ(nav->topViewController(), board);
    screenshot("scan-unrecognised");

    // The camera switches to an unreadable frame before the alert is answered, so the resumed
    // scanner cannot read the same text again.
    show("nothing", CGRectMake(0, 0, 1, 1));
    ASSERT_TRUE(driver.answerAlert("知道了"));
    scan(0.3);
    EXPECT_TRUE(board->session()->isRunning());
    EXPECT_FALSE(board->cameraView()->line()->isHidden());
    EXPECT_TRUE(driver.findAllOfType<UIAlertView>().empty());
}

TEST_F(ScanCodeBoardTest, CodesOutsideTheSquareAreNotRead) {
    // Each spot lies wholly outside the square: the top-left corner, below 398.5, and right of
    // 302.5.
    for (CGRect outside : {CGRectMake(5, 5, 60, 60), CGRectMake(110, 420, 150, 150), CGRectMake(305, 200, 65, 65)}) {
        show(kClassCode, outside);
        auto board = open();
        scan(1);
        EXPECT_EQ(nav->topViewController(), board);
        EXPECT_TRUE(board->codeString().empty());
        EXPECT_TRUE(board->session()->isRunning());
        EXPECT_TRUE(driver.findAllOfType<UIAlertView>().empty());
        nav->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
}

TEST_F(ScanCodeBoardTest, PermissionStates) {
    struct Case {
        AVAuthorizationStatus status;
        bool userAllows;
        bool permissionAlert;
        bool scans;
    } cases[] = {
        {AVAuthorizationStatus::Authorized, true, false, true},
        {AVAuthorizationStatus::NotDetermined, true, false, true},
        {AVAuthorizationStatus::NotDetermined, false, false, false},
        {AVAuthorizationStatus::Denied, true, true, false},
        {AVAuthorizationStatus::Restricted, true, true, false},
    };
    for (auto& c : cases) {
        // Resets the device for each case, so one case's status and access answer do not carry
        // into the next.
        AVCaptureDevice::resetForTesting();
        AVCaptureDevice::setAuthorizationStatus(c.status);
        AVCaptureDevice::setAccessAnswer(c.userAllows);
        show(kClassCode);
        auto board = open();
        scan(0.3);
        auto permission = alertWithMessage("请去设置中先设置应用访问相机的权限，否则无法使用此功能");
        EXPECT_EQ(bool(permission), c.permissionAlert) << int(c.status);
        // The overlay exists exactly when no permission alert is raised.
        EXPECT_EQ(bool(board->cameraView()), !c.permissionAlert) << int(c.status);
        EXPECT_EQ(bool(std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController())), c.scans) << int(c.status);
        if (permission) {
            EXPECT_EQ(permission->title(), "提示");
            screenshot("scan-denied");
            ASSERT_TRUE(driver.answerAlert("确定"));
        }
        nav->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
}

TEST_F(ScanCodeBoardTest, MalformedCodesOpenNothingAndLongTextIsCut) {
    // Marked codes that name nothing: no board, no message, scanning stays stopped.
    for (std::string code : std::vector<std::string>{"vlm://", "vlm://{not json", "vlm://[1,2]", R"(vlm://{"ActionData":{"ActionType":77}})"}) {
        show(code);
        auto board = open();
        scan(0.3);
        EXPECT_EQ(nav->topViewController(), board) << code.substr(0, 40);
        EXPECT_TRUE(driver.findAllOfType<UIAlertView>().empty()) << code.substr(0, 40);
        EXPECT_FALSE(board->session()->isRunning());
        EXPECT_TRUE(board->isCanSao());
        nav->popToRootViewControllerAnimated(false);
        host.advance(0.5);
    }
    // A long plain text is shown cut, on a character's boundary.
    std::string longText;
    // 150 repeats give 300 characters. The message must hold the first 200 and an ellipsis, ending
    // between whole characters.
    for (int i = 0; i < 150; ++i) longText += "码字";
    show(longText);
    auto board = open();
    scan(0.3);
    std::string shown;
    for (int i = 0; i < 100; ++i) shown += "码字";
    EXPECT_TRUE(alertWithMessage("不能识别此二维码\n'" + shown + "…'")) << driver.viewTree();
}

// The five bytes go into the code as raw bytes. Frames keep coming, yet exactly one "系统错误" alert
// must appear. Only the scanner leaves, so root and beneath remain.
TEST_F(ScanCodeBoardTest, ACodeWithoutTextStopsTheCameraSaysSystemErrorOnceAndClosesOnlyTheScanner) {
    auto beneath = std::make_shared<VLTableViewBoard>();
    nav->pushViewController(beneath, false);
    show(std::string("\xff\xfe\x01\x80\x81", 5), kInside, true);
    auto board = open();
    scan(1);  // frames go on coming while the board slides away
    auto alerts = driver.findAllOfType<UIAlertView>();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "提示");
    EXPECT_EQ(alerts[0]->message(), "系统错误");
    EXPECT_FALSE(board->session()->isRunning());
    EXPECT_EQ(nav->topViewController(), beneath);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(ScanCodeBoardTest, ACameraThatKeepsTheScannerWaitingLeavesTheScreenDrawingAndTouchable) {
    show(kClassCode);
    // Holding the camera blocks the first read, so the main thread is checked while a read is
    // stuck.
    hold(true);
    auto board = std::make_shared<VLScanCodeBoard>();
    nav->pushViewController(board, false);
    host.advance(AVCaptureSession::kFrameInterval);
    ASSERT_TRUE(waitFor([&] { return cameraWaiting(); }));
    // The scan line sweeps on and frames are drawn while the camera has not answered.
    auto line = board->cameraView()->line();
    auto lineAt = [&] { return line->layer()->presentation().frame().origin.y; };
    // A pixel in the middle of where the line is now, at the screenshot's two pixels a point.
    auto pixelOnLine = [&](double y) {
        auto shot = host.screenshot();
        // The screenshot has two pixels per point. Pixel x 375 is the screen's middle, and +2
        // pixels lands inside the 2-point line. A failed screenshot gives an empty RGBA.
        return shot ? pixel(*shot, 375, int(y * 2) + 2) : RGBA{};
    };
    double before = lineAt();
    RGBA lineColour = pixelOnLine(before);
    host.advance(1.25);
    double after = lineAt();
    EXPECT_GT(std::abs(after - before), 20);
    EXPECT_EQ(pixelOnLine(after), lineColour) << "the line is drawn where it has gone";
    EXPECT_NE(pixelOnLine(before), lineColour) << "and no longer where it was";
    EXPECT_TRUE(cameraWaiting()) << "still waiting for the camera";
    // The reader starts no second frame while one read is under way.
    EXPECT_EQ(CaptureFrameReader::framesInFlight(), 1u) << "no second read while one is under way";

    // Its frame, once it comes, is read like any other.
    hold(false);
    // Once released, the blocked read finishes, and its code must open the list like any other.
    ASSERT_TRUE(waitFor([] { return CaptureFrameReader::framesInFlight() == 0; }));
    host.advance(0.3);
    auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(nav->topViewController());
    ASSERT_TRUE(list) << driver.viewTree();
    EXPECT_EQ(list->title(), "成长奶粉");
}

TEST_F(ScanCodeBoardTest, AFrameThatArrivesAfterTheBackButtonIsDropped) {
    show(kClassCode);
    hold(true);
    auto board = std::make_shared<VLScanCodeBoard>();
    nav->pushViewController(board, false);
    host.advance(AVCaptureSession::kFrameInterval);
    ASSERT_TRUE(waitFor([&] { return cameraWaiting(); }));
    // The back button is pressed while the read is still blocked. Afterwards nothing is in flight,
    // and the late frame must open nothing.
    board->popBoard();
    host.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_EQ(CaptureFrameReader::framesInFlight(), 0u);
    hold(false);
    host.advance(0.5);
    // Waits until the camera thread has left its wait and returned the late frame.
    EXPECT_TRUE(waitFor([&] { return !cameraWaiting(); }));
    host.advance(0.5);
    EXPECT_EQ(nav->topViewController(), root) << "the late code opens nothing";
    EXPECT_TRUE(driver.findAllOfType<UIAlertView>().empty());
}

TEST_F(ScanCodeBoardTest, TorchSwitchAndBackGoesToTheRootBoard) {
    show("nothing", CGRectMake(0, 0, 1, 1));
    nav->pushViewController(std::make_shared<VLTableViewBoard>(), false);
    auto board = open();
    auto device = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    ASSERT_TRUE(device);
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    // Each click toggles the button's selection and the torch together. turnTorchOn also sets the
    // flash mode.
    board->rightBtnClick(*button);
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::On);
    board->rightBtnClick(*button);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::Off);
    board->turnTorchOn(true);
    EXPECT_EQ(device->torchMode(), AVCaptureTorchMode::On);
    EXPECT_EQ(device->flashMode(), AVCaptureFlashMode::On);
    board->turnTorchOn(false);
    EXPECT_EQ(device->flashMode(), AVCaptureFlashMode::Off);

    // The session is kept before the board leaves, then checked as stopped. popBoard must reach
    // the root, past the board beneath the scanner.
    auto session = board->session();
    board->popBoard();
    host.advance(0.5);
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(nav->topViewController(), root);
}

}  // namespace
