#pragma once
// The overlay that covers the tab shell at start-up: the launch image for the screen
// (or an advert), faded out three seconds after it appears or after the advert arrives.

#include <functional>
#include <memory>
#include <string>

#include "uikit/UIView.h"

class UIButton;
class UIImageView;

class QNLaunchScreen : public UIView {
public:
    using Block = std::function<void()>;

    // Starts the three-second timer at once.
    static std::shared_ptr<QNLaunchScreen> create(CGRect frame, Block dismissBlock, Block completionBlock);
    std::string className() const override { return "QNLaunchScreen"; }

    // Shows the advert and restarts the timer.
    void setADVUrl(const std::string& url);
    const std::string& advUrl() const { return advUrl_; }
    // The dismiss block runs as the fade starts, the completion block once the overlay is gone.
    void dismiss();
    void dismissWithOutIconAnimation();

    const std::shared_ptr<UIButton>& advImage() const { return advImage_; }
    const std::shared_ptr<UIImageView>& launchImageView() const { return launchImageView_; }

    // The launch image entry for a portrait screen of this size, or "".
    static std::string launchImageName(CGSize size);

    explicit QNLaunchScreen(CGRect frame);

private:
    void scheduleDismiss();

    Block block_;
    Block completionBlock_;
    std::string advUrl_;
    std::shared_ptr<UIButton> advImage_;
    std::shared_ptr<UIImageView> launchImageView_;
};
