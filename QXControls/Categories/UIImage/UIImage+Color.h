#pragma once
// A one-pixel image of a colour, for stretching over backgrounds.

#include <memory>

class UIColor;
class UIImage;

std::shared_ptr<UIImage> imageWithColor(const std::shared_ptr<UIColor>& color);
