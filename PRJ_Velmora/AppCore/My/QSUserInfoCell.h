#pragma once
// The "my" tab's profile header: a picture 200 points high with the avatar and the
// nickname (or "点击登录") over it. A tap on the avatar tells the delegate. As the list
// scrolls, the header slides at half speed; pulled down past its height it stretches.

#include <memory>
#include <string>

#include "uikit/scroll/UITableViewCell.h"

class FKUser;
class UIControl;
class UIImageView;
class UILabel;
class UIScrollView;

class QSUserInfoCellDelegate {
public:
    virtual ~QSUserInfoCellDelegate() = default;
    virtual void QSUserInfoCellOnUserBtnClicked() {}
    virtual void QSUserInfoCellOnMemberCardBtnClicked() {}
};

class QSUserInfoCell : public UITableViewCell {
public:
    static constexpr CGFloat kHeaderHeight = 200;

    explicit QSUserInfoCell(std::string reuseIdentifier = "abc");
    std::string className() const override { return "QSUserInfoCell"; }

    // The avatar and nickname of a signed-in user; the default picture and "点击登录" otherwise.
    void setCellData(const FKUser& user);
    // Follows the list's vertical offset (-136 at rest).
    void onScroll(const UIScrollView& scrollView);
    void onUserInfoButtonClicked();
    void onMemberCardButtonClicked();

    std::shared_ptr<QSUserInfoCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QSUserInfoCellDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<UIImageView>& bg() const { return bg_; }
    const std::shared_ptr<UIImageView>& icon() const { return icon_; }
    const std::shared_ptr<UILabel>& name() const { return name_; }
    const std::shared_ptr<UIControl>& userButton() const { return userButton_; }

private:
    std::weak_ptr<QSUserInfoCellDelegate> delegate_;
    std::shared_ptr<UIImageView> bg_;
    std::shared_ptr<UIControl> userButton_;
    std::shared_ptr<UIImageView> icon_;
    std::shared_ptr<UILabel> name_;
};
