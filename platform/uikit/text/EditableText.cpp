/*
 * Keeps the text behind an editable view and runs its edits and first-responder changes, calling
 * the owner's should/did hooks around each one. Typed changes go through replace(), which asks
 * shouldChangeText before changeText stores the text and reports it. startEditing and
 * finishEditing put the delegate's question first, the responder chain next and the keyboard
 * notice last.
 */
#include "uikit/text/EditableText.h"

#include "uikit/UIResponder.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/text/TextEditing.h"

void EditableText::deleteBackward() {
    if (hasMarkedText()) {
        std::string marked = markedText();
        // During composition a backspace trims only the marked text and leaves the committed text
        // alone.
        setMarkedText(TextEditing::replacing(marked, TextEditing::lastCharacterRange(marked), ""));
        return;
    }
    if (!text_.empty()) replace(TextEditing::lastCharacterRange(text_), "");
}

bool EditableText::assignText(std::string text) {
    // The composition is dropped even when the text is unchanged, so setting the same text still
    // ends it.
    UIKeyInput::unmarkText();
    if (text == text_) return false;
    text_ = std::move(text);
    return true;
}

bool EditableText::replace(NSRange range, const std::string& replacement) {
    auto keep = owner_.weak_from_this().lock();  // the delegate may let go of the owner
    if (!shouldChangeText(range, replacement)) return false;
    changeText(TextEditing::replacing(text_, range, replacement));
    return true;
}

bool EditableText::typeAtCaret(const std::string& text) { return replace(TextEditing::caretRange(text_), text); }

void EditableText::changeText(std::string text) {
    text_ = std::move(text);
    didChangeText();
}

bool EditableText::startEditing() {
    if (owner_.isFirstResponder()) return true;
    if (!owner_.canBecomeFirstResponder()) return false;
    auto keep = owner_.weak_from_this().lock();
    if (!shouldBeginEditing()) return false;
    {
        UIKeyboard::HandOff handOff;
        // Calls the UIResponder version directly, because an owner whose override calls
        // startEditing, as UITextField's does, would otherwise recurse.
        if (!owner_.UIResponder::becomeFirstResponder()) return false;
    }
    editing_ = true;
    didBeginEditing();
    // Checked again because didBeginEditing runs owner code, such as the delegate and control
    // actions, that may already have resigned.
    if (owner_.isFirstResponder()) UIKeyboard::shared().inputDidBecomeFirstResponder(*this);
    return true;
}

bool EditableText::finishEditing() {
    if (!owner_.isFirstResponder()) return true;
    auto keep = owner_.weak_from_this().lock();
    if (!shouldEndEditing()) return false;
    if (std::string marked = markedText(); !marked.empty()) {
        UIKeyInput::unmarkText();
        // The open composition is committed at the caret through replace(), so the delegate can
        // still refuse it.
        typeAtCaret(marked);
    }
    // Uses the base version for the same reason as in startEditing.
    if (!owner_.UIResponder::resignFirstResponder()) return false;
    editing_ = false;
    didEndEditing();
    UIKeyboard::shared().inputDidResignFirstResponder(*this);
    return true;
}
