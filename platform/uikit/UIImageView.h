#pragma once
// An image on screen, placed by the view's content mode.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <utility>

#include "uikit/UIView.h"

typedef struct _cairo_surface cairo_surface_t;

class UIImage;

class UIImageView : public UIView {
public:
    explicit UIImageView(CGRect frame = CGRectZero);
    // Sized to the image.
    explicit UIImageView(std::shared_ptr<UIImage> image);
    std::string className() const override { return "UIImageView"; }

    std::shared_ptr<UIImage> image() const { return image_; }
    void setImage(std::shared_ptr<UIImage> image);
    std::shared_ptr<UIImage> highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::shared_ptr<UIImage> image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    // What is shown now: the highlighted image while highlighted, when there is one.
    std::shared_ptr<UIImage> displayedImage() const;

    // Where an image of the given size goes in the bounds for a content mode.
    static CGRect imageRectForContentMode(UIViewContentMode mode, CGSize imageSize, CGRect bounds);

    // The pixels a picture of `imageSize` points covers in bounds of `boundsSize` points at
    // `pixelScale` pixels a point, wherever the bounds lie: the size of the copy it is drawn
    // from (ScaledPictures). {0, 0} when it covers too few or too many.
    static std::pair<int, int> scaledCopySize(UIViewContentMode mode, CGSize imageSize, CGSize boundsSize,
                                              double pixelScale);

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;
    // A bitmap is drawn from its copy at the size it covers, which is already a buffer.
    bool drawsStraightIntoFrame() const override;

private:
    // Draws a bitmap from its copy at the pixel size it covers; false when the context
    // turns or skews it, or no copy is kept for it.
    bool drawScaledCopy(const std::shared_ptr<UIImage>& image, CGRect target);

    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
    // The shown picture as scaled for the last draw (ScaledPictures), kept while neither
    // the picture nor the size it covers changes.
    std::shared_ptr<cairo_surface_t> scaled_;
    const UIImage* scaledImage_ = nullptr;
    int scaledWidth_ = 0, scaledHeight_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
