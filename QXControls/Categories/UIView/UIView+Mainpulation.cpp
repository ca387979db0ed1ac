#include "QXControls/Categories/UIView/UIView+Mainpulation.h"

bool visible(const UIView& self) { return !self.isHidden(); }

void setVisible(UIView& self, bool visible) { self.setHidden(!visible); }

void removeAllSubviews(UIView& self) {
    // A copy: each removal changes the list being walked. The last first, so that each
    // removal is one step however many there are.
    auto subviews = self.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) (*it)->removeFromSuperview();
}
