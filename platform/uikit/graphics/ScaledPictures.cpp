#include "uikit/graphics/ScaledPictures.h"

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "uikit/graphics/CGContext.h"
#include "uikit/graphics/ReducedLevels.h"
#include "uikit/graphics/UIImage.h"

namespace {

// The same pixels without an alpha channel when every one of them is opaque (a photo):
// drawn onto the frame, such a copy is a straight copy of rows instead of a blend of
// every pixel. Otherwise the surface itself.
cairo_surface_t* withoutAlphaWhenOpaque(cairo_surface_t* surface) {
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* rows = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(rows + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff) return surface;
    }
    cairo_surface_t* opaque = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(opaque) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_stride(opaque) != stride) {
        cairo_surface_destroy(opaque);
        return surface;
    }
    cairo_surface_flush(opaque);
    std::memcpy(cairo_image_surface_get_data(opaque), rows, std::size_t(stride) * std::size_t(height));
    cairo_surface_mark_dirty(opaque);
    cairo_surface_destroy(surface);
    return opaque;
}

// Halvings that leave a shrink mild.
int halvingsFor(double shrink) {
    int count = 0;
    for (; shrink >= ReducedLevels::kMildShrinkLimit && count < 30; shrink /= 2) ++count;
    return count;
}

// A picture squeezed along one axis more than the other (a square photo in a wide, flat
// box) would have that axis read through cairo's block filter, ten times the work of the
// rest, as the halvings made for it are shared by both axes: each axis is halved alone
// here instead, until what is left is mild both ways. nullptr when both axes take as many
// halvings, which the picture's own halvings serve.
std::shared_ptr<UIImage> squeezedAxisHalved(const UIImage& image, int width, int height) {
    cairo_surface_t* pixels = image.surface();
    if (!pixels || image.isVector() || image.isResizable() || image.isPlaceholder()) return nullptr;
    int rows = halvingsFor(double(image.pixelHeight()) / height);
    int columns = halvingsFor(double(image.pixelWidth()) / width);
    if (rows == columns) return nullptr;
    cairo_surface_t* halved = cairo_surface_reference(pixels);
    for (int i = 0; i < rows + columns && cairo_surface_status(halved) == CAIRO_STATUS_SUCCESS; ++i) {
        cairo_surface_t* next = ReducedLevels::halved(halved, i >= rows, i < rows);
        cairo_surface_destroy(halved);
        halved = next;
    }
    auto result = cairo_surface_status(halved) == CAIRO_STATUS_SUCCESS ? UIImage::imageWithSurface(halved, 1) : nullptr;
    cairo_surface_destroy(halved);
    return result;
}

// The picture drawn once through its own path (halvings, then cairo's good filter) into
// a buffer of the size shown.
cairo_surface_t* scaled(const UIImage& picture, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto squeezed = squeezedAxisHalved(picture, width, height);
    const UIImage& image = squeezed ? *squeezed : picture;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    {
        CGContext context(cr, {double(width), double(height)}, 1);
        image.drawInContext(context, {{0, 0}, {double(width), double(height)}});
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return withoutAlphaWhenOpaque(surface);
}

}  // namespace

std::size_t ScaledPictures::KeyHash::operator()(const Key& k) const noexcept {
    return std::hash<const void*>()(k.image) ^ (std::size_t(k.width) * 0x9E3779B1u) ^ (std::size_t(k.height) << 20);
}

ScaledPictures& ScaledPictures::shared() {
    static ScaledPictures* pictures = new ScaledPictures();
    return *pictures;
}

std::shared_ptr<cairo_surface_t> ScaledPictures::picture(const std::shared_ptr<UIImage>& image, int width, int height) {
    if (!image || width <= 0 || height <= 0 || image->isVector() || image->isPlaceholder() || image->isResizable())
        return nullptr;
    if (width == image->pixelWidth() && height == image->pixelHeight() && image->surface())
        return {cairo_surface_reference(image->surface()), cairo_surface_destroy};  // shown at its size
    std::size_t cost = std::size_t(width) * std::size_t(height) * 4;
    if (cost > limit_ / 8) return nullptr;
    Key key{image.get(), width, height};
    if (auto found = index_.find(key); found != index_.end()) {
        if (found->second->image.lock() == image) {
            entries_.splice(entries_.begin(), entries_, found->second);
            return found->second->pixels;
        }
        erase(found->second);  // a picture since gone, its address taken by another
    }
    cairo_surface_t* pixels = scaled(*image, width, height);
    if (!pixels) return nullptr;
    ++made_;
    std::shared_ptr<cairo_surface_t> copy(pixels, cairo_surface_destroy);
    insert(image, width, height, copy);
    return copy;
}

std::shared_ptr<cairo_surface_t> ScaledPictures::make(const UIImage& image, int width, int height) {
    cairo_surface_t* pixels = scaled(image, width, height);
    if (!pixels) return nullptr;
    return {pixels, cairo_surface_destroy};
}

void ScaledPictures::keep(const std::shared_ptr<UIImage>& image, int width, int height,
                          std::shared_ptr<cairo_surface_t> pixels) {
       if (!image || !pixels || width <= 0 || height <= 0 || image->isVector() || image->isPlaceholder() ||
        image->isResizable())
        return;
    if (width == image->pixelWidth() && height == image->pixelHeight()) return;  // drawn from its own pixels
    if (std::size_t(width) * std::size_t(height) * 4 > limit_ / 8) return;
    Key key{image.get(), width, height};
    if (auto found = index_.find(key); found != index_.end()) erase(found->second);
    insert(image, width, height, std::move(pixels));
}

void ScaledPictures::insert(const std::shared_ptr<UIImage>& image, int width, int height,
                            std::shared_ptr<cairo_surface_t> pixels) {
    Key key{image.get(), width, height};
    std::size_t cost = std::size_t(width) * std::size_t(height) * 4;
    entries_.push_front({key, image, std::move(pixels), cost});
    index_[key] = entries_.begin();
    cost_ += cost;
    // Copies of pictures that have gone are of no more use.
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->image.expired()) erase(it);
        it = next;
    }
    trim();
}

void ScaledPictures::erase(std::list<Entry>::iterator entry) {
    cost_ -= entry->cost;
    index_.erase(entry->key);
    entries_.erase(entry);
}

void ScaledPictures::trim() {
    // The newest copy stays: it is about to be drawn.
    while (cost_ > limit_ && entries_.size() > 1) erase(std::prev(entries_.end()));
}

void ScaledPictures::setLimit(std::size_t bytes) {
    limit_ = bytes;
    trim();
}

void ScaledPictures::clear() {
    entries_.clear();
    index_.clear();
    cost_ = 0;
}
