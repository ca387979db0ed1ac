#pragma once
// Section headers of a plain table stick under the top edge while their rows scroll by.
// Lists whose headers should scroll away with the rows call this as they scroll: the
// table's top inset follows the offset up to a limit, so the pinned place moves up with
// the content.

#include "uikit/CGGeometry.h"

class UIScrollView;

// With y the table's vertical offset: from `lowest` to `limit` the top inset becomes −y,
// above `limit` it becomes −limit, below `lowest` it stays. The other insets are kept.
void scrollHeadersAway(UIScrollView& table, CGFloat lowest, CGFloat limit);
