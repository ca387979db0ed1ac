#pragma once
// The payment app's own screen over the shop app: who is paid, for what and how much,
// with "取消" and the pay button. Each payment app shows it in its own colour.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <functional>
#include <memory>
#include <string>

#include "uikit/UIView.h"

class UIButton;
class UILabel;

class PaymentSheet : public UIView {
public:
    // Called once: true when the person pays.
    using Answer = std::function<void(bool pay)>;

    PaymentSheet(CGRect frame, const std::string& providerName, const std::string& subject, const std::string& amount,
                 const std::string& payTitle, std::shared_ptr<UIColor> tint, Answer answer);
    std::string className() const override { return "PaymentSheet"; }

    const std::shared_ptr<UIButton>& payButton() const { return payButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UILabel>& amountLabel() const { return amountLabel_; }
    // While the provider talks to the server the buttons wait.
    void setWorking(const std::string& status);

    // Shows a sheet over the key window; nothing when there is no window.
    static std::shared_ptr<PaymentSheet> present(const std::string& providerName, const std::string& subject,
                                                 const std::string& amount, const std::string& payTitle,
                                                 std::shared_ptr<UIColor> tint, Answer answer);
    // The sheet on screen, if any (tests and the window host reach it here).
    static std::shared_ptr<PaymentSheet> current();
    void dismiss();

private:
    std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& title, bool pay);

    std::shared_ptr<UIView> card_;
    std::shared_ptr<UIButton> payButton_, cancelButton_;
    std::shared_ptr<UILabel> amountLabel_, statusLabel_;
    Answer answer_;
};

VELMORA_PLATFORM_EXPORT_END
