#pragma once
// Drawing editable text: the text, an open composition underlined after it, and the
// caret at the end while the input is first responder. A line longer than its box
// shows its end while editing, as a field scrolls to the caret.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/CGGeometry.h"
#include "uikit/graphics/TextLayout.h"

class CGContext;
class UIColor;
class UIFont;

namespace TextCaret {

struct Style {
    std::shared_ptr<UIFont> font;
    std::shared_ptr<UIColor> color;
    NSTextAlignment alignment = NSTextAlignmentLeft;
    double alpha = 1;
};

// The caret's colour: the platform's blue.
std::shared_ptr<UIColor> caretColor();

// One line, vertically centred in the rect. A placeholder keeps the caret at the start.
void drawLine(CGContext& context, CGRect rect, const std::string& text, const std::string& marked, const Style& style,
              bool showCaret, bool isPlaceholder);
// Wrapped lines from the top of the rect.
void drawLines(CGContext& context, CGRect rect, const std::string& text, const std::string& marked,
               const Style& style, bool showCaret, bool isPlaceholder);

}  // namespace TextCaret

VELMORA_PLATFORM_EXPORT_END
