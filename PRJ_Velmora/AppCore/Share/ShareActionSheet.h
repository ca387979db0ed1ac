#pragma once
// The share sheet: a dimmed cover with a panel sliding up from the bottom that offers
// QQ, WeChat friends, WeChat Moments and Sina Weibo, and a close button. A tap on a
// target shares the payload there; a success closes the sheet, a failure keeps it open
// for another target.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/UIView.h"

class ShareItem;
class ShareObj;
class UIControl;

class ShareActionSheet : public UIView {
public:
    using CompletionBlock = std::function<void(int platform)>;

    // Tags of the four targets start here.
    static constexpr long kItemTagBase = 9981;
    static constexpr double kPanelHeight = 200;

    static std::shared_ptr<ShareActionSheet> init();
    std::string className() const override { return "ShareActionSheet"; }

    void presentFrom(const std::shared_ptr<UIView>& view, const std::shared_ptr<ShareObj>& shareObj);
    void hidesWithAnimated(bool animated);
    void doCancel();
    void itemAction(UIControl& sender);

    // The four targets: QQ, WeChat friends, WeChat Moments, Sina Weibo.
    static std::vector<std::shared_ptr<ShareItem>> itemObjs();
    // The target's name in messages: "QQ好友", "微信好友", "微信朋友圈", "新浪微博"; empty for none.
    static std::string platformDescBy(int platform);

    const std::shared_ptr<UIView>& actionSheet() const { return actionSheet_; }
    const std::vector<std::shared_ptr<ShareItem>>& itemObjects() const { return itemObjects_; }
    const std::shared_ptr<ShareObj>& shareObj() const { return shareObj_; }
    const CompletionBlock& completionBlock() const { return completionBlock_; }
    void setCompletionBlock(CompletionBlock block) { completionBlock_ = std::move(block); }

    explicit ShareActionSheet(CGRect frame);

private:
    void setUpTargets();

    std::shared_ptr<UIView> actionSheet_;
    std::vector<std::shared_ptr<ShareItem>> itemObjects_;
    std::shared_ptr<ShareObj> shareObj_;
    CompletionBlock completionBlock_;
};
