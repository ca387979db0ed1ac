#pragma once
// The sign-in screen. Actions that need an account push it with pushLoginBoard and go
// on in the finish block, which hears once, when the board pops, whether a user signed
// in: YES after a password sign-in or a registration made from here, NO when the user
// goes back. A social sign-in closes the board without calling the block.

#include <functional>
#include <memory>
#include <string>

#include "AppCore/Base/VLBaseBoard.h"
#include "foundation/NotificationCenter.h"
#include "net/SecurityPolicy.h"
#include "uikit/text/UITextField.h"

class SocialUser;
class UIScrollView;
class QNThirdLoginView;

class QNLoginBoard : public VLBaseBoard, public UITextFieldDelegate {
public:
    using FinishBlock = std::function<void(bool signedIn)>;

    // Pushes a new login board on the board's navigation controller; the block may be empty.
    static void pushLoginBoard(const std::shared_ptr<UIViewController>& board, FinishBlock finishBlock);

    explicit QNLoginBoard(FinishBlock block = {});  // initWithBlock:
    std::string className() const override { return "QNLoginBoard"; }

    const FinishBlock& block() const { return block_; }
    bool loginSuccess() const { return loginSuccess_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Pops, then tells the finish block whether a user signed in here.
    void popBoard() override;

    void onLoginAction();
    void onRegistAction();
    void onFindPassAction();
    void onAgreementAction() {}
    void onTap();
    bool textFieldShouldReturn(UITextField& field) override;
    void keyboardWillShow(const NSNotification& notification);
    void keyboardWillHide(const NSNotification& notification);
    void initOtherWayLogin();
    void setDefault();
    void handleQQOauth();
    void handleWXOauth();
    void handleSinaOauth();
    // Signs in with the platform user through FKUserHelper, which closes the board.
    void loginExtWithSnsAccount(const std::shared_ptr<SocialUser>& user);

    // Requests to the social platforms' own web services, which nothing in the app calls.
    // WeChat: an authorisation code for an access token (needs the app secret setting),
    // then the person's information, then the sign-in with it.
    void weiCharToKen(const std::string& code);
    void weiCharUserInfo(const std::string& accessToken, const std::string& openId);
    // The signed social sign-in; on success "登录成功" and, a second later, the top board pops.
    void jointLogin(const std::string& openId, const std::string& nickName, const std::string& headUrl,
                    const std::string& accountType, const std::string& accessToken);
    // Weibo: the person's name and picture into the user defaults; a failure says so in an alert.
    void weiboApi(const std::string& accessToken, const std::string& userId);
    // Trust for the QQ open platform: only the certificate file named after its host, in the
    // app's resources, and the host name checked.
    static SecurityPolicy customSecurityPolicy();

    std::shared_ptr<UITextField> userName() const { return userName_; }
    std::shared_ptr<UITextField> userPass() const { return userPass_; }
    std::shared_ptr<UIScrollView> scrollView() const { return m_scrollView_; }
    std::shared_ptr<UIView> container() const { return container_; }

private:
    void signedIn();

    FinishBlock block_;
    bool loginSuccess_ = false;
    bool popped_ = false;
    std::shared_ptr<UIScrollView> m_scrollView_;
    std::shared_ptr<UIView> container_;
    std::shared_ptr<UITextField> userName_;
    std::shared_ptr<UITextField> userPass_;
};
