/*
 * Shows a background image through an image view kept at the back of the view, found again among
 * the subviews on each call.
 */
#include "QXControls/Categories/UIView/UIView+Background.h"

std::shared_ptr<UIImageView> backgroundImageView(UIView& self) {
    // Any image-view subview counts, so an image view that other code added may be taken as the
    // background.
    for (auto& subview : self.subviews())
        if (auto imageView = std::dynamic_pointer_cast<UIImageView>(subview)) return imageView;

    auto imageView = std::make_shared<UIImageView>(self.bounds());
    imageView->setAutoresizesSubviews(true);
    imageView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    imageView->setContentMode(UIViewContentMode::ScaleToFill);
    self.addSubview(imageView);
    // Sent to the back so that the view's other subviews stay above the image.
    self.sendSubviewToBack(imageView.get());
    return imageView;
}

// Even a read adds an empty image view when the view has none.
std::shared_ptr<UIImage> backgroundImage(UIView& self) { return backgroundImageView(self)->image(); }

void setBackgroundImage(UIView& self, std::shared_ptr<UIImage> image) {
    auto imageView = backgroundImageView(self);
    if (!image) {
        imageView->setImage(nullptr);
        // Taken out of the tree when cleared, so the next call finds no image view here and makes
        // a new one.
        imageView->removeFromSuperview();
        return;
    }
    imageView->setImage(std::move(image));
    imageView->setFrame(self.bounds());
    imageView->setNeedsDisplay();
}
