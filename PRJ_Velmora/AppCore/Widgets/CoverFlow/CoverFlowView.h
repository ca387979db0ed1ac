#pragma once
// A row of pictures in perspective: the current one flat in the middle, a few on each side
// turned 15 degrees away and stacked behind one another. A sideways drag moves the row one
// picture at a time: every picture slides to the neighbouring template position, and the
// pictures at the ends are loaded or dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "uikit/CALayer.h"
#include "uikit/UIView.h"

class UIImage;
class UIGestureRecognizer;

// A picture, or the address of one.
using CoverFlowImage = std::variant<std::shared_ptr<UIImage>, std::string>;

class CoverFlowView : public UIView {
public:
    static constexpr double kSideAngle = 0.2617993877991494;  // 15 degrees
    static constexpr double kPerspective = -0.002;

    static std::shared_ptr<CoverFlowView> coverFlowViewWithFrame(CGRect frame, std::vector<CoverFlowImage> images,
                                                                 std::int32_t sideImageCount, CGFloat sideImageScale,
                                                                 CGFloat middleImageScale);
    explicit CoverFlowView(CGRect frame);
    std::string className() const override { return "CoverFlowView"; }

    std::vector<CoverFlowImage>& images() { return images_; }
    std::int32_t sideVisibleImageCount() const { return sideVisibleImageCount_; }
    CGFloat sideVisibleImageScale() const { return sideVisibleImageScale_; }
    CGFloat middleImageScale() const { return middleImageScale_; }
    std::int32_t currentRenderingImageIndex() const { return currentRenderingImageIndex_; }
    const std::vector<std::shared_ptr<CALayer>>& templateLayers() const { return templateLayers_; }
    const std::vector<std::shared_ptr<CALayer>>& imageLayers() const { return imageLayers_; }

    // true: the drag goes to the left, towards the later pictures.
    void moveOneStep(bool toLeft);
    static void scaleBounds(CALayer& layer, CGFloat x, CGFloat y);
    static void adjustReflectionBounds(CALayer& layer, CGFloat scale);
    void showImageAndReflection(const std::shared_ptr<CALayer>& layer);

private:
    void setupTemplateLayers();
    void setupImages();
    void handleGesture(UIGestureRecognizer& recognizer);
    std::shared_ptr<CALayer> makeImageLayer(std::size_t index, CGSize fallbackSize);
    static void takeTemplate(CALayer& layer, const CALayer& place);

    std::vector<CoverFlowImage> images_;
    std::int32_t sideVisibleImageCount_ = 0;
    CGFloat sideVisibleImageScale_ = 1;
    CGFloat middleImageScale_ = 1;
    std::int32_t currentRenderingImageIndex_ = 2;
    std::vector<std::shared_ptr<CALayer>> templateLayers_;
    std::vector<std::shared_ptr<CALayer>> imageLayers_;
};
