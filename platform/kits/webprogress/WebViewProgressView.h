#pragma once
// The thin bar that shows a web view's load progress: it grows to the progress (animated
// if asked) and, once full, fades out; a new progress below 1 shows it again.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/UIView.h"

class UIColor;

class WebViewProgressView : public UIView {
public:
    explicit WebViewProgressView(CGRect frame);
    std::string className() const override { return "WebViewProgressView"; }

    float progress() const { return progress_; }
    void setProgress(float progress, bool animated = false);
    std::shared_ptr<UIView> progressBarView() const { return bar_; }
    void setBarColor(std::shared_ptr<UIColor> color);

    double barAnimationDuration = 0.27;
    double fadeAnimationDuration = 0.27;
    double fadeOutDelay = 0.1;

private:
    std::shared_ptr<UIView> bar_;
    float progress_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
