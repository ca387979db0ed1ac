/*
 * Draws one line of text twice: a dim copy fills the view, and a bright copy sits inside a narrow
 * clipping band. The bright copy is shifted against the band's offset, so its glyphs lie exactly
 * over the dim ones and only the part under the band shows bright. The band's x comes from the
 * time elapsed since sweeping began. A repeating timer runs only while the view is in a window.
 */
#include "kits/hud/SweepingHighlightLabel.h"

#include <cmath>

#include "foundation/RunLoop.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"

namespace {
// Both copies take the same centring and line wrapping, so the bright text lines up with the dim
// text.
std::shared_ptr<UILabel> makeLabel(std::shared_ptr<UIColor> color) {
    auto label = std::make_shared<UILabel>();
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(std::move(color));
    label->setNumberOfLines(0);
    return label;
}
}  // namespace

SweepingHighlightLabel::SweepingHighlightLabel(CGRect frame) : UIView(frame) {
    dimLabel_ = makeLabel(UIColor::colorWithWhite(1, 0.55));
    brightLabel_ = makeLabel(UIColor::whiteColor());
    band_ = std::make_shared<UIView>();
    band_->setClipsToBounds(true);
    band_->setUserInteractionEnabled(false);
    band_->addSubview(brightLabel_);
    addSubview(dimLabel_);
    addSubview(band_);
    // No timer is running yet, so the phase is 0 and the band starts at x = -36, just left of the
    // text.
    placeBand();
}

SweepingHighlightLabel::~SweepingHighlightLabel() { stopSweeping(); }

const std::string& SweepingHighlightLabel::text() const { return dimLabel_->text(); }

void SweepingHighlightLabel::setText(const std::string& text) {
    dimLabel_->setText(text);
    brightLabel_->setText(text);
}

void SweepingHighlightLabel::setFont(std::shared_ptr<UIFont> font) {
    dimLabel_->setFont(font);
    brightLabel_->setFont(std::move(font));
}

void SweepingHighlightLabel::setTextColors(std::shared_ptr<UIColor> dim, std::shared_ptr<UIColor> bright) {
    dimLabel_->setTextColor(std::move(dim));
    brightLabel_->setTextColor(std::move(bright));
}

CGSize SweepingHighlightLabel::sizeThatFits(CGSize size) const { return dimLabel_->sizeThatFits(size); }

CGRect SweepingHighlightLabel::highlightFrame() const { return band_->frame(); }

void SweepingHighlightLabel::layoutSubviews() {
    dimLabel_->setFrame(bounds());
    placeBand();
}

void SweepingHighlightLabel::didMoveToWindow() {
    if (window()) startSweeping();
    else stopSweeping();
}

void SweepingHighlightLabel::startSweeping() {
    // Guards against a second timer when the view enters a window again.
    if (timer_) return;
    startTime_ = RunLoop::main().now();
    // The timer keeps only a weak pointer, so it cannot keep the view alive.
    std::weak_ptr<SweepingHighlightLabel> weak =
        std::static_pointer_cast<SweepingHighlightLabel>(shared_from_this());
    timer_ = NSTimer::timer(kFrameInterval, true, [weak](NSTimer&) {
        if (auto self = weak.lock()) self->placeBand();
    });
    // Common modes: the band keeps moving while a list under the overlay is dragged.
    RunLoop::main().addTimer(timer_, RunLoopMode::Common);
    placeBand();
}

void SweepingHighlightLabel::stopSweeping() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void SweepingHighlightLabel::placeBand() {
    const CGRect b = bounds();
    // The band enters fully left of the text and leaves fully right of it.
    const double elapsed = timer_ ? RunLoop::main().now() - startTime_ : 0;
    const double phase = std::fmod(elapsed, kSweepSeconds) / kSweepSeconds;
    // With a width of 144 and 0.8 s elapsed, the phase is 0.5, so x = -36 + 180 × 0.5 = 54.
    const CGFloat x = -kBandWidth + (b.size.width + kBandWidth) * phase;
    band_->setFrame(CGRectMake(x, 0, kBandWidth, b.size.height));
    // The offset of -x cancels the band's x, so the bright text stays at the view's origin.
    brightLabel_->setFrame(CGRectMake(-x, 0, b.size.width, b.size.height));
}
