#pragma once
// Remote pictures in image views and buttons, through the shared image download cache.
//
// Setting an address shows the placeholder at once (or nothing when there is none), so
// a view reused for another address never shows the earlier picture; the downloaded
// picture replaces it when it arrives, unless the view has been given another address
// (or nil) since. A picture already in memory is shown at once. A failed or damaged
// download leaves the placeholder. The completion, when given, runs once with the
// outcome, also for a failure; not when the load was replaced.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/UIControl.h"

class UIButton;
class UIImageView;
class UIView;

void setImageWithURL(const std::shared_ptr<UIImageView>& imageView, const std::string& url,
                     std::shared_ptr<UIImage> placeholder = nullptr, ImageLoadCompletion completion = {});

// The button's image for the state (the normal state unless given).
void setImageWithURL(const std::shared_ptr<UIButton>& button, const std::string& url,
                     UIControlState state = UIControlStateNormal, std::shared_ptr<UIImage> placeholder = nullptr,
                     ImageLoadCompletion completion = {});
// The button's background image for the state.
void setBackgroundImageWithURL(const std::shared_ptr<UIButton>& button, const std::string& url,
                               UIControlState state = UIControlStateNormal,
                               std::shared_ptr<UIImage> placeholder = nullptr, ImageLoadCompletion completion = {});

// Stops waiting for the view's picture (of any kind); what it shows stays.
void cancelImageLoad(UIView& view);
// The address the view (or the button's image for the state) was last given; empty when none.
std::string imageURL(const UIView& view);

VELMORA_PLATFORM_EXPORT_END
