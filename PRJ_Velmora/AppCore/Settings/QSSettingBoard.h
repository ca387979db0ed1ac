#pragma once
// "设置": the push-message switch, the picture cache's size with clearing, the feedback
// form, and while a user is signed in a sign-out button; the app's version under the list.

#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"

class QSSettingBoard : public VLTableViewBoard {
public:
    // The tag of the cache row's size label.
    static constexpr long kCacheSizeTag = 16445;

    std::string className() const override { return "QSSettingBoard"; }
    void viewDidLoad() override;

    const std::vector<std::string>& titleArray() const { return titleArray_; }
    // Sign-out: nobody is signed in, no silent sign-in at the next start; the board pops.
    void signOut();
    // "12.3MB": the cache's size on disk in MiB, one decimal.
    static std::string cacheSizeText(std::uint64_t bytes);

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForFooterInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForFooterInSection(UITableView& table, long section) override;

private:
    std::shared_ptr<UITableViewCell> signOutCell(UITableView& table);

    std::vector<std::string> titleArray_;
};
