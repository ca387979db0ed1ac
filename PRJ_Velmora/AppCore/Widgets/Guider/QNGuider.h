#pragma once
// The full-screen first-launch guide: four swipeable pages over a background picture, page
// dots, and on the last page a rounded "立即进入" button that fades the guide out. Shown
// once per installation: the mark is kept in user defaults under "guider1.0".

#include <cstdint>
#include <memory>

#include "uikit/UIView.h"
#include "uikit/scroll/UIScrollView.h"

class UIImageView;
class UIPageControl;

class QNGuider : public UIView, public UIScrollViewDelegate {
public:
    static constexpr const char* kShownKey = "guider1.0";

    // Shows the guide over the view unless it was shown before.
    static void AddGuider(const std::shared_ptr<UIView>& view);
    // The frame given is not used: the guide takes the screen's size.
    static std::shared_ptr<QNGuider> initWithFrame(CGRect frame);
    explicit QNGuider(CGRect frame) : UIView(frame) {}
    std::string className() const override { return "QNGuider"; }

    void dismiss();
    std::int32_t nowIndex() const { return nowIndex_; }
    const std::shared_ptr<UIImageView>& frontBackground() const { return front_; }
    const std::shared_ptr<UIImageView>& rearBackground() const { return rear_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIPageControl>& pageControl() const { return pageControl_; }

    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    void build();

    std::int32_t nowIndex_ = 0;
    std::shared_ptr<UIImageView> rear_;
    std::shared_ptr<UIImageView> front_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIPageControl> pageControl_;
};
