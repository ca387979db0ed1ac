#include "capture/CaptureFrameReader.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "capture/AVCaptureDevice.h"
#include "foundation/ProcessExit.h"
#include "foundation/RunLoop.h"

namespace {
std::size_t gFramesInFlight = 0;  // main thread only

// What the readers' threads do with a camera or a picture decoder, for the exit to wait on.
struct CameraWork {
    std::mutex mutex;
    std::condition_variable changed;
    int underWay = 0;
    bool ending = false;
};

// Never destroyed: readers' threads use it while static objects go away.
CameraWork& cameraWork() {
    static auto* work = new CameraWork();
    return *work;
}

// Once the process ends, the thread stays here for good instead.
void beginCameraWork() {
    CameraWork& work = cameraWork();
    std::unique_lock lock(work.mutex);
    work.changed.wait(lock, [&] { return !work.ending; });
    ++work.underWay;
}

void endCameraWork() {
    CameraWork& work = cameraWork();
    {
        std::lock_guard lock(work.mutex);
        --work.underWay;
    }
    work.changed.notify_all();
}

bool cameraWorkEndedBy(ProcessExit::Deadline deadline) {
    CameraWork& work = cameraWork();
    std::unique_lock lock(work.mutex);
    work.ending = true;
    if (work.changed.wait_until(lock, deadline, [&] { return work.underWay == 0; })) return true;
    std::fprintf(stderr, "exit: a camera frame is still being read\n");
    return false;
}
}  // namespace

// What the reading thread and the main loop share; it outlives the reader while a read
// is under way.
struct CaptureFrameReader::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool wanted = false;   // a frame is asked for and the thread has not taken the request
    bool stopped = false;  // the reader is gone
    // Main thread only.
    bool inFlight = false;
    Delivery delivery;

    void handOver(const std::shared_ptr<UIImage>& frame) {
        if (!inFlight) return;  // dropped when the reader stopped
        inFlight = false;
        --gFramesInFlight;
        // A copy: the delivery may stop the reader, which lets go of its own.
        auto deliver = delivery;
        if (deliver) deliver(frame);
    }
};

CaptureFrameReader::CaptureFrameReader(std::shared_ptr<AVCaptureDevice> device, Delivery delivery)
    : device_(std::move(device)), shared_(std::make_shared<Shared>()) {
    shared_->delivery = std::move(delivery);
    static const bool waitedForAtExit = (ProcessExit::addWorkers(cameraWorkEndedBy), true);
    (void)waitedForAtExit;
    // Detached: a camera that never answers must not hold up whoever stops the reader. An
    // exit waits for a read under way, and for the thread letting go of the camera.
    std::thread([shared = shared_, device = device_]() mutable {
        for (;;) {
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->wanted || shared->stopped; });
                if (shared->stopped) break;
                shared->wanted = false;
            }
            beginCameraWork();
            RunLoop::main().dispatchAsync([shared, frame = device->readFrame()] { shared->handOver(frame); });
            endCameraWork();
        }
        beginCameraWork();
        shared.reset();
        device.reset();
        endCameraWork();
    }).detach();
}

CaptureFrameReader::~CaptureFrameReader() {
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stopped = true;
    }
    shared_->wake.notify_one();
    shared_->delivery = nullptr;
    if (shared_->inFlight) {
        shared_->inFlight = false;
        --gFramesInFlight;
    }
}

void CaptureFrameReader::requestFrame() {
    if (shared_->inFlight) return;
    shared_->inFlight = true;
    ++gFramesInFlight;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->wanted = true;
    }
    shared_->wake.notify_one();
}

bool CaptureFrameReader::isReading() const { return shared_->inFlight; }

std::size_t CaptureFrameReader::framesInFlight() { return gFramesInFlight; }
