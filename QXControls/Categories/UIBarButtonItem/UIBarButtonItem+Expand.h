#pragma once
// Space items and custom-view bar items (an image or a title button) whose handler block
// receives the button.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>
#include <string>

#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "uikit/CGGeometry.h"

class UIBarButtonItem;
class UIColor;
class UIImage;

namespace UIBarButtonItemExpand {

std::shared_ptr<UIBarButtonItem> flexibleSpaceItem();
std::shared_ptr<UIBarButtonItem> fixedSpaceItemWithWidth(CGFloat width);
std::shared_ptr<UIBarButtonItem> itemWithImage(std::shared_ptr<UIImage> image, UIButtonHandler handler);
std::shared_ptr<UIBarButtonItem> itemWithTitle(const std::string& title, std::shared_ptr<UIColor> color,
                                               UIButtonHandler handler);
// The image's width raised to at least 40, by 44.
CGRect buttonFrameWithImage(const std::shared_ptr<UIImage>& image);
// The text's width in the bold 16-point system font, by 44.
CGRect buttonFrameWithText(const std::string& text);

}  // namespace UIBarButtonItemExpand

QXCONTROLS_EXPORT_END
