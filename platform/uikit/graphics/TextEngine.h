#pragma once
// The one Pango context every layout is made in, set up so a layout measured in points
// draws the same at any scale (no hinting, unrounded glyph positions).
// Main thread only, like the views that use it.

#include <string>

typedef struct _PangoContext PangoContext;

namespace TextEngine {
PangoContext* context();
// Tells Pango the font set changed (a font file was added).
void fontsChanged();
// The family fontconfig actually picks for a family name, to tell a real match from a
// silent substitute.
std::string resolvedFamily(const std::string& family, int pangoWeight, bool italic);
}  // namespace TextEngine
