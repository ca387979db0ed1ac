#include "uikit/UIImageView.h"

#include <algorithm>

#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

UIImageView::UIImageView(CGRect frame) : UIView(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

UIImageView::UIImageView(std::shared_ptr<UIImage> image) : UIImageView(CGRectZero) {
    image_ = std::move(image);
    if (image_) setFrame(CGRectMake(0, 0, image_->size().width, image_->size().height));
}

void UIImageView::setImage(std::shared_ptr<UIImage> image) {
    if (image_ == image) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void UIImageView::setHighlightedImage(std::shared_ptr<UIImage> image) {
    highlightedImage_ = std::move(image);
    if (highlighted_) setNeedsDisplay();
}

void UIImageView::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    if (highlightedImage_) setNeedsDisplay();
}

std::shared_ptr<UIImage> UIImageView::displayedImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

CGSize UIImageView::sizeThatFits(CGSize) const {
    auto shown = displayedImage();
    return shown ? shown->size() : CGSizeZero;
}

CGSize UIImageView::intrinsicContentSize() const {
    auto shown = displayedImage();
    return shown ? shown->size() : CGSize{-1, -1};
}

CGRect UIImageView::imageRectForContentMode(UIViewContentMode mode, CGSize size, CGRect b) {
    if (size.width <= 0 || size.height <= 0) return b;
    CGFloat w = size.width, h = size.height;
    switch (mode) {
        case UIViewContentMode::ScaleToFill:
        case UIViewContentMode::Redraw: return b;
        case UIViewContentMode::ScaleAspectFit:
        case UIViewContentMode::ScaleAspectFill: {
            CGFloat sx = b.size.width / w, sy = b.size.height / h;
            CGFloat s = mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            w *= s;
            h *= s;
            return CGRectMake(b.midX() - w / 2, b.midY() - h / 2, w, h);
        }
        case UIViewContentMode::Center: return CGRectMake(b.midX() - w / 2, b.midY() - h / 2, w, h);
        case UIViewContentMode::Top: return CGRectMake(b.midX() - w / 2, b.minY(), w, h);
        case UIViewContentMode::Bottom: return CGRectMake(b.midX() - w / 2, b.maxY() - h, w, h);
        case UIViewContentMode::Left: return CGRectMake(b.minX(), b.midY() - h / 2, w, h);
        case UIViewContentMode::Right: return CGRectMake(b.maxX() - w, b.midY() - h / 2, w, h);
        case UIViewContentMode::TopLeft: return CGRectMake(b.minX(), b.minY(), w, h);
        case UIViewContentMode::TopRight: return CGRectMake(b.maxX() - w, b.minY(), w, h);
        case UIViewContentMode::BottomLeft: return CGRectMake(b.minX(), b.maxY() - h, w, h);
        case UIViewContentMode::BottomRight: return CGRectMake(b.maxX() - w, b.maxY() - h, w, h);
    }
    return b;
}

void UIImageView::drawRect(CGRect) {
    auto shown = displayedImage();
    auto context = UIGraphicsGetCurrentContext();
    if (!shown || !context) return;
    CGRect target = imageRectForContentMode(contentMode(), shown->size(), bounds());
    shown->drawInContext(*context, target);
}
