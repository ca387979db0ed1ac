#pragma once
// What a share carries: text, pictures (picture objects, picture URLs or names), the
// page's URL and a title; and a share as the library recorded it.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>
#include <vector>

#include "foundation/Value.h"
#include "kits/share/SocialPlatform.h"

enum class SocialContentType { Auto, Text, Image, WebPage };

struct SocialShareContent {
    std::string text;
    std::vector<Value> images;
    std::string url;
    std::string title;
    SocialContentType type = SocialContentType::Auto;
};

// One share: the target, what it came to and the content, pictures as text (a URL, an
// image's name, or "image WxH" for a picture without one).
struct SocialShareRecord {
    int platformType = SocialPlatformTypeUnknown;
    SocialResponseState state = SocialResponseState::Begin;
    std::string text;
    std::vector<std::string> images;
    std::string url;
    std::string title;
    double time = 0;  // seconds since 1970, by the run loop's clock
};

// A picture as a share record names it.
std::string describeSharedImage(const Value& image);

VELMORA_PLATFORM_EXPORT_END
