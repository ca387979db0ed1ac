#pragma once
// The root of the app: the start-up sequence, the five-tab shell under its launch overlay,
// the cart tab's sign-in guard, remote notifications and their alert, chat messages into
// the message centre, the URLs with which the payment and social apps return, and the
// wait for a payment's result.

#include <memory>
#include <optional>
#include <string>

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "kits/wechat/WXApi.h"
#include "uikit/UIApplication.h"
#include "uikit/UITabBarController.h"
#include "uikit/alerts/UIAlertView.h"

class QNLaunchScreen;
class UINavigationController;
class UIViewController;
class VLHomeBoard;

class AppDelegate : public UIResponder,
                    public UIApplicationDelegate,
                    public UITabBarControllerDelegate,
                    public UIAlertViewDelegate,
                    public WXApiDelegate {
public:
    // The application's delegate when it is this class, else nothing.
    static std::shared_ptr<AppDelegate> shared();
    std::string className() const override { return "AppDelegate"; }

    std::shared_ptr<QNLaunchScreen> launchingSreen() const { return launchingSreen_; }
    std::shared_ptr<UITabBarController> tabBarBoard() const { return tabBarBoard_; }
    const Value& pushUserInfo() const { return pushUserInfo_; }
    bool enterForeground() const { return enterForeground_; }
    std::shared_ptr<VLHomeBoard> homeBoard() const { return homeBoard_; }

    // Start-up, in order; answers true.
    bool applicationDidFinishLaunchingWithOptions(UIApplication& application, const Value& launchOptions) override;
    // The five tabs and the launch overlay above them.
    void initViewControllers();
    void configPush(const Value& launchOptions);
    void setUpAnalytics();
    void initChatService();
    // A chat message from the customer-service library becomes a row of the message centre.
    void processUnreadMsgInfo(const NSNotification& notification);

    // The cart tab asks for a signed-in user first.
    bool shouldSelectViewController(UITabBarController& tabBar, UIViewController& controller) override;

    // Remote notifications: an alert whose "确定" opens the payload's content.
    void applicationDidReceiveRemoteNotification(UIApplication& application, const Value& userInfo) override;
    void handleRemoteNotification(const Value& userInfo);
    void alertViewClickedButtonAtIndex(UIAlertView& alert, long buttonIndex) override;
    void gotoNewsDescWithUserInfo(const Value& userInfo);

    // URLs that reopen the app: the payment apps' results and the social apps' callbacks.
    std::optional<bool> applicationHandleOpenURL(UIApplication& application, const std::shared_ptr<NSURL>& url) override;
    std::optional<bool> applicationOpenURLSourceApplication(UIApplication& application, const std::shared_ptr<NSURL>& url,
                                                            const std::string& sourceApplication,
                                                            const Value& annotation) override;
    std::optional<bool> applicationOpenURLOptions(UIApplication& application, const std::shared_ptr<NSURL>& url,
                                                  const Value& options) override;
    // WeChat's answer: a WeChat Pay result starts the wait while a payment board is on top.
    void onResp(const std::shared_ptr<BaseResp>& resp) override;

    // The payment-result wait: the overlay counts count down to 0 a second at a time, then
    // an Alipay result goes to the payment utility, a WeChat Pay one opens its order.
    void checkWait(int count, const Value& alipayDic);

    // Platform hooks.
    void applicationWillEnterForeground(UIApplication& application) override;
    void applicationDidBecomeActive(UIApplication& application) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication& application,
                                                                     const Bytes& token) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication& application,
                                                                     const std::shared_ptr<NSError>& error) override;

    // The selected tab's navigation controller and the board on top of it.
    std::shared_ptr<UINavigationController> selectedNavigationController() const;
    std::shared_ptr<UIViewController> topBoard() const;

private:
    std::shared_ptr<AppDelegate> self() const;

    std::shared_ptr<QNLaunchScreen> launchingSreen_;
    std::shared_ptr<UITabBarController> tabBarBoard_;
    Value pushUserInfo_;
    bool enterForeground_ = false;
    std::shared_ptr<VLHomeBoard> homeBoard_;
};
