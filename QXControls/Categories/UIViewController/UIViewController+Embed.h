#pragma once
// A child view controller that covers its parent's view.

#include <memory>

class UIViewController;

void embedFullscreenController(UIViewController& parent, const std::shared_ptr<UIViewController>& child);
