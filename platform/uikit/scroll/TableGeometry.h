#pragma once
// Where every section, header, row and footer of a table lies, as cumulative offsets so
// that finding the rows in a band of the content is a bisection, not a walk.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <vector>

#include "uikit/CGGeometry.h"
#include "uikit/scroll/NSIndexPath.h"

struct TableSection {
    CGFloat top = 0;
    CGFloat headerHeight = 0;
    CGFloat footerHeight = 0;
    std::vector<CGFloat> rowEnds;  // bottom of each row, from the top of the first row

    long rowCount() const { return static_cast<long>(rowEnds.size()); }
    CGFloat rowsTop() const { return top + headerHeight; }
    CGFloat rowsHeight() const { return rowEnds.empty() ? 0 : rowEnds.back(); }
    CGFloat footerTop() const { return rowsTop() + rowsHeight(); }
    CGFloat bottom() const { return footerTop() + footerHeight; }
    CGFloat rowTop(long row) const { return rowsTop() + (row == 0 ? 0 : rowEnds[row - 1]); }
    CGFloat rowHeight(long row) const { return rowEnds[row] - (row == 0 ? 0 : rowEnds[row - 1]); }
};

class TableGeometry {
public:
    // Heights are asked section by section; the caller has already made them safe.
    void rebuild(CGFloat tableHeaderHeight, long sections, const std::function<CGFloat(long)>& headerHeight,
                 const std::function<long(long)>& rowCount, const std::function<CGFloat(NSIndexPath)>& rowHeight,
                 const std::function<CGFloat(long)>& footerHeight, CGFloat tableFooterHeight);

    long sectionCount() const { return static_cast<long>(sections_.size()); }
    const TableSection& section(long s) const { return sections_[s]; }
    bool contains(NSIndexPath p) const {
        return p.section >= 0 && p.section < sectionCount() && p.row >= 0 && p.row < sections_[p.section].rowCount();
    }
    CGFloat tableHeaderHeight() const { return tableHeaderHeight_; }
    CGFloat tableFooterTop() const { return tableFooterTop_; }
    CGFloat contentHeight() const { return contentHeight_; }

    // The first section that reaches below y (sectionCount() when none).
    long sectionBelow(CGFloat y) const;
    // The first row of the section that reaches below y (rowCount() when none).
    long rowBelow(long section, CGFloat y) const;
    // Every row that meets the band [top, bottom), in order.
    void forEachRowIn(CGFloat top, CGFloat bottom, const std::function<void(NSIndexPath)>& visit) const;

private:
    std::vector<TableSection> sections_;
    CGFloat tableHeaderHeight_ = 0;
    CGFloat tableFooterTop_ = 0;
    CGFloat contentHeight_ = 0;
};

VELMORA_PLATFORM_EXPORT_END
