/*
 * Keeps the picker's choice as an ordered list of assets matched by file path. It installs the
 * album board as the root on first appearance, and it ends by dismissing first and then calling
 * the delegate.
 */
#include "kits/photopicker/PhotoPickerController.h"

#include <algorithm>

#include "kits/photopicker/PhotoAlbumsBoard.h"

PhotoPickerController::PhotoPickerController() = default;

void PhotoPickerController::viewWillAppear(bool animated) {
    // The album list comes first, each time the picker is shown afresh.
    if (!shown_) {
        shown_ = true;
        setViewControllers({std::make_shared<PhotoAlbumsBoard>(sharedAs<PhotoPickerController>())}, false);
    }
    UINavigationController::viewWillAppear(animated);
}

bool PhotoPickerController::isSelected(const std::string& path) const {
    return std::any_of(selected_.begin(), selected_.end(), [&](auto& asset) { return asset->path() == path; });
}

bool PhotoPickerController::toggle(const std::shared_ptr<PhotoAsset>& asset) {
    if (!asset) return false;
    auto found = std::find_if(selected_.begin(), selected_.end(),
                              [&](auto& chosen) { return chosen->path() == asset->path(); });
    if (found != selected_.end()) {
        selected_.erase(found);
        return true;
    }
    // Unchoosing always succeeds; a new photo is refused once the count reaches the maximum, which
    // the setter keeps at 1 or more.
    if (selected_.size() >= maximum_) return false;
    selected_.push_back(asset);
    return true;
}

void PhotoPickerController::finish() {
    auto chosen = selected_;
    // The copy and the strong reference are taken before dismissing, so the delegate still gets
    // the picker and its choice if dismissal lets other owners go.
    auto self = sharedAs<PhotoPickerController>();
    dismissViewController(true);
    if (auto listener = delegate()) listener->photoPickerDidFinishPickingAssets(*self, chosen);
}

void PhotoPickerController::cancel() {
    auto self = sharedAs<PhotoPickerController>();
    dismissViewController(true);
    if (auto listener = delegate()) listener->photoPickerDidCancel(*self);
}
