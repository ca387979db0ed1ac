/*
 * Both functions hand image views and buttons to the cache's URL loader, which takes a shared
 * pointer to the view, so each recovers one from the view's weak self-reference. A missing or
 * empty address, or a view not held by a shared pointer, calls cancelImageLoad and clears the
 * image instead.
 */
#include "AppCore/Widgets/VLRemoteImage.h"

#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"

void setRemoteImage(UIImageView& view, const std::optional<std::string>& address) {
    auto owned = std::dynamic_pointer_cast<UIImageView>(view.weak_from_this().lock());
    if (!owned || !address || address->empty()) {
        // No address (or a view nobody owns): nothing to fetch, and no earlier picture stays.
        cancelImageLoad(view);
        view.setImage(nullptr);
        return;
    }
    setImageWithURL(owned, *address);
}

void setRemoteImage(UIButton& button, const std::optional<std::string>& address) {
    auto owned = std::dynamic_pointer_cast<UIButton>(button.weak_from_this().lock());
    if (!owned || !address || address->empty()) {
        cancelImageLoad(button);
        button.setImage(nullptr);
        return;
    }
    setImageWithURL(owned, *address);
}
