#pragma once
// The windows of the main screen, back to front, captured into one image.

#include <memory>

class UIImage;

std::shared_ptr<UIImage> screenshot();
