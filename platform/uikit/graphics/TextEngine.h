#pragma once
// The one Pango context every layout is made in, set up so a layout measured in points
// draws the same at any scale (no hinting, unrounded glyph positions).
// Main thread only, like the views that use it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

typedef struct _PangoContext PangoContext;

namespace TextEngine {
PangoContext* context();
// Tells Pango the font set changed (a font file was added).
void fontsChanged();
// Makes the fontconfig configuration in the file the one fonts are found and matched with
// from now on: an app's own, naming only the faces it draws with, is read in a fraction of
// the time the system's takes (whose every file, and a folder of templates, fontconfig
// reads when it starts by itself). Empty: the system's again. False, with a message, when
// the file cannot be loaded; the configuration in use stays.
bool useFontConfiguration(const std::string& path);
// The family fontconfig actually picks for a family name, to tell a real match from a
// silent substitute.
std::string resolvedFamily(const std::string& family, int pangoWeight, bool italic);
}  // namespace TextEngine

VELMORA_PLATFORM_EXPORT_END
