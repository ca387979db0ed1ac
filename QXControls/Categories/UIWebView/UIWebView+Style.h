#pragma once
// Shadow images, scroll indicators and transparency of a web view's scroll view.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

class UIWebView;

// Each scroll view among the web view's subviews: no horizontal indicator, and its image
// views hidden or shown.
void setShadowViewHidden(UIWebView& webView, bool hidden);
void setShowsHorizontalScrollIndicator(UIWebView& webView, bool shows);
void setShowsVerticalScrollIndicator(UIWebView& webView, bool shows);
void makeTransparent(UIWebView& webView);
void makeTransparentAndRemoveShadow(UIWebView& webView);

QXCONTROLS_EXPORT_END
