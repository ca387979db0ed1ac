#pragma once
// The login board's row of social sign-in buttons under "第三方登录": QQ, WeChat, Weibo.

#include <functional>

#include "uikit/UIView.h"

class UIButton;

class QNThirdLoginView : public UIView {
public:
    // Receives 1 for QQ, 2 for WeChat, 3 for Weibo.
    using SelectBlock = std::function<void(int way)>;
    static constexpr long kFirstTag = 15174;

    QNThirdLoginView(CGRect frame, SelectBlock block);
    std::string className() const override { return "QNThirdLoginView"; }

    void onButtonClicked(UIButton& button);

private:
    SelectBlock block_;
};
