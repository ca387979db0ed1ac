/*
 * Runs a capture session on the main loop. A repeating timer asks the first input's device for a
 * frame through a CaptureFrameReader, and the reader's delivery passes each frame to the live
 * preview layers and then to a copy of the outputs list. isRunning reports whether the timer
 * exists, so stopping drops the timer and the reader together, and a late frame finds the session
 * stopped and is ignored. Every change to inputs or outputs refreshes each output's hasInput_
 * flag.
 */
#include "capture/AVCaptureSession.h"

#include <algorithm>

#include "capture/AVCaptureDevice.h"
#include "capture/AVCaptureVideoPreviewLayer.h"
#include "capture/CaptureFrameReader.h"
#include "foundation/RunLoop.h"

std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithDevice(
    const std::shared_ptr<AVCaptureDevice>& device, std::shared_ptr<NSError>* error) {
    // The error is built only when the caller gave somewhere to put it; on failure the input is
    // nullptr either way.
    auto fail = [&](long code, const char* why) -> std::shared_ptr<AVCaptureDeviceInput> {
        if (error) *error = NSError::errorWithDomain("AVFoundationErrorDomain", code, Value::dictionary({{"NSLocalizedDescription", Value(why)}}));
        return nullptr;
    };
    if (!device) return fail(-11814, "Cannot Record");
    if (!AVCaptureDevice::askWhenNotDetermined()) return fail(-11852, "Cannot use the camera");
    return std::make_shared<AVCaptureDeviceInput>(device);
}

AVCaptureSession::AVCaptureSession() = default;

AVCaptureSession::~AVCaptureSession() {
    if (timer_) timer_->invalidate();
}

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureInput>& input) const {
    // A second input is refused even when it is a different device, so inputs_ holds at most one
    // entry.
    return input && inputs_.empty();
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureInput>& input) {
    if (!canAddInput(input)) return;
    inputs_.push_back(input);
    noteInputs();
}

void AVCaptureSession::removeInput(const std::shared_ptr<AVCaptureInput>& input) {
    inputs_.erase(std::remove(inputs_.begin(), inputs_.end(), input), inputs_.end());
    noteInputs();
}

bool AVCaptureSession::canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const {
    // Duplicates are detected by comparing pointers, so a second add of the same output object is
    // refused.
    return output && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void AVCaptureSession::addOutput(const std::shared_ptr<AVCaptureOutput>& output) {
    if (!canAddOutput(output)) return;
    outputs_.push_back(output);
    // Called here too, so a newly added output learns whether an input is already attached.
    noteInputs();
}

void AVCaptureSession::noteInputs() {
    for (auto& output : outputs_) output->hasInput_ = !inputs_.empty();
}

void AVCaptureSession::addPreviewLayer(const std::shared_ptr<AVCaptureVideoPreviewLayer>& layer) {
    previews_.push_back(layer);
}

void AVCaptureSession::startRunning() {
    if (timer_) return;
    // The timer holds only a weak reference, so the repeating timer does not keep a released
    // session alive.
    std::weak_ptr<AVCaptureSession> weak = std::static_pointer_cast<AVCaptureSession>(shared_from_this());
    timer_ = NSTimer::timer(kFrameInterval, true, [weak](NSTimer&) {
        if (auto session = weak.lock()) session->askForFrame();
    });
    RunLoop::main().addTimer(timer_, RunLoopMode::Common);
}

void AVCaptureSession::stopRunning() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
    reader_.reset();
}

void AVCaptureSession::askForFrame() {
    if (inputs_.empty()) return;
    auto input = std::dynamic_pointer_cast<AVCaptureDeviceInput>(inputs_.front());
    if (!input || !input->device() || !input->device()->deliversFrames()) return;
    // A new reader is made when the input's device differs from the reader's. Replacing reader_
    // destroys the old reader, which drops any frame it still had in flight.
    if (!reader_ || reader_->device() != input->device()) {
        std::weak_ptr<AVCaptureSession> weak = std::static_pointer_cast<AVCaptureSession>(shared_from_this());
        reader_ = std::make_unique<CaptureFrameReader>(input->device(), [weak](const std::shared_ptr<UIImage>& frame) {
            if (auto session = weak.lock()) session->deliverFrame(frame);
        });
    }
    // requestFrame does nothing while a frame is still being read, so a slow camera skips ticks
    // instead of queueing them.
    reader_->requestFrame();
}

void AVCaptureSession::deliverFrame(const std::shared_ptr<UIImage>& frame) {
    // A frame that arrives after stopRunning or removeInput is dropped here.
    if (!frame || !isRunning() || inputs_.empty()) return;
    for (auto& weak : previews_)
        if (auto layer = weak.lock()) layer->showFrame(frame);
    // An output's delegate may stop the session or change its outputs.
    auto outputs = outputs_;
    // isRunning is checked before each output, because an earlier output may have stopped the
    // session.
    for (auto& output : outputs) {
        if (!isRunning()) break;
        output->captureFrame(frame);
    }
}
