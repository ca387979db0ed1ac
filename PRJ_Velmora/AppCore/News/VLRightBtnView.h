#pragma once
// The drop-down menu behind a board's "more" button: "消息", "搜索" and "分享", with a red
// dot on "消息" while the message centre has something unread. It covers the screen; the
// owner decides what each entry does through the block (0 消息, 1 搜索, 2 分享).

#include <functional>
#include <memory>

#include "foundation/NotificationCenter.h"
#include "uikit/UIView.h"

class UIButton;

class VLRightBtnView : public UIView {
public:
    static constexpr long kFirstEntryTag = 1273;
    static constexpr long kUnreadDotTag = 13456;
    using MoreBlock = std::function<void(long index)>;

    // The owner passes the whole screen.
    explicit VLRightBtnView(CGRect frame);
    ~VLRightBtnView() override;
    std::string className() const override { return "VLRightBtnView"; }
    // Starts following the unread flag; call once the view is shared (make does).
    static std::shared_ptr<VLRightBtnView> make(CGRect frame);
    // The menu over the whole key window: a tap beside the entries closes it; an entry closes
    // it, then calls the block with its index. nullptr without a key window.
    static std::shared_ptr<VLRightBtnView> showInKeyWindow(MoreBlock block);

    void rightMoreBlock(MoreBlock block) { moreBlock_ = std::move(block); }
    const MoreBlock& moreBlock() const { return moreBlock_; }
    void setMoreBlock(MoreBlock block) { moreBlock_ = std::move(block); }

    void showMessageTips();
    void hideMessageTips();
    // The dot follows the message centre's unread flag.
    void checkMessage();
    void btnView(UIButton& button);
    // Pops the view in: from nothing past full size and back.
    static void animationView(UIView& view);
    // Stops following the flag, then leaves its superview.
    void removeFromSuperview();

    const std::shared_ptr<UIView>& redTips() const { return redTips_; }
    const std::shared_ptr<UIView>& container() const { return container_; }

private:
    void messageChanged(const NSNotification&) { checkMessage(); }

    std::shared_ptr<UIView> container_;
    std::shared_ptr<UIView> redTips_;
    MoreBlock moreBlock_;
};
