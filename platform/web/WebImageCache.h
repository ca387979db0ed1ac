#pragma once
// Pictures of web pages, fetched once per address and kept for every page of the process.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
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

private:
    struct Entry {
        enum class State { Loading, Ready, Failed } state = State::Loading;
        std::shared_ptr<cairo_surface_t> surface;
        std::vector<std::function<void()>> waiting;
    };
    void arrived(const std::string& url, unsigned generation, const std::shared_ptr<UIImage>& image,
                 const std::string& why);

    std::map<std::string, Entry> entries_;
    unsigned generation_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
