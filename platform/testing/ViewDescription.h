#pragma once
// Short texts naming views, for the driver's messages and its printed view tree.

#include <string>

class UIView;

// The text a view shows ("" when none).
std::string shownText(const UIView& view);
// "UIButton "登录" (20, 300, 335, 44)"
std::string describeView(const UIView& view);
// The view and everything under it, indented a level per depth.
std::string describeTree(const UIView& root);
