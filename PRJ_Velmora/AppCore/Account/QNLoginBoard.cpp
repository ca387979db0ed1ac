/*
 * The password login board. viewDidLoad builds the form with the accountform helpers, adds the
 * social row unless the installed version is newer than the published one, then fills the fields
 * and registers the keyboard observers in setDefault. A login validates the input, posts it to
 * Account/Login and, on success, stores the login in the settings and leaves through signedIn and
 * popBoard. popBoard pops at most once and then runs the finish block with loginSuccess_.
 * Registration and password reset push a QNRegistBoard whose callback returns here. The three
 * social buttons authorise through ShareCore and hand the platform user to FKUserHelper.
 */
#include "AppCore/Account/QNLoginBoard.h"

#include <algorithm>

#include "AppCore/Account/AccountForm.h"
#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Account/QNRegistBoard.h"
#include "AppCore/Account/QNThirdLoginView.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Launch/SKAppVersionModel.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/Share/ShareCore.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "kits/wechat/WXApi.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/keyboard/UIKeyboard.h"
#include "uikit/scroll/UIScrollView.h"

using namespace accountform;

namespace {
// The row is placed at the bottom of the container: its top is the container height minus this
// value.
const CGFloat kSocialRowHeight = 220;
}  // namespace

// With no board or no navigation controller nothing is pushed, and the finish block is dropped
// without running.
void QNLoginBoard::pushLoginBoard(const std::shared_ptr<UIViewController>& board, FinishBlock finishBlock) {
    auto nav = board ? board->navigationController() : nullptr;
    if (!nav) return;
    nav->pushViewController(std::make_shared<QNLoginBoard>(std::move(finishBlock)), true);
}

QNLoginBoard::QNLoginBoard(FinishBlock block) : block_(std::move(block)) {}

void QNLoginBoard::viewDidLoad() {
    VLBaseBoard::viewDidLoad();
    setTitle("登录");
    const CGFloat width = formWidth(*view());
    // The closures below capture the board weakly, so the views they are attached to do not keep
    // the board alive.
    auto self = sharedAs<QNLoginBoard>();
    std::weak_ptr<QNLoginBoard> weak = self;
    std::weak_ptr<UITextFieldDelegate> delegate = std::static_pointer_cast<UITextFieldDelegate>(self);

    container_ = addScrollingContainer(*this, m_scrollView_, [weak] {
        if (auto board = weak.lock()) board->onTap();
    });
    addRowIcon(*container_, "login_phone", 0);
    // The two rows are 60 points high, at y 0 and y 60, with hairlines on their lower edges at 60
    // and 120.
    userName_ = addField(*container_, CGRectMake(61, 0, 220, 60), "手机号码", UIKeyboardType::NumberPad,
                         UIReturnKeyType::Next, delegate);
    addHairline(*container_, CGRectMake(51, 60, width - 41, 0.5));
    addRowIcon(*container_, "login_pass", 60);
    userPass_ = addField(*container_, CGRectMake(61, 60, 220, 60), "密码", UIKeyboardType::Default,
                         UIReturnKeyType::Go, delegate);
    userPass_->setSecureTextEntry(true);
    addHairline(*container_, CGRectMake(51, 120, width - 41, 0.5));

    addSubmitButton(*container_, CGRectMake(20, 150, width - 40, 40), [weak] {
        if (auto board = weak.lock()) board->onLoginAction();
    });

    // Captures by reference and is used only while viewDidLoad runs; each button is 80 × 30 at y
    // 205.
    auto textButton = [&](const std::string& title, CGFloat x, std::function<void()> action) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(x, 205, 80, 30));
        button->setTitle(title);
        button->setTitleColor(UIColor::grayColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(12));
        button->addTarget(this, [action = std::move(action)](UIControl&) { action(); }, UIControlEventTouchUpInside);
        container_->addSubview(button);
    };
    // The two buttons meet at width / 2: the first spans width / 2 − 80 to width / 2, the second
    // width / 2 to width / 2 + 80.
    textButton("快速注册", width / 2 - 80, [weak] {
        if (auto board = weak.lock()) board->onRegistAction();
    });
    textButton("忘记密码", width / 2, [weak] {
        if (auto board = weak.lock()) board->onFindPassAction();
    });
    // The divider is centred between the two buttons: x = width / 2 − 0.5 for a 1-point line, and
    // y = 205 + (30 − 15) / 2 = 212.5.
    auto divider = std::make_shared<UIView>(CGRectMake(width / 2 - 0.5, 212.5, 1, 15));
    divider->setBackgroundColor(accentColor());
    container_->addSubview(divider);

    // An installed version above the published one is in review: no social sign-in then.
    if (!SKAppVersionModel::sharedInstance()->isHigherVersion()) initOtherWayLogin();
    // This must come after the fields are created, because setDefault writes straight into
    // userName_ and userPass_.
    setDefault();
}

void QNLoginBoard::viewWillAppear(bool animated) {
    VLBaseBoard::viewWillAppear(animated);
    // The bar is given a white background image while the board appears, and viewDidAppear sets it
    // back to none.
    if (auto nav = navigationController()) nav->navigationBar()->setBackgroundImage(imageWithColor(UIColor::whiteColor()));
}

void QNLoginBoard::viewDidAppear(bool animated) {
    VLBaseBoard::viewDidAppear(animated);
    if (auto nav = navigationController()) nav->navigationBar()->setBackgroundImage(nullptr);
}

// Only text values under "username" and "userpass" in user defaults fill the fields. The observers
// are added with the board as observer each time this runs.
void QNLoginBoard::setDefault() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    Value name = defaults.stringForKey("username");
    Value pass = defaults.stringForKey("userpass");
    if (name.isText()) userName_->setText(name.text());
    if (pass.isText()) userPass_->setText(pass.text());

    auto& center = NotificationCenter::defaultCenter();
    auto self = sharedAs<QNLoginBoard>();
    center.addObserver(self, &QNLoginBoard::keyboardWillShow, UIKeyboardWillShowNotification);
    center.addObserver(self, &QNLoginBoard::keyboardWillHide, UIKeyboardWillHideNotification);
}

// Only the scroll view's height changes; the container keeps its size and scrolls inside it.
void QNLoginBoard::keyboardWillShow(const NSNotification& notification) {
    fitScrollViewAboveKeyboard(*view(), *m_scrollView_, notification);
}

void QNLoginBoard::keyboardWillHide(const NSNotification&) { fitScrollViewToView(*view(), *m_scrollView_); }

void QNLoginBoard::onTap() {
    userName_->resignFirstResponder();
    userPass_->resignFirstResponder();
}

// Return on the name field moves the focus to the password, and return on the password starts the
// login.
bool QNLoginBoard::textFieldShouldReturn(UITextField& field) {
    if (&field == userName_.get()) userPass_->becomeFirstResponder();
    else if (&field == userPass_.get()) onLoginAction();
    return true;
}

// Checks run in order: account, then password, then length. Example: "abc12" counts 5 and is
// refused as too short, "abcdef" counts 6 and is sent, and 13 characters are refused as too long.
void QNLoginBoard::onLoginAction() {
    userName_->resignFirstResponder();
    userPass_->resignFirstResponder();
    const std::string account = userName_->text();
    const std::string password = userPass_->text();
    if (account.empty()) return showWithStatus(*this, "请输入账号");
    if (password.empty()) return showWithStatus(*this, "请输入密码");
    const std::size_t length = textLength(password);
    if (length < kMinPasswordLength || length > kMaxPasswordLength) return showWithStatus(*this, "密码长度不正确");

    // On success this progress message is hidden at the end of the reply handler; a refusal
    // replaces it with the server's message.
    showLoadingWithStatus(*this, "请稍后");
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + "Account/Login",
        Value::dictionary({{"Loginname", Value(account)}, {"Pwd", Value(password)}}),
        [weak, account, password](const Value& reply) {
            auto board = weak.lock();
            if (asInteger(reply["Code"]) != 200) {
                // A refusal clears the signed-in id and the session token before the message is
                // shown.
                FKUserHelper::signOutAfterFailedSignIn();
                if (board) showWithStatus(*board, asNSString(reply["Message"]).text());
                return;
            }
            // The record is parsed before the session token is taken; the login is saved and the
            // board left only when Data was a dictionary.
            if (FKUserHelper::LoginParseUserInfoDictionary(reply["Data"])) {
                VLSessionToken::takeFromSignIn(reply["Data"]);
                auto settings = QNSettingModel::sharedInstance();
                settings->setUserName(account);
                settings->setUserPass(password);
                if (board) board->signedIn();
            }
            if (board) hideHud(*board);
        },
        [weak](const std::shared_ptr<NSError>& error) {
            auto board = weak.lock();
            if (board) hideHud(*board);
            NSLog("Account/Login failed: %s", error ? error->localizedDescription().c_str() : "");
        });
}

// loginSuccess_ is set before popBoard, so the finish block hears true.
void QNLoginBoard::signedIn() {
    loginSuccess_ = true;
    popBoard();
}

void QNLoginBoard::popBoard() {
    // Once only: a late reply must not pop whatever board lies underneath by then.
    if (popped_) return;
    popped_ = true;
    // A registration board above this one leaves with it.
    auto nav = navigationController();
    const auto& stack = nav ? nav->viewControllers() : std::vector<std::shared_ptr<UIViewController>>{};
    auto self = std::find_if(stack.begin(), stack.end(), [this](const auto& board) { return board.get() == this; });
    // Example: with the stack [Home, Login, Regist] this board is neither first nor last, so the
    // stack pops to Home and the registration board leaves too. With [Home, Login], the base class
    // pops instead.
    if (transitType() == 0 && self != stack.end() && self != stack.begin() && self + 1 != stack.end())
        nav->popToViewController((self - 1)->get(), true);
    else
        VLBaseBoard::popBoard();
    // The block runs after the pop, with loginSuccess_; only signedIn sets that to true.
    if (block_) block_(loginSuccess_);
}

void QNLoginBoard::onRegistAction() {
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    // A finished registration counts as a login: signedIn then pops past both boards, as in the
    // popBoard example.
    auto regist = std::make_shared<QNRegistBoard>([weak](bool registered) {
        auto board = weak.lock();
        if (board && registered) board->signedIn();
    });
    if (auto nav = navigationController()) nav->pushViewController(regist, true);
}

void QNLoginBoard::onFindPassAction() {
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    auto reset = std::make_shared<QNRegistBoard>([weak](bool signedIn) {
        auto board = weak.lock();
        // After a reset, only the account field gets the phone held in FKUser; the board stays
        // open.
        if (board && signedIn) board->userName_->setText(asNSString(FKUser::sharedInstance()->uphone()).text());
    });
    reset->setIsFindPassWord(true);
    if (auto nav = navigationController()) nav->pushViewController(reset, true);
}

void QNLoginBoard::initOtherWayLogin() {
    const CGFloat width = formWidth(*view());
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    auto row = std::make_shared<QNThirdLoginView>(
        CGRectMake(0, container_->bounds().size.height - kSocialRowHeight, width, kSocialRowHeight), [weak](int way) {
            NSLog("way -> %d", way);
            auto board = weak.lock();
            if (!board) return;
            switch (way) {
                case 1: board->handleQQOauth(); break;
                case 2: board->handleWXOauth(); break;
                case 3: board->handleSinaOauth(); break;
                default: break;
            }
        });
    container_->addSubview(row);
}

namespace {
// App share indexes of ShareCore.
const int kShareQQ = 0;
const int kShareSinaWeibo = 3;
const int kShareQQUserInfo = 4;
}  // namespace

// QQ takes two steps: authorise, then fetch the user through a separate share index. The
// authorisation is withdrawn as soon as the user reply arrives, whether or not that fetch
// succeeded.
void QNLoginBoard::handleQQOauth() {
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    ShareCore::oauthWithPlatform(kShareQQ, [weak](SocialResponseState state, std::shared_ptr<SocialUser>,
                                                  std::shared_ptr<NSError>) {
        if (state != SocialResponseState::Success) return;
        ShareCore::getUserInfo(kShareQQUserInfo, [weak](SocialResponseState infoState, std::shared_ptr<SocialUser> user,
                                                        std::shared_ptr<NSError>) {
            // The app keeps no QQ authorisation once it has asked for the user.
            ShareCore::unOauthWithPlatform(kShareQQ);
            if (infoState != SocialResponseState::Success) return;
            if (auto board = weak.lock()) board->loginExtWithSnsAccount(user);
        });
    });
}

void QNLoginBoard::handleWXOauth() {
    // The app is registered with the configured WeChat id on every tap, before the user is
    // requested directly, with no separate authorisation step.
    WXApi::registerApp(VLAppConfig::sharedInstance().weChatAppId(), "韦尔莫");
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    ShareCore::getUserInfoWithPlatformType(SocialPlatformTypeWechat, [weak](SocialResponseState state,
                                                                          std::shared_ptr<SocialUser> user,
                                                                          std::shared_ptr<NSError>) {
        NSLog("%d ->%s", static_cast<int>(state), user ? user->description().c_str() : "(null)");
        if (state != SocialResponseState::Success) return;
        if (auto board = weak.lock()) board->loginExtWithSnsAccount(user);
    });
}

void QNLoginBoard::handleSinaOauth() {
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    // The Weibo authorisation reply already carries the user, so it goes straight to the social
    // sign-in.
    ShareCore::oauthWithPlatform(kShareSinaWeibo, [weak](SocialResponseState state, std::shared_ptr<SocialUser> user,
                                                         std::shared_ptr<NSError>) {
        if (state != SocialResponseState::Success) return;
        if (auto board = weak.lock()) board->loginExtWithSnsAccount(user);
    });
}

void QNLoginBoard::loginExtWithSnsAccount(const std::shared_ptr<SocialUser>& user) {
    // A null platform user is ignored; otherwise the board itself goes to the helper, so the
    // helper can pop it after a successful sign-in.
    if (!user) return;
    std::weak_ptr<QNLoginBoard> weak = sharedAs<QNLoginBoard>();
    // FKUserHelper closes this board itself after the sign-in and never calls this block.
    FKUserHelper::sharedInstance()->loginExtWithSnsAccount(user, sharedAs<QNLoginBoard>(), [weak] {
        if (auto board = weak.lock()) board->signedIn();
    });
}
