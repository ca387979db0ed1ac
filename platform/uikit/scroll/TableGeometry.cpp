/*
 * Builds a table's cumulative offsets from caller-supplied heights, then answers which sections
 * and rows lie in a vertical band by bisection over them. rebuild must run before any query, since
 * the lookups index straight into the sections it stored.
 */
#include "uikit/scroll/TableGeometry.h"

#include <algorithm>

void TableGeometry::rebuild(CGFloat tableHeaderHeight, long sections, const std::function<CGFloat(long)>& headerHeight,
                            const std::function<long(long)>& rowCount,
                            const std::function<CGFloat(NSIndexPath)>& rowHeight,
                            const std::function<CGFloat(long)>& footerHeight, CGFloat tableFooterHeight) {
    // A negative section count yields no sections, and the loop below then runs zero times.
    sections_.assign(static_cast<std::size_t>(std::max(0L, sections)), {});
    tableHeaderHeight_ = tableHeaderHeight;
    CGFloat y = tableHeaderHeight;
    for (long s = 0; s < sections; ++s) {
        TableSection& section = sections_[s];
        section.top = y;
        section.headerHeight = headerHeight(s);
        long rows = std::max(0L, rowCount(s));
        section.rowEnds.resize(static_cast<std::size_t>(rows));
        // Row ends are relative to the section's first row, so rows of 30 and 40 points give
        // rowEnds [30, 70] wherever the section sits.
        CGFloat end = 0;
        for (long r = 0; r < rows; ++r) {
            end += rowHeight({s, r});
            section.rowEnds[r] = end;
        }
        section.footerHeight = footerHeight(s);
        y = section.bottom();
    }
    tableFooterTop_ = y;
    contentHeight_ = y + tableFooterHeight;
}

long TableGeometry::sectionBelow(CGFloat y) const {
    // Finds the first section whose bottom is strictly greater than y, so a y exactly on a
    // section's bottom belongs to the next section.
    auto it = std::upper_bound(sections_.begin(), sections_.end(), y,
                               [](CGFloat value, const TableSection& s) { return value < s.bottom(); });
    return static_cast<long>(it - sections_.begin());
}

long TableGeometry::rowBelow(long s, CGFloat y) const {
    const TableSection& section = sections_[s];
    CGFloat relative = y - section.rowsTop();
    // Example: with rowEnds [30, 70], a relative y of 30 gives row 1, since row 0 ends there; a y
    // above the rows gives a negative relative value and row 0.
    auto it = std::upper_bound(section.rowEnds.begin(), section.rowEnds.end(), relative);
    return static_cast<long>(it - section.rowEnds.begin());
}

void TableGeometry::forEachRowIn(CGFloat top, CGFloat bottom, const std::function<void(NSIndexPath)>& visit) const {
    for (long s = sectionBelow(top); s < sectionCount() && sections_[s].top < bottom; ++s) {
        const TableSection& section = sections_[s];
        for (long r = rowBelow(s, top); r < section.rowCount() && section.rowTop(r) < bottom; ++r) {
            // Rows of zero or negative height are not visited, but they do not end the walk.
            if (section.rowHeight(r) <= 0) continue;
            visit({s, r});
        }
    }
}
