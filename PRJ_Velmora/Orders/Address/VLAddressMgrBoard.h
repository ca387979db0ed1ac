#pragma once
// The address form: "添加新地址" empty, or "编辑地址" for an address of the list. Receiver,
// phone, region (province, city and area in one row), street, detailed address and a
// default switch, saved with "保存". The region rows open the region picker, which reports
// back by notification; a save sends the add or update request, then tells the list
// (DONE_UPDATE) and closes the form.

#include <memory>
#include <string>

#include "AppCore/Base/VLBaseBoard.h"
#include "QXServices/Categories/NSObject/NSObject+Notification.h"
#include "uikit/text/UITextField.h"
#include "uikit/text/UITextView.h"

class UIButton;
class VLAddressModel;

class VLAddressMgrBoard : public VLBaseBoard,
                          public QXNotificationHandling,
                          public UITextFieldDelegate,
                          public UITextViewDelegate {
public:
    static constexpr long kRegionButtonTag = 841;  // the street button is 842

    // "notify.VLAddressMgrBoard.DONE_UPDATE", posted with no object after a save.
    static std::string DONE_UPDATE();
    std::string className() const override { return "VLAddressMgrBoard"; }

    // The address to edit, set before the board is pushed; none when adding.
    const std::shared_ptr<VLAddressModel>& addressObj() const { return addressObj_; }
    void setAddressObj(std::shared_ptr<VLAddressModel> address) { addressObj_ = std::move(address); }
    const std::shared_ptr<VLAddressModel>& selectedAddr() const { return selectedAddr_; }
    bool defaultAddr() const { return defaultAddr_; }

    void commonInit() override;
    void setUpSubViews() override;
    void viewDidLoad() override;
    void initRightBarButtonItem();
    void initAddrContents();
    void handleNotification(const NSNotification& notification) override;
    void doSave();

    const std::shared_ptr<UITextField>& nameTextField() const { return nameTextField_; }
    const std::shared_ptr<UITextField>& mobileTextField() const { return mobileTextField_; }
    const std::shared_ptr<UITextView>& addressTextView() const { return addressTextView_; }

    bool textFieldShouldReturn(UITextField& field) override;
    bool textViewShouldChangeTextInRange(UITextView& view, NSRange range, const std::string& text) override;

private:
    void regionRowTapped(long tag);
    void setRowTitle(UIButton& button, const std::string& title);
    void toggleDefault(UIButton& button);
    bool validate();

    std::shared_ptr<VLAddressModel> addressObj_;
    std::shared_ptr<VLAddressModel> selectedAddr_;
    bool defaultAddr_ = false;
    int selectedRow_ = 0;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UITextField> nameTextField_, mobileTextField_;
    std::shared_ptr<UITextView> addressTextView_;
};
