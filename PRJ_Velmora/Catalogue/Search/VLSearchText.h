#pragma once
// The rounded search field of the navigation bars (home, classification, search): a
// search return key that works only with text, a clear button while editing, and its
// text 40 points in from the left, where the owner puts the search icon.

#include "uikit/text/UITextField.h"

class VLSearchText : public UITextField {
public:
    explicit VLSearchText(CGRect frame);
    std::string className() const override { return "VLSearchText"; }

    // The bounds moved 40 points right (not narrowed).
    CGRect textRectForBounds(CGRect bounds) const override;
    CGRect editingRectForBounds(CGRect bounds) const override;
    CGRect placeholderRectForBounds(CGRect bounds) const override { return textRectForBounds(bounds); }

    // The field and its search icon ("search", 18 × 18 at x 10, centred), as the bars
    // hold it.
    static std::shared_ptr<VLSearchText> withIcon(CGRect frame);
};
