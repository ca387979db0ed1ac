#pragma once
// A blurred, tinted background behind a view's content: a blur view with a vibrancy view
// inside it on system 8 and later, a translucent toolbar under everything on earlier
// systems. The state is kept per view as associated objects under the keys below, each
// of whose value is its own name.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <memory>

#include "uikit/UIVisualEffectView.h"
#include "uikit/graphics/UIColor.h"

extern "C" const char blurBackgroundKey[];
extern "C" const char blurVibrancyBackgroundKey[];
extern "C" const char blurTintColorKey[];
extern "C" const char blurTintColorIntensityKey[];
extern "C" const char blurTintColorLayerKey[];
extern "C" const char blurStyleKey[];

// 0 extra light, 1 light, anything else dark; on the toolbar, 2 is the black translucent bar.
using QXBlurStyle = long;
inline constexpr QXBlurStyle QXBlurStyleExtraLight = 0;
inline constexpr QXBlurStyle QXBlurStyleLight = 1;
inline constexpr QXBlurStyle QXBlurStyleDark = 2;

void enableBlur(UIView& self, bool enable);
// Builds a new blur view on top of the current subviews and a new vibrancy view inside
// it, moving what the earlier vibrancy view held into the new one.
void blurBuildBlurAndVibrancyViews(UIView& self);

// The blur view (or the toolbar on earlier systems).
std::shared_ptr<UIView> blurBackground(const UIView& self);
// Views placed in its content view survive switching the blur off and on.
std::shared_ptr<UIVisualEffectView> blurVibrancyBackground(const UIView& self);

// Nothing stored reads as 0.
QXBlurStyle blurStyle(const UIView& self);
void setBlurStyle(UIView& self, QXBlurStyle style);
// Nothing stored reads as the clear colour, which is then kept.
std::shared_ptr<UIColor> blurTintColor(UIView& self);
void setBlurTintColor(UIView& self, std::shared_ptr<UIColor> color);
// Nothing stored reads as 0.3. On system 8 and later a new intensity shows when the tint
// colour is next set or the views are rebuilt.
CGFloat blurTintColorIntensity(const UIView& self);
void setBlurTintColorIntensity(UIView& self, CGFloat intensity);

QXCONTROLS_EXPORT_END
