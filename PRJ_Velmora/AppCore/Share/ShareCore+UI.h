#pragma once
// Opening the share sheet for a page: the sheet shares the text, picture, page URL and
// title to the target the person picks.

#include <memory>
#include <string>

#include "foundation/Value.h"

class UIView;

// Over the given view.
void showShareActionSheetFrom(const std::shared_ptr<UIView>& view, const std::string& text, const Value& image,
                              const std::string& url, const std::string& title);
// Over the application's key window.
void showShareActionSheet(const std::string& text, const Value& image, const std::string& url,
                          const std::string& title);

class ShareObj;
// A new sheet for a prepared payload, over the view (the key window when none).
void presentShareActionSheet(const std::shared_ptr<UIView>& view, const std::shared_ptr<ShareObj>& object);
