#pragma once
// Colours from packed hexadecimal values and from colour texts: "#rgb", "#rrggbb",
// "0xrrggbb", "0xaarrggbb", "rgb(r, g, b)" or a colour name, each optionally followed by
// white space and an alpha value.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <cstdint>
#include <memory>
#include <string>

#include "uikit/graphics/UIColor.h"

// Bits 24-31 alpha (0 reads as opaque), 16-23 red, 8-15 green, 0-7 blue.
std::shared_ptr<UIColor> fromHexValue(std::uint32_t hex);
// Bits above 23 are ignored; the alpha is taken as given.
std::shared_ptr<UIColor> fromHexValue(std::uint32_t hex, CGFloat alpha);
// Bits 8-11 red, 4-7 green, 0-3 blue.
std::shared_ptr<UIColor> fromShortHexValue(std::uint32_t hex);
std::shared_ptr<UIColor> fromShortHexValue(std::uint32_t hex, CGFloat alpha);
// Nothing for a text that matches none of the forms; the caller picks a fallback.
std::shared_ptr<UIColor> colorWithString(const std::string& text);

QXCONTROLS_EXPORT_END
