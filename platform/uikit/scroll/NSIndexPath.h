#pragma once
// A row (or item) in a section of a list. A plain value, ordered section first.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <compare>
#include <string>

class NSIndexPath {
public:
    long section = 0;
    long row = 0;

    static NSIndexPath indexPathForRow(long row, long section) { return {section, row}; }
    static NSIndexPath indexPathForItem(long item, long section) { return {section, item}; }
    long item() const { return row; }
    auto operator<=>(const NSIndexPath&) const = default;
    std::string description() const {
        return "(section " + std::to_string(section) + ", row " + std::to_string(row) + ")";
    }
};

VELMORA_PLATFORM_EXPORT_END
