/*
 * A process-wide instance whose clearing drops finished entries from WebImageCache.
 */
#include "web/NSURLCache.h"

#include "web/WebImageCache.h"

NSURLCache& NSURLCache::sharedURLCache() {
    static NSURLCache cache;
    return cache;
}

void NSURLCache::removeAllCachedResponses() { WebImageCache::shared().removeFinished(); }
