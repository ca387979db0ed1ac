#pragma once
// A view that takes typing while it is first responder. The keyboard (on screen, the
// window host's real one, or the test driver) sends it text, backspaces and the return
// key ("\n"), and IME composition as marked text that a later insertText commits.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "uikit/text/UITextInputTraits.h"

class UIKeyInput : public UITextInputTraits {
public:
    virtual bool hasText() const = 0;
    // "\n" is the return key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;

    // Composition in progress: shown underlined after the text, not yet part of it.
    // An empty text ends the composition without committing anything.
    virtual void setMarkedText(const std::string& text);
    virtual void unmarkText();
    const std::string& markedText() const { return markedText_; }
    bool hasMarkedText() const { return !markedText_.empty(); }

protected:
    // Called when the marked text changed, so the view redraws.
    virtual void markedTextDidChange() {}

private:
    std::string markedText_;
};

VELMORA_PLATFORM_EXPORT_END
