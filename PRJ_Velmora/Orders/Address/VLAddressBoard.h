#pragma once
// "地址管理": the signed-in customer's delivery addresses, one card each, with the default
// toggle, edit and delete on every card and "添加新地址" at the bottom. After each load the
// signed-in user's default address follows the entry the server flags; a default the list
// no longer holds is forgotten, so no order goes to a deleted address. A caller that wants
// an address back sets addressChoisedBlock: a tap on a card then hands it over and closes
// the list.

#include <functional>
#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "QXServices/Categories/NSObject/NSObject+Notification.h"

class VLAddressModel;

class VLAddressBoard : public VLTableViewBoard, public QXNotificationHandling {
public:
    using AddressChoisedBlock = std::function<void(const std::shared_ptr<VLAddressModel>& address)>;

    std::string className() const override { return "VLAddressBoard"; }
    // "notify.VLAddressBoard.DONE_CHANGE", posted after each load and each delete with the
    // addresses the list now holds (an array of VLAddressModel objects), so a board holding
    // one of them shows it as it now stands, or lets it go once deleted.
    static std::string DONE_CHANGE();
    // Observes the form's saves; the paging counter stays 0, the list does not page.
    void commonInit() override;
    void setUpSubViews() override;
    void viewDidLoad() override;

    const std::vector<std::shared_ptr<VLAddressModel>>& nodes() const { return nodes_; }
    int previouseSelectedSection() const { return previouseSelectedSection_; }
    void setAddressChoisedBlock(AddressChoisedBlock block) { addressChoisedBlock_ = std::move(block); }

    void addressListReq();
    void setDefaultReq(std::int64_t addrId);
    void handleNotification(const NSNotification& notification) override;

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

private:
    void toggleDefault(const std::shared_ptr<VLAddressModel>& address, int position);
    void editOrDelete(const std::shared_ptr<VLAddressModel>& address, const std::string& action);
    void deleteAddress(const std::shared_ptr<VLAddressModel>& address);
    void postChange() const;

    std::vector<std::shared_ptr<VLAddressModel>> nodes_;
    int previouseSelectedSection_ = 0;
    AddressChoisedBlock addressChoisedBlock_;
};
