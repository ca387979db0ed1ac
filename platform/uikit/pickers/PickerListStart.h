#pragma once
// How each list of a photo picker starts: its title, a white page, "取消" on the right of
// the bar, and the grey "无照片或视频" line the list shows instead when it has nothing.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

#include "uikit/CGGeometry.h"

class UILabel;
class UIViewController;

// Titles the board, whitens its view and puts the cancel item in its bar.
void startPickerList(UIViewController& board, const std::string& title, std::function<void()> cancel);

// The centred empty-library line, 200 points down, the given width across.
std::shared_ptr<UILabel> emptyLibraryLabel(CGFloat width);

VELMORA_PLATFORM_EXPORT_END
