/*
 * Declares the multi-line text view, its delegate and its three notification names. The view keeps
 * its font, colour, alignment, inset and flags as fields and leaves the text and marked text to
 * EditableText. The protected hooks are how EditableText asks the view before editing or changing
 * and tells it afterwards; the view passes these on to its delegate.
 */
#pragma once
// Multi-line editable text. The return key types a line break, which the delegate may
// refuse like any other change (a form then often ends editing instead).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/NotificationCenter.h"
#include "uikit/UIView.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/text/EditableText.h"

class UIColor;
class UIFont;
class UITextView;

// Each is posted with the view as its object, after the delegate has been told.
inline const NSNotificationName UITextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline const NSNotificationName UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline const NSNotificationName UITextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// Every method has a default, so a delegate overrides only what it needs; the defaults allow
// everything.
class UITextViewDelegate {
public:
    virtual ~UITextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(UITextView&) { return true; }
    virtual void textViewDidBeginEditing(UITextView&) {}
    virtual bool textViewShouldEndEditing(UITextView&) { return true; }
    virtual void textViewDidEndEditing(UITextView&) {}
    // The range is in UTF-16 units of the current text; "\n" is the return key.
    virtual bool textViewShouldChangeTextInRange(UITextView&, NSRange, const std::string&) { return true; }
    virtual void textViewDidChange(UITextView&) {}
};

class UITextView : public UIView, public EditableText {
public:
    explicit UITextView(CGRect frame = CGRectZero);
    std::string className() const override { return "UITextView"; }
    std::string description() const override;

    const std::string& text() const { return editedText(); }
    void setText(std::string text);
    // System 12 when none is set, as on the platform.
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    // Black when none is set.
    std::shared_ptr<UIColor> textColor() const;
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    bool isEditable() const { return editable_; }
    // Turning editing off while editing resigns first responder.
    void setEditable(bool editable);
    bool isSelectable() const { return selectable_; }
    // Only stored and returned; this view's drawing and touch handling do not read it.
    void setSelectable(bool selectable) { selectable_ = selectable; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    // Only stored and returned; this view's drawing and sizing do not read it.
    void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
    // Between the bounds and the text; the text also keeps 5 points from each side.
    UIEdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(UIEdgeInsets inset);
    // The bounds minus the inset and 5 points more on the left and right; drawing lays lines out
    // in it.
    CGRect textRect() const;

    std::shared_ptr<UITextViewDelegate> delegate() const { return delegate_.lock(); }
    // The view holds its delegate weakly, so a delegate that has gone away reads as nullptr and
    // every question is then allowed.
    void setDelegate(std::weak_ptr<UITextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // True only while the view is editable and in a window.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void insertText(const std::string& text) override;

    void drawRect(CGRect rect) override;
    CGSize sizeThatFits(CGSize size) const override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    // Becomes first responder when a touch ends inside the view.
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

protected:
    // Marked text is drawn with the text, so any change to it needs a redraw.
    void markedTextDidChange() override { setNeedsDisplay(); }
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(NSRange range, const std::string& replacement) override;
    void didChangeText() override;

private:
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    NSTextAlignment alignment_ = NSTextAlignmentLeft;
    // Eight points above and below the text and none at the sides.
    UIEdgeInsets textContainerInset_{8, 0, 8, 0};
    std::weak_ptr<UITextViewDelegate> delegate_;
    bool editable_ = true;
    bool selectable_ = true;
    bool scrollEnabled_ = true;
};

VELMORA_PLATFORM_EXPORT_END
