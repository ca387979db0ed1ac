#include "capture/CaptureFrameReader.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "capture/AVCaptureDevice.h"
#include "foundation/RunLoop.h"

namespace {
std::size_t gFramesInFlight = 0;  // main thread only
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
    // Detached: a camera that never answers must not hold up whoever stops the reader.
    std::thread([shared = shared_, device = device_] {
        for (;;) {
            {
                std::unique_lock lock(shared->mutex);
                shared->wake.wait(lock, [&] { return shared->wanted || shared->stopped; });
                if (shared->stopped) return;
                shared->wanted = false;
            }
            auto frame = device->readFrame();
            RunLoop::main().dispatchAsync([shared, frame] { shared->handOver(frame); });
        }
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
