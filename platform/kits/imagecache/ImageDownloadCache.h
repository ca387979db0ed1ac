#pragma once
// Remote pictures, downloaded once and kept: decoded pictures in memory (bounded, the
// least recently used go first) and the downloaded bytes on disk under the sandbox's
// caches folder, where they outlive the process.
//
// Everything here is called on the main loop. Reading the disk, decoding and writing
// happen on a queue of their own; results arrive on a later turn of the main loop.
// A picture in memory is answered at once. Several requests for one address share one
// download; a few downloads run at once and the rest wait their turn. An address that
// answered with an error status, with bytes that are not a picture or with a picture of
// more pixels than a picture may have (uikit/graphics/ImageHeader.h) is logged once and
// not asked again until the memory is cleared.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/NSError.h"

class UIImage;
enum class UIViewContentMode;

// Where a picture came from.
enum class ImageCacheSource { None, Memory, Disk, Network };

// The pixels a picture is shown at, so that it need not be decoded larger (a JPEG is
// decoded at the smallest of its eighths that covers them); 0 x 0 asks for it whole.
struct ImageFit {
    int width = 0, height = 0;
    // An image view that draws the picture scaled into its bounds gives them in points,
    // with the screen's scale and its content mode: the decode queue then also makes the
    // copy the view draws from (uikit/graphics/ScaledPictures.h), so the main thread
    // only sets the finished picture. A scale of 0 asks for no copy. A button with only an
    // image lays its image view at the picture's own size, no larger than the bounds.
    double boundsWidth = 0, boundsHeight = 0, screenScale = 0;
    UIViewContentMode contentMode{};
    bool atMostImageSize = false;
    bool whole() const { return width <= 0 || height <= 0; }
};

// The picture, or nullptr with the error that kept it away.
using ImageLoadCompletion =
    std::function<void(std::shared_ptr<UIImage> image, std::shared_ptr<NSError> error, ImageCacheSource source)>;

class ImageDownloadCache {
public:
    static ImageDownloadCache& shared();

    // Loads the picture at the address. With the picture in memory the completion runs
    // before this returns; otherwise on a later turn of the main loop. Answers a token
    // for cancel() (0 when the completion has already run). A picture kept smaller than
    // `fit` asks is read again from disk at the larger size.
    std::uint64_t loadImage(const std::string& url, ImageLoadCompletion completion, ImageFit fit = {});
    // The completion of that load will not run; a running download goes on for the
    // others, one not started yet (its file still being looked for, or waiting its turn)
    // is dropped once nobody waits for it.
    void cancel(std::uint64_t token);
    // No completion waiting now will run; views keep what they show until asked again.
    // The downloads go on and their pictures are kept.
    void cancelAll();

    // The picture when it is in memory at least as large as `fit`, without touching the
    // disk or the network.
    std::shared_ptr<UIImage> imageFromMemory(const std::string& url, ImageFit fit = {});

    // Bytes the pictures in memory take (4 per pixel) and the most they may take. The
    // copies of pictures scaled to their size on screen (ScaledPictures) are bounded with
    // them, by a quarter of the limit, and cleared with them.
    std::size_t memoryCost() const { return memoryCost_; }
    std::size_t memoryLimit() const { return memoryLimit_; }
    void setMemoryLimit(std::size_t bytes);
    void clearMemory();

    // The folder of the downloaded files, the bytes they take and their number.
    static std::string diskDirectory();
    std::uint64_t diskSize() const;
    std::size_t diskFileCount() const;
    // Removes every downloaded file; the completion runs on the main loop afterwards.
    // Pictures in memory stay.
    void clearDisk(std::function<void()> completion = {});

    // The number of downloads started so far (for tests and the activity log).
    std::size_t downloadCount() const { return downloadCount_; }
    // Pictures being looked up on disk, downloaded or decoded: 0 once every asked-for
    // picture has been answered.
    std::size_t loadingCount() const { return loads_.size(); }

private:
    ImageDownloadCache() = default;

    struct Waiter {
        std::uint64_t token;
        ImageLoadCompletion completion;
    };
    struct Load {
        std::vector<Waiter> waiters;
        ImageFit fit;       // the largest any waiter asked for
        bool kept = false;  // fetched even with nobody waiting (cancelAll)
    };
    struct MemoryEntry {
        std::string url;
        std::shared_ptr<UIImage> image;
        std::size_t cost;
        bool reduced;  // decoded smaller than whole, for the views that asked
    };

    void lookOnDisk(const std::string& url, ImageFit fit);
    void download(const std::string& url);
    void startDownload(const std::string& url);
    void startWaitingDownloads();
    bool anyoneWaitsFor(const std::string& url) const;
    void finish(const std::string& url, std::shared_ptr<UIImage> image, std::shared_ptr<NSError> error,
                ImageCacheSource source);
    void remember(const std::string& url, const std::shared_ptr<UIImage>& image);
    void evict();

    std::unordered_map<std::string, Load> loads_;
    std::set<std::string> failed_;
    std::list<MemoryEntry> memory_;  // most recently used first
    std::unordered_map<std::string, std::list<MemoryEntry>::iterator> memoryIndex_;
    std::size_t memoryCost_ = 0;
    std::size_t memoryLimit_ = 64u << 20;
    std::uint64_t nextToken_ = 1;
    std::size_t downloadCount_ = 0;
    std::size_t activeDownloads_ = 0;
    std::deque<std::string> waitingDownloads_;  // in the order asked
};

// Decodes downloaded bytes (PNG or JPEG) into a picture; nullptr, with the reason in
// `why` when given, for anything else and for a picture of too many pixels. A file name
// ending "@2x" or "@3x" before its extension sets the scale. A JPEG is decoded no larger
// than `fit` needs. Safe off the main thread.
std::shared_ptr<UIImage> decodeDownloadedImage(const std::string& url, const std::string& bytes,
                                               std::string* why = nullptr, ImageFit fit = {});

VELMORA_PLATFORM_EXPORT_END
