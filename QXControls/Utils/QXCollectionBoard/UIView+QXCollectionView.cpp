/*
 * Frame accessors used by the waterfall code. Getters read one field or one edge of the frame;
 * setters copy the frame, change one field and set it back.
 */
#include "QXControls/Utils/QXCollectionBoard/UIView+QXCollectionView.h"

CGFloat left(const UIView& self) { return self.frame().origin.x; }
CGFloat top(const UIView& self) { return self.frame().origin.y; }
CGFloat right(const UIView& self) { return self.frame().origin.x + self.frame().size.width; }
CGFloat bottom(const UIView& self) { return self.frame().origin.y + self.frame().size.height; }
CGFloat width(const UIView& self) { return self.frame().size.width; }
CGFloat height(const UIView& self) { return self.frame().size.height; }

// Going through setFrame means overrides such as the cell's resize their content on every one of
// these setters.
void setLeft(UIView& self, CGFloat x) {
    CGRect frame = self.frame();
    frame.origin.x = x;
    self.setFrame(frame);
}

void setTop(UIView& self, CGFloat y) {
    CGRect frame = self.frame();
    frame.origin.y = y;
    self.setFrame(frame);
}

void setWidth(UIView& self, CGFloat width) {
    CGRect frame = self.frame();
    frame.size.width = width;
    self.setFrame(frame);
}

void setHeight(UIView& self, CGFloat height) {
    CGRect frame = self.frame();
    frame.size.height = height;
    self.setFrame(frame);
}
