/*
 * Keeps one decoded picture per address, shared by all pages, and evicts the least recently used
 * by an estimated byte cost. request starts at most one fetch per address and queues its
 * callbacks. The reply is decoded off the main loop, and arrived stores the surface and runs the
 * callbacks. finish prices the entry, moves it to the front of recent_ and evicts. Only finished
 * entries are counted in recent_ and cost_, and generation_ lets clear disown fetches that are
 * still running.
 */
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
        // A finished entry is only marked as recent; its callback is neither queued nor run.
        if (found->second.state == Entry::State::Loading && ready) found->second.waiting.push_back(std::move(ready));
        touch(found->second);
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
            // A transport error or a status of 400 or more fails the entry, and its waiting
            // callbacks are dropped.
            finish(it, Entry::State::Failed);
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
        finish(it, Entry::State::Failed);
        return;
    }
    // The callbacks are moved out first because finish clears them. They run after finish, which
    // never evicts the newest entry, so each callback can read the picture.
    auto waiting = std::move(it->second.waiting);
    finish(it, Entry::State::Ready);
    for (auto& ready : waiting) ready();
}

void WebImageCache::finish(std::map<std::string, Entry>::iterator it, Entry::State state) {
    Entry& entry = it->second;
    entry.state = state;
    entry.waiting.clear();
    // The address and the map's node count too, so failed addresses are bounded as well.
    entry.cost = it->first.size() + sizeof(Entry) + 64;
    if (entry.surface)
        entry.cost += std::size_t(cairo_image_surface_get_stride(entry.surface.get())) *
                      std::size_t(cairo_image_surface_get_height(entry.surface.get()));
    recent_.push_front(it->first);
    entry.recent = recent_.begin();
    cost_ += entry.cost;
    // The newest stays even when it alone is past the limit: its page is waiting for it.
    while (cost_ > limit_ && recent_.size() > 1) {
        auto oldest = entries_.find(recent_.back());
        cost_ -= oldest->second.cost;
        recent_.pop_back();
        entries_.erase(oldest);
    }
}

void WebImageCache::touch(const Entry& entry) const {
    // A loading entry has no place in recent_ yet, so its iterator is not spliced.
    if (entry.state != Entry::State::Loading) recent_.splice(recent_.begin(), recent_, entry.recent);
}

void WebImageCache::setLimit(std::size_t bytes) {
    limit_ = bytes;
    // Unlike finish, this can evict every entry and leave the cache empty.
    while (cost_ > limit_ && !recent_.empty()) {
        auto oldest = entries_.find(recent_.back());
        cost_ -= oldest->second.cost;
        recent_.pop_back();
        entries_.erase(oldest);
    }
}

cairo_surface_t* WebImageCache::surface(const std::string& url) const {
    return picture(url).get();
}

std::shared_ptr<cairo_surface_t> WebImageCache::picture(const std::string& url) const {
    auto it = entries_.find(url);
    if (it == entries_.end()) return nullptr;
    touch(it->second);
    return it->second.surface;
}

void WebImageCache::removeFinished() {
    // Loading entries stay so their fetches can still land. recent_ and cost_ held only finished
    // entries, so both start again from zero.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.state != Entry::State::Loading; });
    recent_.clear();
    cost_ = 0;
}

void WebImageCache::clear() {
    entries_.clear();
    recent_.clear();
    cost_ = 0;
    // Callbacks from fetches started before this point see a different generation and do nothing.
    ++generation_;
}
