#pragma once
// The message bell of the catalogue's bars: a 37 × 44 clear view with the "news" picture
// at its right edge and a red unread dot (tag 13456), hidden until asked. A tap runs the
// owner's block.

#include <functional>

#include "uikit/UIView.h"

class VLMessageBell : public UIView {
public:
    static constexpr long kDotTag = 13456;

    explicit VLMessageBell(std::function<void()> onTap);
    std::string className() const override { return "VLMessageBell"; }

    void setUnreadShown(bool shown);
    bool isUnreadShown();
};
