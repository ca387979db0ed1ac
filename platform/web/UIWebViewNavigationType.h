#pragma once
// Why a web view is about to load a request.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

enum UIWebViewNavigationType {
    UIWebViewNavigationTypeLinkClicked,
    UIWebViewNavigationTypeFormSubmitted,
    UIWebViewNavigationTypeBackForward,
    UIWebViewNavigationTypeReload,
    UIWebViewNavigationTypeFormResubmitted,
    UIWebViewNavigationTypeOther,
};

VELMORA_PLATFORM_EXPORT_END
