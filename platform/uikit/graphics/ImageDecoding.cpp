/*
 * Hands out the queues that picture work runs on and turns encoded bytes into a UIImage.
 * decodeImageBytes calls ImageCodec::decode and wraps the surface it returns.
 * decodeImageInBackground runs that on the serial work queue and posts the result back to the main
 * run loop.
 */
#include "uikit/graphics/ImageDecoding.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <thread>

#include "foundation/DispatchQueue.h"
#include "foundation/RunLoop.h"
#include "uikit/graphics/ImageCodec.h"
#include "uikit/graphics/UIImage.h"

DispatchQueue& imageWorkQueue() {
    static DispatchQueue& queue = DispatchQueue::make("image-work");
    return queue;
}

DispatchQueue& imageDecodeQueue() {
    // Half the hardware threads, held between 1 and 3: 8 threads give 3 queues, 2 give 1, and a
    // hardware_concurrency of 0 also gives 1.
    static const unsigned count = std::clamp(std::thread::hardware_concurrency() / 2, 1u, 3u);
    static std::array<DispatchQueue*, 3> queues{};
    static std::once_flag made;
    std::call_once(made, [] {
        for (unsigned i = 0; i < count; ++i) queues[i] = &DispatchQueue::make("image-decode-" + std::to_string(i + 1));
    });
    // Each call takes the next ticket atomically, so callers on any thread are spread over the
    // queues in turn: with 3 queues, image-decode-1, -2, -3, then -1 again.
    static std::atomic<unsigned> next{0};
    return *queues[next++ % count];
}

std::shared_ptr<UIImage> decodeImageBytes(const std::string& bytes, double scale, std::string* why, int fitWidth,
                                          int fitHeight) {
    double reduction = 1;
    cairo_surface_t* surface =
        ImageCodec::decode(Bytes(bytes.begin(), bytes.end()), why, fitWidth, fitHeight, &reduction);
    if (!surface) return nullptr;
    // A scale of 0 or less counts as 1. Dividing by the reduction keeps the size in points: a
    // scale-2 picture decoded with reduction 2 gets scale 1.
    auto image = std::make_shared<UIImage>(surface, (scale > 0 ? scale : 1) / reduction);
    cairo_surface_destroy(surface);  // the image holds its own reference
    return image;
}

void decodeImageInBackground(std::string bytes, double scale,
                             std::function<void(std::shared_ptr<UIImage>, const std::string& why)> done) {
    imageWorkQueue().async([bytes = std::move(bytes), scale, done = std::move(done)]() mutable {
        std::string why;
        auto image = decodeImageBytes(bytes, scale, &why);
        RunLoop::main().dispatchAsync([image = std::move(image), why = std::move(why), done = std::move(done)] {
            if (done) done(image, why);
        });
    });
}
