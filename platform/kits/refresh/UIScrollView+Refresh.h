#pragma once
// One pull-down header and one load-more footer per scroll view: attaching one replaces
// the previous; nothing detaches.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "kits/refresh/RefreshFooter.h"
#include "kits/refresh/RefreshHeader.h"

std::shared_ptr<RefreshHeader> refreshHeader(const UIScrollView& scrollView);
void setRefreshHeader(UIScrollView& scrollView, std::shared_ptr<RefreshHeader> header);
std::shared_ptr<RefreshFooter> refreshFooter(const UIScrollView& scrollView);
void setRefreshFooter(UIScrollView& scrollView, std::shared_ptr<RefreshFooter> footer);

VELMORA_PLATFORM_EXPORT_END
