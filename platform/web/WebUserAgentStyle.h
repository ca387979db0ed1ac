#pragma once
// The default look of HTML elements before a page's own styles apply.

extern const char* const kWebUserAgentStyleSheet;
