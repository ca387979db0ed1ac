#pragma once
// One form for two flows: registering with a mobile number, an SMS code and a password
// (which signs the new customer in), and setting a new password for an existing number.
// The number is checked with the server first, then the code is sent with a 60-second
// resend countdown, then the form goes out with the checked number.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AppCore/Base/VLBaseBoard.h"
#include "foundation/NotificationCenter.h"
#include "uikit/alerts/UIAlertView.h"
#include "uikit/text/UITextField.h"

class NSTimer;
class UIButton;
class UIScrollView;

class QNRegistBoard : public VLBaseBoard, public UITextFieldDelegate, public UIAlertViewDelegate {
public:
    // YES after a registration (the customer is signed in), NO after a password reset.
    using FinishBlock = std::function<void(bool registered)>;
    static constexpr int kCountdownStart = 60;

    explicit QNRegistBoard(FinishBlock block = {});  // initWithBlock:
    ~QNRegistBoard() override;
    std::string className() const override { return "QNRegistBoard"; }

    bool isFindPassWord() const { return isFindPassWord_; }
    void setIsFindPassWord(bool findPassWord) { isFindPassWord_ = findPassWord; }
    const FinishBlock& block() const { return block_; }
    void setBlock(FinishBlock block) { block_ = std::move(block); }

    void viewDidLoad() override;
    void popBoard() override;

    void checkPhone();
    void sendCodeAction();
    void sendMessage();
    void changeBtnState();
    void onRegistAction();
    void findPWD();
    void onTap();
    bool textFieldShouldReturn(UITextField& field) override;
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long buttonIndex) override;

    std::shared_ptr<UITextField> userName() const { return userName_; }
    std::shared_ptr<UITextField> identifyingCode() const { return identifyingCode_; }
    std::shared_ptr<UITextField> userPass() const { return userPass_; }
    std::shared_ptr<UIButton> resendBtn() const { return resendBtn_; }
    const std::optional<std::string>& checkPassPhone() const { return checkPassPhone_; }
    int delayTime() const { return delayTime_; }

private:
    // The checks both submits share; false (with the message shown) when one fails.
    bool formIsValid();
    void submit(const std::string& path);

    bool isFindPassWord_ = false;
    FinishBlock block_;
    std::shared_ptr<UITextField> userName_;
    std::shared_ptr<UITextField> identifyingCode_;
    std::shared_ptr<UITextField> userPass_;
    std::optional<std::string> checkPassPhone_;
    int delayTime_ = kCountdownStart;
    std::shared_ptr<NSTimer> m_timer_;
    std::shared_ptr<UIButton> resendBtn_;
    std::shared_ptr<UIScrollView> m_scrollView_;
    std::shared_ptr<UIView> container_;
};
