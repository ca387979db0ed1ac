#include "QXControls/Categories/UIView/UIView+Mainpulation.h"

bool visible(const UIView& self) { return !self.isHidden(); }

void setVisible(UIView& self, bool visible) { self.setHidden(!visible); }

void removeAllSubviews(UIView& self) {
    // A copy: each removal changes the list being walked.
    auto subviews = self.subviews();
    for (auto& subview : subviews) subview->removeFromSuperview();
}
