/*
 * The indicator counts as animating exactly while it holds a timer. Its color falls back to a
 * style default until one is set.
 */
#pragma once
// The spinning wheel: twelve spokes, turning one step every 1/12 s of the run-loop clock
// while animating; hidden while stopped unless told otherwise.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include "foundation/RunLoop.h"
#include "uikit/UIView.h"

enum class UIActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class UIActivityIndicatorView : public UIView {
public:
    explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);
    ~UIActivityIndicatorView() override;
    std::string className() const override { return "UIActivityIndicatorView"; }

    UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
    std::shared_ptr<UIColor> color() const;
    void setColor(std::shared_ptr<UIColor> color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    // startAnimating sets the timer and stopAnimating clears it.
    bool isAnimating() const { return timer_ != nullptr; }

    CGSize sizeThatFits(CGSize) const override;
    void drawRect(CGRect rect) override;

private:
    UIActivityIndicatorViewStyle style_;
    // Null means the style's color: gray for Gray, white otherwise.
    std::shared_ptr<UIColor> color_;
    std::shared_ptr<NSTimer> timer_;
    // Index 0 to 11 of the darkest spoke.
    int step_ = 0;
    bool hidesWhenStopped_ = true;
};

VELMORA_PLATFORM_EXPORT_END
