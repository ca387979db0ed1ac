#pragma once
// A one-line editable text: placeholder, font, colour, alignment, secure entry, a clear
// button and a left view, and a delegate asked before editing begins, before each
// change, before the clear button clears and when the return key is pressed.
//
// A tap makes it first responder, which brings up the keyboard. Typing goes through the
// delegate's should-change question and then sends the editing-changed event and the
// text-did-change notification; setting the text in code does neither.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/NotificationCenter.h"
#include "uikit/UIControl.h"
#include "uikit/graphics/NSAttributedString.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/text/EditableText.h"

class UIColor;
class UIFont;
class UITextField;

enum class UITextBorderStyle { None, Line, Bezel, RoundedRect };
enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

inline const NSNotificationName UITextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline const NSNotificationName UITextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline const NSNotificationName UITextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual bool textFieldShouldEndEditing(UITextField&) { return true; }
    virtual void textFieldDidEndEditing(UITextField&) {}
    // The range is in UTF-16 units of the current text.
    virtual bool textFieldShouldChangeCharactersInRange(UITextField&, NSRange, const std::string&) { return true; }
    virtual bool textFieldShouldClear(UITextField&) { return true; }
    virtual bool textFieldShouldReturn(UITextField&) { return true; }
};

class UITextField : public UIControl, public EditableText {
public:
    explicit UITextField(CGRect frame = CGRectZero);
    std::string className() const override { return "UITextField"; }
    std::string description() const override;

    const std::string& text() const { return editedText(); }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // The placeholder's colour: a light grey when none is set.
    std::shared_ptr<UIColor> placeholderColor() const;
    void setPlaceholderColor(std::shared_ptr<UIColor> color);
    // System 17 when none is set.
    std::shared_ptr<UIFont> font() const;
    void setFont(std::shared_ptr<UIFont> font);
    // Black when none is set.
    std::shared_ptr<UIColor> textColor() const;
    void setTextColor(std::shared_ptr<UIColor> color);
    NSTextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(NSTextAlignment alignment);
    UITextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(UITextBorderStyle style);
    void setSecureTextEntry(bool secure) override;
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }

    UITextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(UITextFieldViewMode mode);
    std::shared_ptr<UIView> leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<UIView> view);
    UITextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(UITextFieldViewMode mode);
    std::shared_ptr<UIView> rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<UIView> view);
    UITextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(UITextFieldViewMode mode);
    // The clear button, when the mode shows it now (else nullptr).
    std::shared_ptr<UIControl> clearButton() const;

    std::shared_ptr<UITextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<UITextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // Where things go inside the bounds; subclasses move them. The text is drawn only within
    // the room the side views leave, whatever rectangle a subclass gives.
    virtual CGRect borderRectForBounds(CGRect bounds) const;
    virtual CGRect textRectForBounds(CGRect bounds) const;
    virtual CGRect placeholderRectForBounds(CGRect bounds) const;
    virtual CGRect editingRectForBounds(CGRect bounds) const;
    virtual CGRect clearButtonRectForBounds(CGRect bounds) const;
    virtual CGRect leftViewRectForBounds(CGRect bounds) const;
    virtual CGRect rightViewRectForBounds(CGRect bounds) const;

    // First responder: asks the delegate, then brings up the keyboard.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Typing; the return key asks the delegate.
    void insertText(const std::string& text) override;
    // The clear button's tap: asks the delegate, then empties the field.
    void clear();

    void setEnabled(bool enabled) override;
    void layoutSubviews() override;
    void drawRect(CGRect rect) override;
    CGSize sizeThatFits(CGSize size) const override;
    void endTrackingWithTouch(UITouch* touch, UIEvent* event) override;

protected:
    void markedTextDidChange() override;
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChangeText(NSRange range, const std::string& replacement) override;
    // Sends the editing-changed event and the text-did-change notification.
    void didChangeText() override;

private:
    bool showsView(UITextFieldViewMode mode) const;
    CGRect sideViewsRoom(CGRect bounds) const;
    void pressReturn();
    void updateSubviews();
    std::string shownText() const;

    std::string placeholder_;
    std::shared_ptr<UIColor> placeholderColor_;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    NSTextAlignment alignment_ = NSTextAlignmentLeft;
    UITextBorderStyle borderStyle_ = UITextBorderStyle::None;
    UITextFieldViewMode clearButtonMode_ = UITextFieldViewMode::Never;
    UITextFieldViewMode leftViewMode_ = UITextFieldViewMode::Never;
    UITextFieldViewMode rightViewMode_ = UITextFieldViewMode::Never;
    std::shared_ptr<UIView> leftView_;
    std::shared_ptr<UIView> rightView_;
    std::shared_ptr<UIControl> clearButton_;
    std::weak_ptr<UITextFieldDelegate> delegate_;
    bool clearsOnBeginEditing_ = false;
};

VELMORA_PLATFORM_EXPORT_END
