#pragma once
// "个人信息": the signed-in user's avatar and nickname. The avatar row takes a picture,
// uploads it and makes it the avatar; the nickname row opens the nickname form.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "AppCore/Profile/FKPhotoManager.h"

class QNUserInfoBoard : public VLTableViewBoard, public FKPhotoManageDelegate {
public:
    QNUserInfoBoard();
    std::string className() const override { return "QNUserInfoBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    const std::vector<std::string>& titleArray() const { return titleArray_; }
    const std::shared_ptr<FKPhotoManager>& manager() const { return manager_; }

    void photoManagerDidFinishPickingWithImage(FKPhotoManager& manager, const std::shared_ptr<UIImage>& image) override;
    // Saves the profile on the server; on success the avatar address becomes the user's.
    void userInfoSetNickNameAndHeadUrl(const std::string& nickName, const std::string& headUrl);
    // Nobody is signed in; back to the tab's first board.
    void onLogoutButtonClicked();

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    std::vector<std::string> titleArray_;
    std::shared_ptr<FKPhotoManager> manager_;
};
