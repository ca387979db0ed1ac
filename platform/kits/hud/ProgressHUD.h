#pragma once
// The app's one progress and status overlay, shown over the key window.
//
// A loading overlay stays until dismissed; status, success and error overlays dismiss
// themselves after a time that grows with the text. A new overlay replaces the one shown.
// The box grows with the lines of its text, within the screen.
// The mask blocks touches; it may leave the top edge (navigation bar) and the bottom
// tab bar uncovered so that those stay usable.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

class UIColor;
class UIImage;
class UIView;

class ProgressHUD {
public:
    enum class Kind { Loading, Status, Success, Error };
    // Which screen edges the touch-blocking mask leaves uncovered.
    enum Exclusion : int { CoverAll = 0, ExcludeTop = 1, ExcludeBottom = 2, ExcludeTopAndBottom = 3 };

    static constexpr double kTabBarHeight = 49;

    static void showLoading(const std::string& status, int exclusion);
    static void showStatus(const std::string& status);
    static void showSuccess(const std::string& status, std::shared_ptr<UIImage> image, std::shared_ptr<UIColor> tint);
    static void showError(const std::string& status, std::shared_ptr<UIImage> image, std::shared_ptr<UIColor> tint);
    static void dismiss();

    static bool isVisible();
    static Kind kind();
    static std::string status();
    static int exclusion();
    // The mask view on screen (touch-blocking), or nothing.
    static std::shared_ptr<UIView> maskView();

    // Seconds a self-dismissing overlay stays: 0.5 + 0.06 per character, within 1 to 5.
    static double displayDuration(const std::string& status);
    // The top edge left uncovered: the status and navigation bars.
    static double topEdgeHeight();
};

VELMORA_PLATFORM_EXPORT_END
