#pragma once
// Text on screen: plain or attributed (struck-through prices), in lines, aligned, cut
// with the line-break mode. Measuring and drawing share one layout, so a label sized
// with sizeToFit shows all its text.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/UIView.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/TextLayout.h"

class UIFont;

class UILabel : public UIView {
public:
    explicit UILabel(CGRect frame = CGRectZero);
    std::string className() const override { return "UILabel"; }
    std::string description() const override;

    // Setting the text replaces attributed text, and the other way round.
    const std::string& text() const;
    void setText(std::string text);
    std::shared_ptr<NSAttributedString> attributedText() const { return attributedText_; }
    void setAttributedText(std::shared_ptr<NSAttributedString> text);
    // System 17 when none is set.
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    // Black when none is set.
    std::shared_ptr<UIColor> textColor() const;
    void setTextColor(std::shared_ptr<UIColor> color);
    std::shared_ptr<UIColor> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    // 0: as many lines as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    NSLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(NSLineBreakMode mode);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSizeToFitWidth_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    CGFloat minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(CGFloat factor);
    CGFloat preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(CGFloat width) { preferredMaxLayoutWidth_ = width; }

    // Text size for a box (a width of 0 or less means no limit), rounded up to points.
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    // Where the text goes inside the bounds: vertically centred.
    virtual CGRect textRectForBounds(CGRect bounds, int numberOfLines) const;
    virtual void drawTextInRect(CGRect rect);
    void drawRect(CGRect rect) override;

private:
    std::shared_ptr<const TextLayout> layoutFor(CGFloat width, int lines) const;
    // The lines drawn in a box of the size: those that fit, the last one truncated.
    std::shared_ptr<const TextLayout> layoutWithin(CGSize size, int lines) const;
    std::shared_ptr<UIFont> effectiveFont(CGFloat width) const;
    void changed();

    std::shared_ptr<NSAttributedString> attributedText_;
    std::string text_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    std::shared_ptr<UIColor> highlightedTextColor_;
    NSTextAlignment alignment_ = NSTextAlignmentLeft;
    NSLineBreakMode lineBreakMode_ = NSLineBreakByTruncatingTail;
    int numberOfLines_ = 1;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool adjustsFontSizeToFitWidth_ = false;
    CGFloat minimumScaleFactor_ = 0;
    CGFloat preferredMaxLayoutWidth_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
