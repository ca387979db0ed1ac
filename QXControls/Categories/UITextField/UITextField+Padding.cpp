/*
 * Keeps a left margin in a text field as an empty left view of the requested width.
 */
#include "QXControls/Categories/UITextField/UITextField+Padding.h"

#include "uikit/text/UITextField.h"

void setLeftPadding(UITextField& field, CGFloat width) {
    // The height is read once, now; if the field's height changes later, the padding view keeps
    // its old height.
    field.setLeftView(std::make_shared<UIView>(CGRectMake(0, 0, width, field.frame().size.height)));
    field.setLeftViewMode(UITextFieldViewMode::Always);
}

CGFloat leftPadding(const UITextField& field) {
    auto view = field.leftView();
    return view ? view->frame().size.width : 0;
}
