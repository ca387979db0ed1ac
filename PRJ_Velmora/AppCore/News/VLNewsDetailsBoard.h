#pragma once
// One message of the message centre in a single full-height row; a tap opens what the
// message points to. The "more" button opens the drop-down menu (消息, 搜索, 分享).

#include <memory>

#include "AppCore/Base/VLTableViewBoard.h"

class UIButton;
class UIControl;
class VLNewsModel;
class VLRightBtnView;

class VLNewsDetailsBoard : public VLTableViewBoard {
public:
    std::string className() const override { return "VLNewsDetailsBoard"; }

    // Set before the push.
    const std::shared_ptr<VLNewsModel>& news() const { return news_; }
    void setNews(std::shared_ptr<VLNewsModel> news) { news_ = std::move(news); }
    // The content model the message opens; nullptr opens nothing.
    const std::shared_ptr<NSObject>& ActionData() const { return ActionData_; }
    void setActionData(std::shared_ptr<NSObject> model) { ActionData_ = std::move(model); }

    const std::shared_ptr<UIButton>& rightImageView() const { return rightImageView_; }
    // The menu while it is shown.
    std::shared_ptr<VLRightBtnView> menu() const { return menu_.lock(); }

    // Opens what the message points to, through the content router.
    void openAction();
    // Shares the shop to the target the sender's tag names (1712 WeChat friends, 1713 Moments,
    // 1714 QQ friends, 1715 QQ zone, 1716 Sina Weibo); any other tag does nothing.
    void shareBtnAction(const UIControl& sender);

    void viewDidLoad() override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void showMenu();

    std::shared_ptr<VLNewsModel> news_;
    std::shared_ptr<NSObject> ActionData_;
    std::shared_ptr<UIButton> rightImageView_;
    std::weak_ptr<VLRightBtnView> menu_;
};
