/*
 * One shared screen, made on the first mainScreen call. setBounds keeps only the size and puts the
 * origin at 0,0.
 */
#include "uikit/UIScreen.h"

std::shared_ptr<UIScreen> UIScreen::mainScreen() {
    static auto screen = std::make_shared<UIScreen>();
    return screen;
}

void UIScreen::setBounds(CGRect bounds) {
    bool usable = bounds.size.width > 0 && bounds.size.height > 0;
    // For example, (10, 20, 414, 896) is stored as (0, 0, 414, 896).
    bounds_ = usable ? CGRectMake(0, 0, bounds.size.width, bounds.size.height) : CGRectMake(0, 0, 375, 667);
}
