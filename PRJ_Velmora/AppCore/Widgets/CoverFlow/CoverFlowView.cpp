/*
 * Places pictures on 2n+3 template layers, where n is the side count: n+1 turned places on the
 * left, the flat middle, and n+1 on the right. The outermost place on each side is used only for
 * pictures entering or leaving. imageLayers_ keeps, in picture order, one layer per picture in the
 * window around currentRenderingImageIndex_. A drag past kDragStep points calls moveOneStep, which
 * slides every layer one template over and swaps the sizes of the old and new middle pictures. It
 * then drops the layer that left the window and adds one at the far end. Templates must exist
 * before setupImages places pictures on them.
 */
#include "AppCore/Widgets/CoverFlow/CoverFlowView.h"

#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/CATransaction.h"
#include "uikit/UIPanGestureRecognizer.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Length in seconds of one step's slide.
constexpr double kStepSeconds = 1;
// Side in points of a picture before the scale factors are applied.
constexpr double kPictureSide = 200;
// Points of sideways drag that make one step.
constexpr int kDragStep = 60;

}  // namespace

CoverFlowView::CoverFlowView(CGRect frame) : UIView(frame) {}

std::shared_ptr<CoverFlowView> CoverFlowView::coverFlowViewWithFrame(CGRect frame, std::vector<CoverFlowImage> images,
                                                                     std::int32_t sideImageCount,
                                                                     CGFloat sideImageScale, CGFloat middleImageScale) {
    auto view = std::make_shared<CoverFlowView>(frame);
    CATransform3D perspective = CATransform3DIdentity;
    // A small negative m34 gives the sublayers perspective, so pictures turned about the y axis
    // look foreshortened.
    perspective.m34 = kPerspective;
    view->layer()->setSublayerTransform(perspective);
    view->images_ = std::move(images);
    view->sideVisibleImageCount_ = sideImageCount;
    view->sideVisibleImageScale_ = sideImageScale;
    view->middleImageScale_ = middleImageScale;
    std::weak_ptr<CoverFlowView> weak = view;
    view->addGestureRecognizer(std::make_shared<UIPanGestureRecognizer>([weak](UIGestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->handleGesture(recognizer);
    }));
    view->setupTemplateLayers();
    view->setupImages();
    return view;
}

void CoverFlowView::setupTemplateLayers() {
    CGFloat cx = bounds().midX(), cy = bounds().midY();
    int n = sideVisibleImageCount_;
    templateLayers_.clear();
    // With n = 2 the left places sit at cx-160, cx-130 and cx-100 with z -30, -20 and -10, so the
    // outermost place is deepest. The middle then has index n+1 = 3, and the right side mirrors
    // the left.
    for (int k = 0; k <= n; ++k) {
        auto place = CALayer::layer();
        place->setPosition(CGPointMake(cx - 100 - 30 * (n - k), cy));
        place->setZPosition(-10 - 10 * n + 10 * k);
        place->setTransform(CATransform3DMakeRotation(kSideAngle, 0, 1, 0));
        templateLayers_.push_back(place);
    }
    auto middle = CALayer::layer();
    middle->setPosition(CGPointMake(cx, cy));
    templateLayers_.push_back(middle);
    for (int k = 0; k <= n; ++k) {
        auto place = CALayer::layer();
        place->setPosition(CGPointMake(cx + 100 + 30 * k, cy));
        place->setZPosition(-10 - 10 * k);
        place->setTransform(CATransform3DMakeRotation(-kSideAngle, 0, 1, 0));
        templateLayers_.push_back(place);
    }
}

void CoverFlowView::takeTemplate(CALayer& layer, const CALayer& place) {
    // Only position, depth and turn are copied; bounds stay with the picture, so size is set
    // separately.
    layer.setPosition(place.position());
    layer.setZPosition(place.zPosition());
    layer.setTransform(place.transform());
}

// A picture object shows at once; an address is downloaded through the image cache and
// shows when it arrives.
std::shared_ptr<CALayer> CoverFlowView::makeImageLayer(std::size_t index, CGSize size) {
    auto layer = CALayer::layer();
    layer->setBounds(CGRectMake(0, 0, size.width, size.height));
    // An index past the pictures gives an empty layer of the requested size.
    if (index >= images_.size()) return layer;
    if (auto* image = std::get_if<std::shared_ptr<UIImage>>(&images_[index])) {
        layer->setContents(*image);
    } else if (auto* url = std::get_if<std::string>(&images_[index])) {
        std::weak_ptr<CALayer> weak = layer;
        ImageDownloadCache::shared().loadImage(*url, [weak](std::shared_ptr<UIImage> image, std::shared_ptr<NSError>,
                                                            ImageCacheSource) {
            auto target = weak.lock();
            // A layer dropped before the download ends is left untouched. Actions are off so the
            // picture appears without an implicit fade.
            if (!target || !image) return;
            CATransaction::begin();
            CATransaction::setDisableActions(true);
            target->setContents(image);
            CATransaction::commit();
        });
    }
    return layer;
}

void CoverFlowView::setupImages() {
    long c = currentRenderingImageIndex_, n = sideVisibleImageCount_, count = static_cast<long>(images_.size());
    if (count == 0) return;
    // The window spans n pictures on each side of c, cut at both ends. With n = 2, c = 2 and 10
    // pictures it covers 0 to 4 with offset 1, so index 2 lands on template 3. With n = 3 it
    // covers 0 to 5 with offset 2, and index 2 lands on template 4; in both cases that is n+1, the
    // middle.
    long first = c > n ? c - n : 0;
    long last = c + n < count ? c + n : count - 1;
    long offset = c >= n ? 1 : n - c + 1;
    CATransaction::begin();
    // New layers take their places at once instead of sliding in from their default position.
    CATransaction::setDisableActions(true);
    for (long index = first; index <= last; ++index) {
        CGFloat factor = index == c ? middleImageScale_ : sideVisibleImageScale_;
        auto layer = makeImageLayer(static_cast<std::size_t>(index), {kPictureSide * factor, kPictureSide * factor});
        long slot = static_cast<long>(imageLayers_.size()) + offset;
        if (slot >= 0 && slot < static_cast<long>(templateLayers_.size())) takeTemplate(*layer, *templateLayers_[slot]);
        imageLayers_.push_back(layer);
        showImageAndReflection(layer);
    }
    CATransaction::commit();
}

void CoverFlowView::handleGesture(UIGestureRecognizer& recognizer) {
    if (recognizer.state() != UIGestureRecognizerState::Changed) return;
    auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
    int dx = static_cast<int>(pan.translationInView(this).x);
    if (dx > kDragStep || dx < -kDragStep) {
        // A leftward drag (dx -61) gives toLeft and a later picture. Resetting the translation
        // makes each further step take another 60 points.
        moveOneStep(dx <= 0);
        pan.setTranslation(CGPointZero, this);
    }
}

void CoverFlowView::moveOneStep(bool toLeft) {
    long c = currentRenderingImageIndex_, n = sideVisibleImageCount_, count = static_cast<long>(images_.size());
    // No step right from the first picture, and none left from the last.
    if ((!toLeft && c == 0) || (toLeft && c == count - 1)) return;
    long d = toLeft ? -1 : 1;
    // o is the template of layer 0 after the step: the setup offset moved by d, so every layer
    // moves one place towards the drag.
    long o = c < n ? d + n + 1 - c : d + 1;
    long templates = static_cast<long>(templateLayers_.size());
    // With middle scale 1.5 and side scale 1, the new middle grows from 200 to 300 points and the
    // old middle shrinks by the same ratio.
    CGFloat grow = middleImageScale_ / sideVisibleImageScale_;

    CATransaction::begin();
    CATransaction::setAnimationDuration(kStepSeconds);
    for (long j = 0; j < static_cast<long>(imageLayers_.size()); ++j) {
        auto& layer = *imageLayers_[j];
        if (o + j >= 0 && o + j < templates) takeTemplate(layer, *templateLayers_[o + j]);
        // The arriving layer ends on template n+1, the middle. The leaving layer ends just beside
        // it: on n for a left step, on n+2 for a right step.
        bool arriving = o - 1 + j == n;
        bool leaving = toLeft ? o + j == n : o - 1 + j == n + 1;
        if (arriving) {
            scaleBounds(layer, grow, grow);
            adjustReflectionBounds(layer, grow);
        } else if (leaving) {
            scaleBounds(layer, 1 / grow, 1 / grow);
            adjustReflectionBounds(layer, 1 / grow);
        }
    }
    CATransaction::commit();

    std::shared_ptr<CALayer> added;
    long place = 0;
    auto sized = [&](long index) {
        // A picture object brings its own size; an address is sized as at set-up.
        CGSize size{kPictureSide, kPictureSide};
        if (auto* image = std::get_if<std::shared_ptr<UIImage>>(&images_[index]); image && *image) size = (*image)->size();
        return makeImageLayer(static_cast<std::size_t>(index),
                              {size.width * sideVisibleImageScale_, size.height * sideVisibleImageScale_});
    };
    if (!toLeft) {
        // A right step moves the window to c-1. Index c+n, if it exists, falls out at the back,
        // and c-1-n, if not below zero, joins at the front on template 1.
        if (c + n <= count - 1 && !imageLayers_.empty()) {
            imageLayers_.back()->removeFromSuperlayer();
            imageLayers_.pop_back();
        }
        if (c > n) {
            added = sized(c - 1 - n);
            imageLayers_.insert(imageLayers_.begin(), added);
            place = 1;
        }
    } else {
        // A left step moves the window to c+1. Index c-n, if it exists, falls out at the front,
        // and c+n+1 joins at the back on templates - 2, the outermost visible right place.
        if (c >= n && !imageLayers_.empty()) {
            imageLayers_.front()->removeFromSuperlayer();
            imageLayers_.erase(imageLayers_.begin());
        }
        if (c < count - 1 - n) {
            added = sized(c + n + 1);
            imageLayers_.push_back(added);
            place = templates - 2;
        }
    }
    if (added) {
        CATransaction::begin();
        CATransaction::setDisableActions(true);
        // Placed without animation, so the new picture appears at its edge place instead of
        // sliding from the origin.
        if (place >= 0 && place < templates) takeTemplate(*added, *templateLayers_[place]);
        CATransaction::commit();
        showImageAndReflection(added);
    }
    // Updated last because the window arithmetic above needs the old index.
    currentRenderingImageIndex_ = static_cast<std::int32_t>(toLeft ? c + 1 : c - 1);
}

void CoverFlowView::scaleBounds(CALayer& layer, CGFloat x, CGFloat y) {
    CGRect b = layer.bounds();
    // Keeps the origin and multiplies the size: 200 by 200 scaled by 1.5 becomes 300 by 300.
    layer.setBounds(CGRectMake(b.origin.x, b.origin.y, b.size.width * x, b.size.height * y));
}

void CoverFlowView::adjustReflectionBounds(CALayer& layer, CGFloat scale) {
    // The first sublayer is taken as the reflection; a layer without one is left alone.
    if (layer.sublayers().empty()) return;
    auto reflection = layer.sublayers().front();
    if (!reflection) return;
    scaleBounds(*reflection, scale, scale);
    CGRect r = reflection->bounds();
    CGPoint middle{r.size.width / 2, r.size.height / 2};
    if (auto mask = reflection->mask()) {
        scaleBounds(*mask, scale, scale);
        mask->setPosition(middle);
    }
    if (!reflection->sublayers().empty() && reflection->sublayers().front()) {
        auto& inner = *reflection->sublayers().front();
        scaleBounds(inner, scale, scale);
        inner.setPosition(middle);
    }
    CGRect b = layer.bounds();
    // Centres the reflection below the picture: for a picture 300 high it centres at y 450 in the
    // picture's coordinates.
    reflection->setPosition(CGPointMake(b.size.width / 2, 1.5 * b.size.height));
}

// Adds the layer to the view's own layer, where the perspective set at creation applies.
void CoverFlowView::showImageAndReflection(const std::shared_ptr<CALayer>& layer) { this->layer()->addSublayer(layer); }
