#pragma once
// The view a bar shows for a bar-button item: its custom view, or a system-style button
// with its title or image whose tap runs the item's action. Spaces have no view.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/UIBarButtonItem.h"
#include "uikit/UIView.h"

std::shared_ptr<UIView> makeBarButtonItemView(const std::shared_ptr<UIBarButtonItem>& item,
                                              const std::shared_ptr<UIColor>& barTint);

VELMORA_PLATFORM_EXPORT_END
