#pragma once
// An image on screen, placed by the view's content mode.

#include <memory>

#include "uikit/UIView.h"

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

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void drawRect(CGRect rect) override;

private:
    std::shared_ptr<UIImage> image_;
    std::shared_ptr<UIImage> highlightedImage_;
    bool highlighted_ = false;
};
