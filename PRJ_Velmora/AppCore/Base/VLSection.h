#pragma once
// The shop's recommendation section header: a centred title between two hairlines, each
// ending in a small ornament next to the title.

#include <memory>

class UIView;

class VLSection {
public:
    // Fills the view with the header and answers the same view.
    static std::shared_ptr<UIView> sctionHeaderView(std::shared_ptr<UIView> view);
};
