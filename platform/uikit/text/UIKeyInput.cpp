/*
 * Stores the composition and calls markedTextDidChange only on a real change, so unmarking when
 * nothing is marked stays silent.
 */
#include "uikit/text/UIKeyInput.h"

void UIKeyInput::setMarkedText(const std::string& text) {
    if (text == markedText_) return;
    markedText_ = text;
    markedTextDidChange();
}

void UIKeyInput::unmarkText() { setMarkedText({}); }
