#pragma once
// An item's key is its index as signed decimal text ("0", "12"); keys order by their
// integer value, never as text.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <cstdint>
#include <string>

std::string QXCollectionKeyForIndex(std::int64_t index);
// The key's integer value, read leniently: leading spaces and a sign are allowed, reading
// stops at the first other character, and text without digits reads 0.
std::int64_t QXCollectionIndexForKey(const std::string& key);

QXCONTROLS_EXPORT_END
