#include "web/WebImageCache.h"

#include <cairo.h>

#include "foundation/Log.h"
#include "uikit/graphics/ImageDecoding.h"
#include "uikit/graphics/UIImage.h"
#include "web/WebFetcher.h"

WebImageCache& WebImageCache::shared() {
    static WebImageCache cache;
    return cache;
}

void WebImageCache::request(const std::string& url, std::function<void()> ready) {
    auto found = entries_.find(url);
    if (found != entries_.end()) {
        if (found->second.state == Entry::State::Loading && ready) found->second.waiting.push_back(std::move(ready));
        return;
    }
    Entry& entry = entries_[url];
    if (ready) entry.waiting.push_back(std::move(ready));
    unsigned generation = generation_;
    webFetcher()(url, 30, [this, url, generation](WebResponse response, std::shared_ptr<NSError> error) {
        if (error || response.statusCode >= 400) {
            if (generation != generation_) return;
            auto it = entries_.find(url);
            if (it == entries_.end()) return;
            NSLog("web: picture %s not loaded: %s", url.c_str(),
                         error ? error->localizedDescription().c_str()
                               : ("HTTP status " + std::to_string(response.statusCode)).c_str());
            it->second.state = Entry::State::Failed;
            it->second.waiting.clear();
            return;
        }
        // Decoded on the image queue shared with the image download cache.
        decodeImageInBackground(std::move(response.body), 1,
                                [this, url, generation](std::shared_ptr<UIImage> image, const std::string& why) {
                                    arrived(url, generation, image, why);
                                });
    });
}

void WebImageCache::arrived(const std::string& url, unsigned generation, const std::shared_ptr<UIImage>& image,
                            const std::string& why) {
    if (generation != generation_) return;
    auto it = entries_.find(url);
    if (it == entries_.end()) return;
    if (image)
        it->second.surface = std::shared_ptr<cairo_surface_t>(cairo_surface_reference(image->surface()), cairo_surface_destroy);
    if (!it->second.surface) {
        NSLog("web: picture %s not shown: %s", url.c_str(), why.c_str());
        it->second.state = Entry::State::Failed;
        it->second.waiting.clear();
        return;
    }
    it->second.state = Entry::State::Ready;
    auto waiting = std::move(it->second.waiting);
    it->second.waiting.clear();
    for (auto& ready : waiting) ready();
}

cairo_surface_t* WebImageCache::surface(const std::string& url) const {
    auto it = entries_.find(url);
    return it == entries_.end() ? nullptr : it->second.surface.get();
}

std::shared_ptr<cairo_surface_t> WebImageCache::picture(const std::string& url) const {
    auto it = entries_.find(url);
    return it == entries_.end() ? nullptr : it->second.surface;
}

void WebImageCache::removeFinished() {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.state != Entry::State::Loading; });
}

void WebImageCache::clear() {
    entries_.clear();
    ++generation_;
}
