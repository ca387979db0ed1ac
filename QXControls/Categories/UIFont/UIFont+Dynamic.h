#pragma once
// Named fonts at a size scaled for a text style, kerning for a size, and the installed
// fonts listed in the log.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>
#include <string>

#include "uikit/graphics/UIFont.h"

// A text style name ("UICTFontTextStyleBody" and the like).
using UIFontTextStyle = std::string;

// Each family name, then each of its font names indented by two spaces.
void printFontNames();
CGFloat kerningValueForSize(CGFloat size);
// The named font at 14 x scale + 3 points. The platform offers no preferred fonts for
// text styles, so the style changes nothing.
std::shared_ptr<UIFont> preferredFontForTextStyle(const UIFontTextStyle& style, const std::string& fontName,
                                                  CGFloat scale = 1);
// The receiver's face at its own size x scale + 3 points.
std::shared_ptr<UIFont> adjustFontForTextStyle(const UIFont& self, const UIFontTextStyle& style, CGFloat scale = 1);

QXCONTROLS_EXPORT_END
