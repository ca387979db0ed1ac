#pragma once
// A line of text that a bright band crosses again and again, left to right, while the
// view is in a window: the loading overlay's sign that work is going on. The band's place
// follows the run loop's clock, so it moves when a test advances the clock.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/UIView.h"

class NSTimer;
class UIColor;
class UIFont;
class UILabel;

class SweepingHighlightLabel : public UIView {
public:
    static constexpr double kSweepSeconds = 1.6;      // one crossing
    static constexpr double kFrameInterval = 1.0 / 30;
    static constexpr CGFloat kBandWidth = 36;

    explicit SweepingHighlightLabel(CGRect frame = CGRectZero);
    ~SweepingHighlightLabel() override;
    std::string className() const override { return "SweepingHighlightLabel"; }

    const std::string& text() const;
    void setText(const std::string& text);
    void setFont(std::shared_ptr<UIFont> font);
    // The dim colour of the text and the colour of the band passing over it.
    void setTextColors(std::shared_ptr<UIColor> dim, std::shared_ptr<UIColor> bright);

    bool isSweeping() const { return timer_ != nullptr; }
    // The band, in this view's coordinates.
    CGRect highlightFrame() const;

    void layoutSubviews() override;
    void didMoveToWindow() override;
    CGSize sizeThatFits(CGSize size) const override;

private:
    void startSweeping();
    void stopSweeping();
    void placeBand();

    std::shared_ptr<UILabel> dimLabel_;
    std::shared_ptr<UIView> band_;  // clips the bright copy of the text
    std::shared_ptr<UILabel> brightLabel_;
    std::shared_ptr<NSTimer> timer_;
    double startTime_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
