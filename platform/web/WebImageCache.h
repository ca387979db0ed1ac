#pragma once
// Pictures of web pages, fetched once per address and kept for every page of the process,
// the least recently used going first past a byte limit. A page keeps the pictures it
// has drawn with, so a picture let go here stays on the pages that show it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
class UIImage;

class WebImageCache {
public:
    static WebImageCache& shared();

    // Starts fetching a picture that is not known yet. `ready` runs once when it has
    // arrived and been decoded (off the main loop, on a later turn); never when the
    // fetch or the decoding fails.
    void request(const std::string& url, std::function<void()> ready);
    // The decoded picture, or nullptr while it is missing.
    cairo_surface_t* surface(const std::string& url) const;
    std::shared_ptr<cairo_surface_t> picture(const std::string& url) const;
    // Forgets every picture (and every waiting load).
    void clear();
    // Forgets the pictures that have arrived or failed, so later pages fetch them again;
    // loads under way go on.
    void removeFinished();

    // Bytes held for the pictures that arrived and the addresses that failed.
    std::size_t cost() const { return cost_; }
    std::size_t count() const { return entries_.size(); }
    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t bytes);

private:
    struct Entry {
        enum class State { Loading, Ready, Failed } state = State::Loading;
        std::shared_ptr<cairo_surface_t> surface;
        std::vector<std::function<void()>> waiting;
        std::size_t cost = 0;                         // once finished
        std::list<std::string>::iterator recent;      // its place in recent_, once finished
    };
    void arrived(const std::string& url, unsigned generation, const std::shared_ptr<UIImage>& image,
                 const std::string& why);
    // Counts a finished entry in and lets the least recently used go past the limit.
    void finish(std::map<std::string, Entry>::iterator it, Entry::State state);
    void touch(const Entry& entry) const;

    std::map<std::string, Entry> entries_;
    mutable std::list<std::string> recent_;  // finished entries, most recently used first
    std::size_t cost_ = 0;
    std::size_t limit_ = 16u << 20;
    unsigned generation_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
