/*
 * Draws a row of equal-width segments titled by KPColumn names, with the selected title in the
 * selection colour and a stripe layer beneath it. Each setting change goes through
 * segmentsChanged, which works out segment width and height again and requests layout and drawing.
 * layoutSubviews places the separator marks and the stripe, and drawRect paints the background and
 * titles. A touch selects the segment under it, the stripe slides there, and then announce sends
 * UIControlEventValueChanged (when in a view) and calls the index block.
 */
#include "AppCore/Widgets/Segment/KPSegmentControl.h"

#include <cmath>

#include "AppCore/Base/VLRGBColor.h"
#include "uikit/CATransaction.h"
#include "uikit/UITouch.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIGraphics.h"

namespace {

// Length in seconds of the stripe's slide to a new segment.
constexpr double kSegmentSlideSeconds = 0.2;

}  // namespace

KPSegmentControl::KPSegmentControl(CGRect frame) : UIControl(frame) {}

std::shared_ptr<KPSegmentControl> KPSegmentControl::initWithFrame(CGRect frame, IndexChangedBlock didSelect) {
    auto control = std::make_shared<KPSegmentControl>(frame);
    control->indexChangedBlock_ = std::move(didSelect);
    control->setDefaults();
    return control;
}

std::shared_ptr<KPSegmentControl> KPSegmentControl::initWithSectionTitles(std::vector<std::shared_ptr<KPColumn>> titles,
                                                                          IndexChangedBlock didSelect) {
    // A zero frame makes updateSegmentsRects size the control from its titles.
    auto control = std::make_shared<KPSegmentControl>(CGRectZero);
    control->indexChangedBlock_ = std::move(didSelect);
    control->sectionTitles_ = std::move(titles);
    control->setDefaults();
    return control;
}

void KPSegmentControl::setDefaults() {
    font_ = UIFont::systemFontOfSize(14);
    textColor_ = UIColor::blackColor();
    selectionTextColor_ = vlRGB(239, 46, 42);
    setBackgroundColor(UIColor::whiteColor());
    selectionIndicatorColor_ = vlRGB(239, 46, 42);
    // The block kept by the initialiser hears this first selection.
    setSelectedIndex(0);
    segmentEdgeInset_ = UIEdgeInsetsMake(0, 5, 0, 5);
    height_ = 32;
    selectionIndicatorHeight_ = 3;
    selectionIndicatorMode_ = 0;
    // The stripe layer is made only after the first selection, so that selection takes the path
    // for a control still being created.
    selectedSegmentLayer_ = CALayer::layer();
    // The bottom line is sized from the frame at creation; later frame changes do not move it.
    auto line = std::make_shared<UIView>(CGRectMake(0, frame().size.height - 1, frame().size.width, 1));
    line->setBackgroundColor(vlRGB(217, 217, 217));
    addSubview(line);
}

void KPSegmentControl::setSectionTitles(std::vector<std::shared_ptr<KPColumn>> titles) {
    sectionTitles_ = std::move(titles);
    segmentsChanged();
}

void KPSegmentControl::setFont(std::shared_ptr<UIFont> font) {
    font_ = std::move(font);
    segmentsChanged();
}

void KPSegmentControl::setTextColor(std::shared_ptr<UIColor> color) {
    textColor_ = std::move(color);
    segmentsChanged();
}

void KPSegmentControl::setSelectionTextColor(std::shared_ptr<UIColor> color) {
    selectionTextColor_ = std::move(color);
    segmentsChanged();
}

void KPSegmentControl::setBackgroundColor(std::shared_ptr<UIColor> color) {
    UIControl::setBackgroundColor(std::move(color));
    // The drawing fills the bounds with it.
    setNeedsDisplay();
}

void KPSegmentControl::setSelectionIndicatorColor(std::shared_ptr<UIColor> color) {
    selectionIndicatorColor_ = std::move(color);
    segmentsChanged();
}

void KPSegmentControl::setSelectionIndicatorMode(std::int32_t mode) {
    selectionIndicatorMode_ = mode;
    segmentsChanged();
}

void KPSegmentControl::setHeight(CGFloat height) {
    height_ = height;
    segmentsChanged();
}

void KPSegmentControl::setSelectionIndicatorHeight(CGFloat height) {
    selectionIndicatorHeight_ = height;
    segmentsChanged();
}

void KPSegmentControl::setSegmentEdgeInset(UIEdgeInsets insets) {
    segmentEdgeInset_ = insets;
    segmentsChanged();
}

void KPSegmentControl::setSelectedSegmentLayer(std::shared_ptr<CALayer> layer) {
    if (selectedSegmentLayer_) selectedSegmentLayer_->removeFromSuperlayer();
    selectedSegmentLayer_ = std::move(layer);
    segmentsChanged();
}

void KPSegmentControl::setSegmentWidth(CGFloat width) {
    // Kept as given until the sizes are worked out again (a new frame, titles or font).
    segmentWidth_ = width;
    redraw();
}

CGFloat KPSegmentControl::titleWidth(long index) const {
    // Returns 0 for an index outside the titles or for a missing column.
    if (index < 0 || index >= static_cast<long>(sectionTitles_.size()) || !sectionTitles_[index]) return 0;
    return sizeWithFont(sectionTitles_[index]->column_name, font_).width;
}

void KPSegmentControl::updateSegmentsRects() {
    if (sectionTitles_.empty()) return;
    CGRect frame = this->frame();
    // A set frame is split evenly: 320 points for 4 titles gives segments 80 wide, and the height
    // follows the frame.
    if (!frame.isEmpty()) {
        segmentWidth_ = frame.size.width / static_cast<CGFloat>(sectionTitles_.size());
        height_ = frame.size.height;
        return;
    }
    // Without a frame, each segment is as wide as the widest title plus the side insets. A widest
    // title of 56 with insets 5 and 5 gives 66, so 3 titles give bounds of 198 by 32.
    CGFloat widest = 0;
    for (long i = 0; i < static_cast<long>(sectionTitles_.size()); ++i)
        widest = std::max(widest, titleWidth(i) + segmentEdgeInset_.left + segmentEdgeInset_.right);
    segmentWidth_ = widest;
    // Calls the base setBounds; this class's override would call segmentsChanged and re-enter
    // here.
    UIControl::setBounds(CGRectMake(0, 0, segmentWidth_ * static_cast<CGFloat>(sectionTitles_.size()), height_));
}

void KPSegmentControl::segmentsChanged() {
    if (!sectionTitles_.empty()) updateSegmentsRects();
    redraw();
}

void KPSegmentControl::redraw() {
    setNeedsLayout();
    setNeedsDisplay();
}

void KPSegmentControl::setFrame(CGRect frame) {
    UIControl::setFrame(frame);
    // Before titles are set there are no sizes to work out.
    if (!sectionTitles_.empty()) segmentsChanged();
}

void KPSegmentControl::setBounds(CGRect bounds) {
    UIControl::setBounds(bounds);
    if (!sectionTitles_.empty()) segmentsChanged();
}

void KPSegmentControl::didMoveToSuperview() {
    UIControl::didMoveToSuperview();
    if (superview()) segmentsChanged();
}

CGRect KPSegmentControl::frameForSelectionIndicator() const {
    CGFloat w = segmentWidth_;
    CGFloat s = static_cast<CGFloat>(selectedIndex_);
    CGFloat h = height_;
    CGFloat k = selectionIndicatorHeight_;
    if (selectionIndicatorMode_ == 0) {
        CGFloat tw = titleWidth(selectedIndex_);
        // Mode 0 makes the stripe as wide as the title, centred in the segment: with segments 80
        // wide, index 1, title width 40, height 32 and stripe height 3, it is 40 wide at x 100, y
        // 29. Other modes span the segment minus 5 points each side, giving 70 wide at x 85.
        return CGRectMake(w * s + w / 2 - tw / 2, h - k, tw, k);
    }
    return CGRectMake(w * s + 5, h - k, w - 10, k);
}

// The marks between segments and the stripe are views and layers of their own: they are
// placed here rather than while drawing, one mark per title, so redrawing never adds more.
// Every change of size or setting lays the control out again, so the stripe follows at once.
void KPSegmentControl::layoutSubviews() {
    UIControl::layoutSubviews();
    std::size_t count = sectionTitles_.size();
    // Keeps exactly one mark per title, so repeated layout never piles marks up.
    while (separatorMarks_.size() > count) {
        separatorMarks_.back()->removeFromSuperview();
        separatorMarks_.pop_back();
    }
    while (separatorMarks_.size() < count) {
        auto mark = std::make_shared<UIView>();
        mark->setBackgroundColor(UIColor::whiteColor());
        addSubview(mark);
        separatorMarks_.push_back(mark);
    }
    for (std::size_t i = 0; i < count; ++i)
        separatorMarks_[i]->setFrame(CGRectMake(static_cast<CGFloat>(i) * segmentWidth_ - 1, 10, 1, 24));
    if (!selectedSegmentLayer_ || count == 0) return;
    // Put in place without sliding: only a change of selection slides the stripe. A slide
    // under way already has this frame as its end, so it goes on undisturbed.
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    selectedSegmentLayer_->setFrame(frameForSelectionIndicator());
    selectedSegmentLayer_->setBackgroundColor(selectionIndicatorColor_);
    CATransaction::commit();
    // A layer given through setSelectedSegmentLayer joins the control's layer here on the next
    // layout.
    if (selectedSegmentLayer_->superlayer().get() != layer().get()) layer()->addSublayer(selectedSegmentLayer_);
}

void KPSegmentControl::drawRect(CGRect) {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    if (auto color = backgroundColor()) {
        context->setFillColor(color);
        context->fillRect(bounds());
    }
    CGFloat w = segmentWidth_;
    CGFloat k = selectionIndicatorHeight_;
    for (long i = 0; i < static_cast<long>(sectionTitles_.size()); ++i) {
        std::string title = sectionTitles_[i] ? sectionTitles_[i]->column_name : std::string();
        CGFloat t = sizeWithFont(title, font_).height;
        // Each title is centred across its segment and truncated at the tail when it does not fit.
        // With height 32, stripe height 3 and text height 17, it starts at y 9.
        CGRect rect = CGRectMake(static_cast<CGFloat>(i) * w, (height_ - k) / 2 + (k - t / 2), w, t);
        NSTextAttributes attributes;
        attributes.font = font_;
        attributes.foregroundColor = i == selectedIndex_ ? selectionTextColor_ : textColor_;
        ::drawInRect(title, rect, attributes, NSTextAlignmentCenter, NSLineBreakByTruncatingTail);
    }
}

void KPSegmentControl::touchesBegan(const UITouchSet& touches, UIEvent*) {
    // Without a segment width there is no segment to pick.
    if (touches.empty() || segmentWidth_ <= 0) return;
    CGPoint location = touches.front()->locationInView(this);
    if (!bounds().contains(location)) return;
    // Truncating division picks the segment: x 170 with segments 80 wide gives index 2. Touching
    // the selected segment again does nothing.
    long index = static_cast<long>(location.x / segmentWidth_);
    if (index != selectedIndex_) setSelectedIndex(index, true);
}

void KPSegmentControl::announce() {
    // Control events go out only while the control is in a view; the block is called either way.
    if (superview()) sendActionsForControlEvents(UIControlEventValueChanged);
    if (indexChangedBlock_) indexChangedBlock_(selectedIndex_);
}

void KPSegmentControl::setSelectedIndex(long index, bool animated) {
    selectedIndex_ = index;
    if (!selectedSegmentLayer_) {
        // Still being created: there is no stripe to move yet.
        announce();
        setNeedsDisplay();
        return;
    }
    if (animated) {
        // Drops any slide under way, so the layer stands at its last set frame and the new slide
        // starts from there.
        selectedSegmentLayer_->removeAllAnimations();
        std::weak_ptr<KPSegmentControl> weak = sharedAs<KPSegmentControl>();
        CATransaction::begin();
        CATransaction::setAnimationDuration(kSegmentSlideSeconds);
        // Listeners hear of the change only when the slide ends, 0.2 seconds later; without
        // animation they hear at once.
        CATransaction::setCompletionBlock([weak] {
            if (auto self = weak.lock()) self->announce();
        });
        selectedSegmentLayer_->setFrame(frameForSelectionIndicator());
        CATransaction::commit();
    } else {
        CATransaction::begin();
        CATransaction::setDisableActions(true);
        selectedSegmentLayer_->setFrame(frameForSelectionIndicator());
        CATransaction::commit();
        announce();
    }
    // Redraws so the title colours follow the new selection.
    setNeedsDisplay();
}
