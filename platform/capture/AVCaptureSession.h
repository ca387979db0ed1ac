#pragma once
// A capture session: device inputs feed the outputs and the preview layers while it runs.
// Ten times a second (the main loop's timer, in every mode, so a test moves the clock) it
// asks for a frame; the frame is read on a thread of its own (CaptureFrameReader) and
// handed to the previews and outputs on a later turn of the main loop. A frame that
// arrives after the session stopped is dropped.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

#include "foundation/NSError.h"

class AVCaptureDevice;
class AVCaptureVideoPreviewLayer;
class CaptureFrameReader;
class NSTimer;
class UIImage;

inline const std::string AVCaptureSessionPresetHigh = "AVCaptureSessionPresetHigh";

class AVCaptureInput : public NSObject {
public:
    std::string className() const override { return "AVCaptureInput"; }
};

class AVCaptureDeviceInput : public AVCaptureInput {
public:
    // nullptr (and the error) for no device, or when the user does not allow the camera.
    static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithDevice(const std::shared_ptr<AVCaptureDevice>& device,
                                                                       std::shared_ptr<NSError>* error = nullptr);
    std::string className() const override { return "AVCaptureDeviceInput"; }
    const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

    explicit AVCaptureDeviceInput(std::shared_ptr<AVCaptureDevice> device) : device_(std::move(device)) {}

private:
    std::shared_ptr<AVCaptureDevice> device_;
};

class AVCaptureOutput : public NSObject {
public:
    std::string className() const override { return "AVCaptureOutput"; }
    // A frame from the session's input.
    virtual void captureFrame(const std::shared_ptr<UIImage>& frame) = 0;
    // Whether the output's session has an input now.
    bool hasInput() const { return hasInput_; }

private:
    friend class AVCaptureSession;
    bool hasInput_ = false;
};

class AVCaptureSession : public NSObject {
public:
    static constexpr double kFrameInterval = 0.1;

    AVCaptureSession();
    std::string className() const override { return "AVCaptureSession"; }
    ~AVCaptureSession() override;

    const std::string& sessionPreset() const { return preset_; }
    void setSessionPreset(std::string preset) { preset_ = std::move(preset); }

    // One device input at a time.
    bool canAddInput(const std::shared_ptr<AVCaptureInput>& input) const;
    void addInput(const std::shared_ptr<AVCaptureInput>& input);
    void removeInput(const std::shared_ptr<AVCaptureInput>& input);
    bool canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const;
    void addOutput(const std::shared_ptr<AVCaptureOutput>& output);
    const std::vector<std::shared_ptr<AVCaptureInput>>& inputs() const { return inputs_; }
    const std::vector<std::shared_ptr<AVCaptureOutput>>& outputs() const { return outputs_; }

    void startRunning();
    void stopRunning();
    bool isRunning() const { return timer_ != nullptr; }

    // A preview layer on this session (AVCaptureVideoPreviewLayer calls it).
    void addPreviewLayer(const std::shared_ptr<AVCaptureVideoPreviewLayer>& layer);

private:
    void askForFrame();
    void deliverFrame(const std::shared_ptr<UIImage>& frame);
    void noteInputs();

    std::string preset_ = AVCaptureSessionPresetHigh;
    std::vector<std::shared_ptr<AVCaptureInput>> inputs_;
    std::vector<std::shared_ptr<AVCaptureOutput>> outputs_;
    std::vector<std::weak_ptr<AVCaptureVideoPreviewLayer>> previews_;
    std::shared_ptr<NSTimer> timer_;
    std::unique_ptr<CaptureFrameReader> reader_;
};

VELMORA_PLATFORM_EXPORT_END
