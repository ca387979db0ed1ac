#pragma once
// The keys of the on-screen keyboard: a letter or digit layout by keyboard type, a
// delete key and the return key titled by the input's return key type. A key tapped
// types into the keyboard's input.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

#include "uikit/UIView.h"
#include "uikit/text/UITextInputTraits.h"

class UIButton;

class UIKeyboardView : public UIView {
public:
    explicit UIKeyboardView(CGRect frame = CGRectZero);
    std::string className() const override { return "UIKeyboardView"; }

    // Rebuilds the keys for an input's traits.
    void configure(UIKeyboardType type, UIReturnKeyType returnKey);
    UIKeyboardType keyboardType() const { return type_; }
    UIReturnKeyType returnKeyType() const { return returnKey_; }
    static std::string returnKeyTitle(UIReturnKeyType type);

    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> makeKey(const std::string& title, const std::string& types, bool special);

    UIKeyboardType type_ = UIKeyboardType::Default;
    UIReturnKeyType returnKey_ = UIReturnKeyType::Default;
    std::vector<std::vector<std::shared_ptr<UIButton>>> rows_;
    bool configured_ = false;
};

VELMORA_PLATFORM_EXPORT_END
