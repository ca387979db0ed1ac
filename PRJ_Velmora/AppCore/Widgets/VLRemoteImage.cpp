#include "AppCore/Widgets/VLRemoteImage.h"

#include "uikit/UIImageView.h"

void setRemoteImage(UIImageView& view, const std::optional<std::string>& address) {
    // Until the image cache is in place the view keeps its background only.
    view.setImage(nullptr);
    (void)address;
}
