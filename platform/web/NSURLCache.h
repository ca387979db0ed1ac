#pragma once
// The responses the process keeps for later loads: the pictures of web pages, fetched
// once per address. Pages already shown keep what they draw.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

class NSURLCache {
public:
    static NSURLCache& sharedURLCache();

    // Later loads fetch again; loads under way go on.
    void removeAllCachedResponses();

private:
    NSURLCache() = default;
};

VELMORA_PLATFORM_EXPORT_END
