#pragma once
// Bitmaps scaled once to the pixel size they are shown at. Filtering a picture down to a
// cell's size costs far more than copying pixels; a list scrolled back, or a reused row
// given a picture it showed before, finds the copy here and draws it 1:1. Copies are
// kept per picture and size, the least recently used going first past a byte limit
// (the image download cache sets it, a share of its own); a copy whose picture has gone
// is dropped at the next insertion. Main thread (drawing) only, but for make(): the image
// cache makes the copies of pictures it decodes on its decode queues and keeps them here.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;
class UIImage;

class ScaledPictures {
public:
    static ScaledPictures& shared();

    // The bitmap `image` at exactly width x height pixels (made now when not kept; its
    // own pixels when that is its size);
    // nullptr for a vector, stretchable or placeholder image, a size of nothing, or a
    // copy too large to keep (more than an eighth of the limit).
    std::shared_ptr<cairo_surface_t> picture(const std::shared_ptr<UIImage>& image, int width, int height);

    // `image` drawn at width x height pixels, as picture() would keep it; nullptr for a
    // size of nothing or pixels that could not be had. Safe on any thread for an image
    // no other thread uses yet (its halvings are made on the way).
    static std::shared_ptr<cairo_surface_t> make(const UIImage& image, int width, int height);
    // Keeps a copy made by make() for the image at that size, as picture() keeps its own;
    // a copy too large to keep, or of a picture drawn at its own size, is not kept.
    void keep(const std::shared_ptr<UIImage>& image, int width, int height, std::shared_ptr<cairo_surface_t> pixels);

    std::size_t cost() const { return cost_; }  // bytes, 4 a pixel
    std::size_t made() const { return made_; }  // copies picture() had to make itself
    std::size_t count() const { return entries_.size(); }
    std::size_t limit() const { return limit_; }
    void setLimit(std::size_t bytes);
    void clear();

private:
    struct Key {
        const UIImage* image;
        int width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept;
    };
    struct Entry {
        Key key;
        std::weak_ptr<UIImage> image;
        std::shared_ptr<cairo_surface_t> pixels;
        std::size_t cost;
    };
    void insert(const std::shared_ptr<UIImage>& image, int width, int height, std::shared_ptr<cairo_surface_t> pixels);
    void erase(std::list<Entry>::iterator entry);
    void trim();

    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    std::size_t cost_ = 0;
    std::size_t made_ = 0;
    std::size_t limit_ = 16u << 20;
};

VELMORA_PLATFORM_EXPORT_END
