#include "kits/imagecache/ImageDownloadCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "foundation/DispatchQueue.h"
#include "foundation/Log.h"
#include "foundation/MD5.h"
#include "foundation/NSURL.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Sandbox.h"
#include "net/HTTPClient.h"
#include "net/HTTPEngine.h"
#include "uikit/graphics/ImageDecoding.h"
#include "uikit/graphics/ScaledPictures.h"
#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDownloadTimeout = 15;
// Downloads running at once; the rest wait their turn, so a fast scroll through a long
// list does not open a connection per row.
constexpr std::size_t kMaxDownloads = 6;

// The file of an address in the folder. Worked out on the queues: the first digest of a
// process sets up the crypto library's digests, a few million instructions.
std::string filePathFor(const std::string& folder, const std::string& url) {
    return (fs::path(folder) / md5Hex(url)).string();
}

double scaleFromName(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto dot = path.rfind('.');
    auto slash = path.rfind('/');
    std::string stem = path.substr(0, dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot
                                                                                                           : path.size());
    if (stem.ends_with("@3x")) return 3;
    if (stem.ends_with("@2x")) return 2;
    return 1;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    bytes = buffer.str();
    return true;
}

// Written beside the final name and renamed, so a reader never sees half a file.
void writeFile(const std::string& path, const std::string& bytes) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(partial, ignored);
            return;
        }
    }
    fs::rename(partial, path, ignored);
}

// An address as a log line shows it: a feed may send one of a megabyte.
std::string shortAddress(const std::string& url) {
    return url.size() <= 160 ? url : url.substr(0, 160) + "...";
}

std::size_t costOf(const UIImage& image) {
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

std::shared_ptr<NSError> loadError(long code, const std::string& url, const std::string& description) {
    return NSError::errorWithDomain(NSURLErrorDomain, code,
                                    Value::dictionary({{NSLocalizedDescriptionKey, Value(description)},
                                                       {NSURLErrorFailingURLStringErrorKey, Value(url)}}));
}

// The copy of a picture at the size the view that asked shows it, made on the decode
// queue so that the main thread does not filter the picture down when it draws it.
struct ScaledCopy {
    int width = 0, height = 0;
    std::shared_ptr<cairo_surface_t> pixels;
};

ScaledCopy scaledCopyFor(const UIImage& image, const ImageFit& fit, std::size_t largest) {
    if (fit.screenScale <= 0 || image.isVector() || image.isPlaceholder() || image.isResizable()) return {};
    CGSize bounds{fit.boundsWidth, fit.boundsHeight};
    if (fit.atMostImageSize)
        bounds = {std::min(bounds.width, image.size().width), std::min(bounds.height, image.size().height)};
    auto [width, height] = UIImageView::scaledCopySize(fit.contentMode, image.size(), bounds, fit.screenScale);
    if (width <= 0 || height <= 0 || (width == image.pixelWidth() && height == image.pixelHeight()) ||
        std::size_t(width) * std::size_t(height) * 4 > largest)
        return {};
    return {width, height, ScaledPictures::make(image, width, height)};
}

void keepScaledCopy(const std::shared_ptr<UIImage>& image, const ScaledCopy& copy) {
    if (image && copy.pixels) ScaledPictures::shared().keep(image, copy.width, copy.height, copy.pixels);
}

// The most bytes a copy ScaledPictures keeps may take, read on the main thread.
std::size_t largestScaledCopy() { return ScaledPictures::shared().limit() / 8; }

}  // namespace

std::shared_ptr<UIImage> decodeDownloadedImage(const std::string& url, const std::string& bytes, std::string* why,
                                               ImageFit fit) {
    return decodeImageBytes(bytes, scaleFromName(url), why, fit.width, fit.height);
}

ImageDownloadCache& ImageDownloadCache::shared() {
    // Never destroyed: queued work may still point at it while the process ends.
    static ImageDownloadCache* cache = new ImageDownloadCache();
    return *cache;
}

std::string ImageDownloadCache::diskDirectory() {
    return (fs::path(Sandbox::cachesDirectory()) / "com.velmora.imagecache").string();
}

std::uint64_t ImageDownloadCache::loadImage(const std::string& url, ImageLoadCompletion completion, ImageFit fit) {
    if (url.empty()) {
        if (completion) completion(nullptr, loadError(NSURLErrorBadURL, url, "No picture address"), ImageCacheSource::None);
        return 0;
    }
    if (auto image = imageFromMemory(url, fit)) {
        if (completion) completion(image, nullptr, ImageCacheSource::Memory);
        return 0;
    }
    std::uint64_t token = nextToken_++;
    if (url.size() > NSURL::kMaxLength && failed_.insert(url).second)
        NSLog("image cache: %s not loaded: an address of %zu characters", shortAddress(url).c_str(), url.size());
    if (failed_.contains(url)) {
        // Answered on a later turn, as any load that is not in memory.
        RunLoop::main().dispatchAsync([url, completion = std::move(completion)] {
            if (completion)
                completion(nullptr, loadError(NSURLErrorBadServerResponse, url, "The picture could not be loaded"),
                           ImageCacheSource::None);
        });
        return token;
    }
    auto [load, isNew] = loads_.try_emplace(url);
    load->second.waiters.push_back({token, std::move(completion)});
    ImageFit& asked = load->second.fit;
    if (isNew)
        asked = fit;
    else if (!asked.whole())
        asked = fit.whole() ? fit : ImageFit{std::max(asked.width, fit.width), std::max(asked.height, fit.height)};
    if (isNew) lookOnDisk(url, fit);
    return token;
}

void ImageDownloadCache::cancel(std::uint64_t token) {
    if (token == 0) return;
    for (auto& [url, load] : loads_)
        for (auto& waiter : load.waiters)
            if (waiter.token == token) waiter.completion = nullptr;
}

void ImageDownloadCache::cancelAll() {
    for (auto& [url, load] : loads_) {
        for (auto& waiter : load.waiters) waiter.completion = nullptr;
        load.kept = true;
    }
}

std::shared_ptr<UIImage> ImageDownloadCache::imageFromMemory(const std::string& url, ImageFit fit) {
    auto found = memoryIndex_.find(url);
    if (found == memoryIndex_.end()) return nullptr;
    const MemoryEntry& entry = *found->second;
    // Decoded smaller than this view shows it: not good enough.
    if (entry.reduced && (fit.whole() || fit.width > entry.image->pixelWidth() || fit.height > entry.image->pixelHeight()))
        return nullptr;
    memory_.splice(memory_.begin(), memory_, found->second);
    return found->second->image;
}

void ImageDownloadCache::lookOnDisk(const std::string& url, ImageFit fit) {
    // Only this load reads or removes the file: a write comes after it misses, once it is
    // back on the main loop, so the read needs no place in the write queue's order.
    imageDecodeQueue().async([this, url, folder = diskDirectory(), fit, largest = largestScaledCopy()] {
        std::string path = filePathFor(folder, url);
        std::string bytes;
        std::shared_ptr<UIImage> image;
        ScaledCopy copy;
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)) && !fs::is_regular_file(fs::symlink_status(path, error))) {
            // Something else where the file should be would keep every download from being
            // kept: moved out of the way, as other unreadable files are.
            setAsideUnreadableFile(path, "not a file", "image cache");
        } else if (readFile(path, bytes)) {
            image = decodeDownloadedImage(url, bytes, nullptr, fit);
            if (!image) fs::remove(path, error);  // damaged on disk: fetch it again
            else copy = scaledCopyFor(*image, fit, largest);
        }
        RunLoop::main().dispatchAsync([this, url, fit, image = std::move(image), copy = std::move(copy)] {
            // A view that asked meanwhile shows it larger than it was decoded for.
            auto load = loads_.find(url);
            const ImageFit& asked = load != loads_.end() ? load->second.fit : fit;
            if (image && image->scale() < scaleFromName(url) &&
                (asked.whole() || asked.width > image->pixelWidth() || asked.height > image->pixelHeight())) {
                lookOnDisk(url, asked);
                return;
            }
            if (image) {
                keepScaledCopy(image, copy);
                finish(url, image, nullptr, ImageCacheSource::Disk);
            } else
                download(url);
        });
    });
}

void ImageDownloadCache::download(const std::string& url) {
    // The views that asked may all have been given other addresses while the disk was
    // read (the lookups come back in any order from several queues): nothing to fetch.
    if (!anyoneWaitsFor(url)) {
        loads_.erase(url);
        return;
    }
    if (activeDownloads_ >= kMaxDownloads) {
        waitingDownloads_.push_back(url);
        return;
    }
    startDownload(url);
}

bool ImageDownloadCache::anyoneWaitsFor(const std::string& url) const {
    auto found = loads_.find(url);
    if (found == loads_.end()) return false;
    if (found->second.kept) return true;
    for (auto& waiter : found->second.waiters)
        if (waiter.completion) return true;
    return false;
}

void ImageDownloadCache::startWaitingDownloads() {
    while (activeDownloads_ < kMaxDownloads && !waitingDownloads_.empty()) {
        std::string url = std::move(waitingDownloads_.front());
        waitingDownloads_.pop_front();
        // Every view that asked has since been given another address: nothing to fetch.
        if (anyoneWaitsFor(url))
            startDownload(url);
        else
            loads_.erase(url);
    }
}

void ImageDownloadCache::startDownload(const std::string& url) {
    ++downloadCount_;
    ++activeDownloads_;
    HTTPRequest request;
    request.url = url;
    request.timeoutInterval = kDownloadTimeout;
    request.caFile = HTTPClient::defaultCAFile();
    HTTPEngine::shared().start(std::move(request), [this, url](HTTPResponse response, std::shared_ptr<NSError> error) {
        --activeDownloads_;
        startWaitingDownloads();
        if (error) {
            // Transport errors are not remembered: the next request tries again.
            NSLog("image cache: %s not loaded: %s", shortAddress(url).c_str(), error->localizedDescription().c_str());
            finish(url, nullptr, std::move(error), ImageCacheSource::None);
            return;
        }
        if (response.statusCode < 200 || response.statusCode > 299) {
            NSLog("image cache: %s not loaded: HTTP status %ld", shortAddress(url).c_str(), response.statusCode);
            failed_.insert(url);
            finish(url, nullptr,
                       loadError(NSURLErrorBadServerResponse, url,
                                 "The server answered with status " + std::to_string(response.statusCode)),
                       ImageCacheSource::None);
            return;
        }
        auto load = loads_.find(url);
        ImageFit fit = load != loads_.end() ? load->second.fit : ImageFit{};
        imageWorkQueue().async([this, url, folder = diskDirectory(), fit, largest = largestScaledCopy(),
                                bytes = std::move(response.body)] {
            std::string path = filePathFor(folder, url);
            std::string why;
            auto image = decodeDownloadedImage(url, bytes, &why, fit);
            ScaledCopy copy;
            if (image) {
                copy = scaledCopyFor(*image, fit, largest);
                writeFile(path, bytes);
            }
            RunLoop::main().dispatchAsync([this, url, image = std::move(image), copy = std::move(copy),
                                           why = std::move(why)] {
                if (image) {
                    keepScaledCopy(image, copy);
                    finish(url, image, nullptr, ImageCacheSource::Network);
                    return;
                }
                NSLog("image cache: %s not shown: %s", shortAddress(url).c_str(), why.c_str());
                failed_.insert(url);
                finish(url, nullptr, loadError(NSURLErrorCannotDecodeContentData, url, "The picture could not be decoded"),
                       ImageCacheSource::None);
            });
        });
    });
}

void ImageDownloadCache::finish(const std::string& url, std::shared_ptr<UIImage> image, std::shared_ptr<NSError> error,
                                                ImageCacheSource source) {
    auto found = loads_.find(url);
    if (found == loads_.end()) return;
    auto waiters = std::move(found->second.waiters);
    loads_.erase(found);
    if (image) remember(url, image);
    for (auto& waiter : waiters)
        if (waiter.completion) waiter.completion(image, error, source);
}

void ImageDownloadCache::remember(const std::string& url, const std::shared_ptr<UIImage>& image) {
    auto found = memoryIndex_.find(url);
    if (found != memoryIndex_.end()) {
        memoryCost_ -= found->second->cost;
        memory_.erase(found->second);
        memoryIndex_.erase(found);
    }
    std::size_t cost = costOf(*image);
    // A picture decoded whole (a PNG, or a JPEG that needed every pixel) serves any size.
    memory_.push_front({url, image, cost, image->scale() < scaleFromName(url)});
    memoryIndex_[url] = memory_.begin();
    memoryCost_ += cost;
    evict();
}

void ImageDownloadCache::evict() {
    // The newest picture stays even when it alone is over the limit: it is on screen.
    while (memoryCost_ > memoryLimit_ && memory_.size() > 1) {
        auto& oldest = memory_.back();
        memoryCost_ -= oldest.cost;
        memoryIndex_.erase(oldest.url);
        memory_.pop_back();
    }
}

void ImageDownloadCache::setMemoryLimit(std::size_t bytes) {
    memoryLimit_ = bytes;
    ScaledPictures::shared().setLimit(bytes / 4);
    evict();
}

void ImageDownloadCache::clearMemory() {
    ScaledPictures::shared().clear();
    memory_.clear();
    memoryIndex_.clear();
    memoryCost_ = 0;
    failed_.clear();
}

std::uint64_t ImageDownloadCache::diskSize() const {
    std::uint64_t total = 0;
    std::error_code error;
    for (fs::directory_iterator it(diskDirectory(), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) {
            auto size = it->file_size(error);
            if (!error) total += size;
        }
    return total;
}

std::size_t ImageDownloadCache::diskFileCount() const {
    std::size_t count = 0;
    std::error_code error;
    for (fs::directory_iterator it(diskDirectory(), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) ++count;
    return count;
}

void ImageDownloadCache::clearDisk(std::function<void()> completion) {
    std::string folder = diskDirectory();
    // On the queue that writes the files, so no write under way lands after the clear.
    imageWorkQueue().async([folder, completion = std::move(completion)] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        RunLoop::main().dispatchAsync([completion] {
            if (completion) completion();
        });
    });
}
