/*
 * Thin wrappers over one global ProgressHUD. Before showing anything, every show call makes sure a
 * hook is installed, once per process, that hides the overlay whenever any board's
 * viewWillDisappear runs. The board argument chooses only the success and error images.
 */
#include "AppCore/Base/QXViewBoard+HUD.h"

#include "QXControls/Utils/QXViewBoard/QXViewBoard.h"
#include "foundation/Sandbox.h"
#include "kits/hud/ProgressHUD.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"

// Installed with the first overlay shown: before that there is nothing to hide.
void hideOverlayWhenBoardsLeave() {
    // The static's initialiser runs once, so the hook is chained a single time. The previous hook
    // still runs before the hide.
    static const bool installed = [] {
        auto previous = QXViewBoard::hooks().viewWillDisappear.current();
        QXViewBoard::hooks().viewWillDisappear.exchange([previous](QXViewBoard& board, bool animated) {
            previous(board, animated);
            hideHud(board);
        });
        return true;
    }();
    (void)installed;
}

void showLoadingWithStatus(QXViewBoard& board, const std::string& status) {
    showLoadingWithStatusMaskWithout(board, status, ProgressHUD::ExcludeTopAndBottom);
}

void showLoadingWithStatusMaskWithout(QXViewBoard&, const std::string& status, int exclusion) {
    hideOverlayWhenBoardsLeave();
    ProgressHUD::showLoading(status, exclusion);
}

void showWithStatus(QXViewBoard&, const std::string& status) {
    hideOverlayWhenBoardsLeave();
    ProgressHUD::showStatus(status);
}

void showSuccess(QXViewBoard& board, const std::string& status) {
    hideOverlayWhenBoardsLeave();
    ProgressHUD::showSuccess(status, imageWithName(board, "success"), UIColor::colorWithRed(0, 1, 0, 1));
}

void showError(QXViewBoard& board, const std::string& status) {
    hideOverlayWhenBoardsLeave();
    ProgressHUD::showError(status, imageWithName(board, "error"),
                           UIColor::colorWithRed(244 / 255.0, 89 / 255.0, 107 / 255.0, 1));
}

void hideHud(QXViewBoard&) { ProgressHUD::dismiss(); }

std::shared_ptr<UIImage> imageWithName(QXViewBoard&, const std::string& name) {
    const std::string bundle = Sandbox::resourcePath() + "/ProgressHUD.bundle/";
    // The screen's own scale first; the file name carries the scale.
    for (const char* variant : {"@2x.png", "@3x.png", ".png"})
        if (auto image = UIImage::imageWithContentsOfFile(bundle + name + variant)) return image;
    return UIImage::imageNamed(name);
}
