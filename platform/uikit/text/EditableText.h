#pragma once
// The editing that a one-line field and a multi-line view share: the text, the editing
// state, becoming and leaving first responder with the delegate's say, typing at the
// caret, backspace and the open composition. The owner answers the delegate's questions
// and reports each step its own way (redraw, control events, notifications).

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "uikit/graphics/NSAttributedString.h"
#include "uikit/text/UIKeyInput.h"

class UIResponder;

class EditableText : public UIKeyInput {
public:
    bool hasText() const override { return !text_.empty(); }
    // Removes the composition's last character while one is open, else the text's.
    void deleteBackward() override;
    bool isEditing() const { return editing_; }

protected:
    // The responder is the owner itself, seen through its responder base.
    explicit EditableText(UIResponder& owner) : owner_(owner) {}

    const std::string& editedText() const { return text_; }
    // The text set in code: ends any composition and reports nothing. Answers whether
    // the text changed.
    bool assignText(std::string text);
    // Empties the text without asking or reporting (a field that clears when editing begins).
    void clearTextQuietly() { text_.clear(); }
    // Replaces a range as typing does: asks the owner, then changes and reports.
    bool replace(NSRange range, const std::string& replacement);
    // Typed text at the caret, through replace().
    bool typeAtCaret(const std::string& text);
    // A change the user made that needs no asking (the clear button): changes and reports.
    void changeText(std::string text);

    // The first-responder steps: the owner's own test, the delegate, the responder chain,
    // then the keyboard. A composition still open when editing ends is kept as typed.
    bool startEditing();
    bool finishEditing();

    // What the owner decides and reports.
    virtual bool shouldBeginEditing() = 0;
    virtual void didBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual void didEndEditing() = 0;
    // The range is in UTF-16 units of the current text.
    virtual bool shouldChangeText(NSRange range, const std::string& replacement) = 0;
    virtual void didChangeText() = 0;

private:
    UIResponder& owner_;
    std::string text_;
    bool editing_ = false;
};

VELMORA_PLATFORM_EXPORT_END
