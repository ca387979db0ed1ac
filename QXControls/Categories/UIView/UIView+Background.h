#pragma once
// A background image shown by an image view kept at the back of the view. No state of
// its own: the image view is found again among the subviews on every call.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/UIImageView.h"
#include "uikit/graphics/UIImage.h"

// The first image-view subview; when there is none, a new one filling the view, added at
// the back.
std::shared_ptr<UIImageView> backgroundImageView(UIView& self);
std::shared_ptr<UIImage> backgroundImage(UIView& self);
// Nothing takes the image view away; an image fills the view with it.
void setBackgroundImage(UIView& self, std::shared_ptr<UIImage> image);

QXCONTROLS_EXPORT_END
