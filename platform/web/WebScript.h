#pragma once
// The scripts a page may carry and a web view may be asked to evaluate. There is no script
// engine: this is a small, fixed subset that covers what the app's boards and pages use.
//
// A script is a sequence of statements separated by ";" or line breaks:
//   document.title = <text>            sets the page title
//   <text>                             an expression; the script's value is the last one's
// where <text> is one or more of the following joined with "+":
//   "..." or '...'                     a string literal (\n \t \" \' \\ \uXXXX escapes)
//   a number                           written as in the source
//   document.title                     the page title
//   alert(<text>), window.alert(...)   shows the alert panel; its value is empty
//   confirm(<text>), window.confirm(...) shows the confirm panel; "true" or "false"
// Comments (// and /* */) are skipped. A script with anything else stops at that point,
// evaluates to the empty text and is reported in `error`. Nothing is ever fetched.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <string>
#include <string_view>

struct WebScriptHost {
    std::function<std::string()> title;
    std::function<void(const std::string&)> setTitle;
    std::function<void(const std::string&)> alert;
    std::function<bool(const std::string&)> confirm;
};

// The value of the script's last expression as text ("" for none or on an error).
std::string webEvaluateScript(std::string_view script, const WebScriptHost& host, std::string* error = nullptr);

VELMORA_PLATFORM_EXPORT_END
