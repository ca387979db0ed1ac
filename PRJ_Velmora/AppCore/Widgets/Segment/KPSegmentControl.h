#pragma once
// The app's tab strip: equally wide text segments with a coloured stripe under the
// selected one, sliding to the new segment when another is touched. Each change of the
// selection sends value changed (while on screen) and calls the index-changed block.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AppCore/Widgets/Segment/KPColumn.h"
#include "uikit/CALayer.h"
#include "uikit/UIControl.h"

class UIColor;
class UIFont;

class KPSegmentControl : public UIControl {
public:
    using IndexChangedBlock = std::function<void(long index)>;

    static std::shared_ptr<KPSegmentControl> initWithFrame(CGRect frame, IndexChangedBlock didSelect);
    static std::shared_ptr<KPSegmentControl> initWithSectionTitles(std::vector<std::shared_ptr<KPColumn>> titles,
                                                                   IndexChangedBlock didSelect);
    explicit KPSegmentControl(CGRect frame);
    std::string className() const override { return "KPSegmentControl"; }

    const std::vector<std::shared_ptr<KPColumn>>& sectionTitles() const { return sectionTitles_; }
    void setSectionTitles(std::vector<std::shared_ptr<KPColumn>> titles);
    std::shared_ptr<UIFont> font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    std::shared_ptr<UIColor> textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> selectionTextColor() const { return selectionTextColor_; }
    void setSelectionTextColor(std::shared_ptr<UIColor> color);
    // backgroundColor is the view's own (white at creation); the drawing fills with it.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;
    std::shared_ptr<UIColor> selectionIndicatorColor() const { return selectionIndicatorColor_; }
    void setSelectionIndicatorColor(std::shared_ptr<UIColor> color);
    // 0: the stripe is as wide as the selected title; otherwise it fills the segment
    // less 5 points on each side.
    std::int32_t selectionIndicatorMode() const { return selectionIndicatorMode_; }
    void setSelectionIndicatorMode(std::int32_t mode);
    long selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(long index) { setSelectedIndex(index, false); }
    void setSelectedIndex(long index, bool animated);
    CGFloat height() const { return height_; }
    void setHeight(CGFloat height);
    CGFloat selectionIndicatorHeight() const { return selectionIndicatorHeight_; }
    void setSelectionIndicatorHeight(CGFloat height);
    UIEdgeInsets segmentEdgeInset() const { return segmentEdgeInset_; }
    void setSegmentEdgeInset(UIEdgeInsets insets);
    const std::shared_ptr<CALayer>& selectedSegmentLayer() const { return selectedSegmentLayer_; }
    void setSelectedSegmentLayer(std::shared_ptr<CALayer> layer);
    CGFloat segmentWidth() const { return segmentWidth_; }
    void setSegmentWidth(CGFloat width);
    const IndexChangedBlock& indexChangedBlock() const { return indexChangedBlock_; }
    void setIndexChangedBlock(IndexChangedBlock block) { indexChangedBlock_ = std::move(block); }

    CGRect frameForSelectionIndicator() const;
    void updateSegmentsRects();

    void setFrame(CGRect frame) override;
    void setBounds(CGRect bounds) override;
    void didMoveToSuperview() override;
    void layoutSubviews() override;
    void drawRect(CGRect rect) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    void setDefaults();
    // Works the sizes out again (when there are titles), then lays out and draws anew.
    void segmentsChanged();
    void redraw();
    void announce();
    CGFloat titleWidth(long index) const;

    std::vector<std::shared_ptr<KPColumn>> sectionTitles_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIColor> selectionTextColor_;
    std::shared_ptr<UIColor> selectionIndicatorColor_;
    std::int32_t selectionIndicatorMode_ = 0;
    long selectedIndex_ = 0;
    CGFloat height_ = 32;
    CGFloat selectionIndicatorHeight_ = 3;
    UIEdgeInsets segmentEdgeInset_{0, 5, 0, 5};
    std::shared_ptr<CALayer> selectedSegmentLayer_;
    CGFloat segmentWidth_ = 0;
    IndexChangedBlock indexChangedBlock_;
    std::vector<std::shared_ptr<UIView>> separatorMarks_;
};
