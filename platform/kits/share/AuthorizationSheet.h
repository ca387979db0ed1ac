#pragma once
// The sheet that asks a person to let the app sign in with a social account: the
// network, the app, the account's nickname, and "取消" / "授权".

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

#include "uikit/UIView.h"

class UIButton;
class UILabel;

class AuthorizationSheet : public UIView {
public:
    // Called once with the person's answer: true for "授权".
    using Answer = std::function<void(bool granted)>;

    AuthorizationSheet(CGRect frame, const std::string& networkName, const std::string& appName,
                       const std::string& nickname, Answer answer);
    std::string className() const override { return "AuthorizationSheet"; }

    const std::shared_ptr<UIButton>& grantButton() const { return grantButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }

private:
    std::shared_ptr<UILabel> makeLabel(CGRect frame, const std::string& text, double fontSize, bool bold);
    std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title, bool granted);

    std::shared_ptr<UIView> card_;
    std::shared_ptr<UIButton> grantButton_;
    std::shared_ptr<UIButton> cancelButton_;
    Answer answer_;
};

VELMORA_PLATFORM_EXPORT_END
