#pragma once
// Tests on a notification's name.

#include "QXServices/QXServicesExport.h"
QXSERVICES_EXPORT_BEGIN

#include "foundation/NotificationCenter.h"

// The name equals the text.
bool is(const NSNotification& self, std::string_view name);
// The name begins with the text, e.g. "notify." for every in-house notification.
bool isKindOf(const NSNotification& self, std::string_view prefix);

QXSERVICES_EXPORT_END
