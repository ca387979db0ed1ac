/*
 * Moves a table's top inset with its scroll offset, so pinned section headers scroll away with the
 * rows.
 */
#include "AppCore/Base/VLHeadersScrollAway.h"

#include <algorithm>

#include "uikit/scroll/UIScrollView.h"

void scrollHeadersAway(UIScrollView& table, CGFloat lowest, CGFloat limit) {
    const CGFloat y = table.contentOffset().y;
    if (y < lowest) return;
    UIEdgeInsets inset = table.contentInset();
    // With limit 40: an offset of 25 gives a top inset of −25, and an offset of 60 gives −40.
    inset.top = -std::min(y, limit);
    table.setContentInset(inset);
}
