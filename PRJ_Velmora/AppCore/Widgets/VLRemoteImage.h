#pragma once
// Pictures from the shop: an image view shows the picture at an address, fetched and
// kept by the image download cache, with no placeholder. The one place that knows the cache.

#include <optional>
#include <string>

class UIButton;
class UIImageView;

void setRemoteImage(UIImageView& view, const std::optional<std::string>& address);
// The button's image for the normal state, the same way.
void setRemoteImage(UIButton& button, const std::optional<std::string>& address);
