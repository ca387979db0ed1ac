#pragma once
// The script alert and confirm panels of every web view are plain alert views: "Okay" for
// an alert; "Okay" and "Cancel" for a confirm, which waits for the answer in a nested run
// of the main loop while timers, touches and network completions go on.

#include "QXControls/QXControlsExport.h"
QXCONTROLS_EXPORT_BEGIN

#include <string>

class UIWebView;

void webViewRunJavaScriptAlertPanelWithMessage(UIWebView& webView, const std::string& message);
// True for "Okay", false for "Cancel". A confirm asked while another one waits shows over
// it; each panel has its own answer.
bool webViewRunJavaScriptConfirmPanelWithMessage(UIWebView& webView, const std::string& message);

// Makes these the panels of every web view; once per process.
void UIWebView_JavaScriptAlert_load();

QXCONTROLS_EXPORT_END
