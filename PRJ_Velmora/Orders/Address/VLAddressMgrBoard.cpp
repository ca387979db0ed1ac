/*
 * Runs the form that adds a new address, or edits the one passed to setAddressObj before the board
 * loads. commonInit copies that address into selectedAddr_ and its default flag into defaultAddr_,
 * then listens for the picker's notification; setUpSubViews builds the save item and the form. The
 * two region rows push the region picker and record in selectedRow_ which row the next
 * notification fills. That notification either replaces selectedAddr_ or sets its street. doSave
 * validates, copies the fields and selectedAddr_'s regions into a new model and sends it; after
 * success it posts DONE_UPDATE and pops the board.
 */
#include "Orders/Address/VLAddressMgrBoard.h"

#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/UIView+ZWUtil.h"
#include "AppCore/Base/VLScreen.h"
#include "Orders/Address/VLAddressModel.h"
#include "Orders/Address/VLAddressPicker.h"
#include "Orders/Address/VLEntity.h"
#include "Orders/Common/VLOrderStyle.h"
#include "QXControls/Categories/UIBarButtonItem/UIBarButtonItem+Expand.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIButton/UIButton+IMGPosition.h"
#include "foundation/RunLoop.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/NSStringDrawing.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

constexpr CGFloat kAddressRowHeight = 44;
// Top of the region row, below the receiver and phone rows of 44 points each. The street row
// follows 44 points lower.
constexpr CGFloat kRegionRowTop = 88;

CGFloat listScreenWidth() { return VLScreen::share().width(); }

std::string regionTitle(const VLAddressModel& address) {
    // The parts are joined with single spaces for the region button's title, unlike the cell's
    // run-together text.
    return regionName(address.province()) + " " + regionName(address.city()) + " " + regionName(address.area());
}

std::shared_ptr<UITextField> makeField(CGRect frame, const std::string& text, UIKeyboardType keyboard) {
    auto field = std::make_shared<UITextField>(frame);
    field->setBackgroundColor(UIColor::clearColor());
    field->setFont(UIFont::systemFontOfSize(14));
    field->setTextColor(UIColor::grayColor());
    field->setKeyboardType(keyboard);
    // Next: textFieldShouldReturn moves the focus on from field to field.
    field->setReturnKeyType(UIReturnKeyType::Next);
    field->setText(text);
    return field;
}

}  // namespace

std::string VLAddressMgrBoard::DONE_UPDATE() { return NOTIFICATION("VLAddressMgrBoard") + "DONE_UPDATE"; }

void VLAddressMgrBoard::commonInit() {
    // Same instance, not a copy. Until the picker sends an address, a street chosen in the form is
    // set on the address being edited.
    selectedAddr_ = addressObj_;
    defaultAddr_ = addressObj_ && addressObj_->is_default();
    // handleNotification checks the name again and ignores anything else.
    observeNotification(sharedAs<NSObject>(), VLAddressPicker::DONE_CHOISED());
}

void VLAddressMgrBoard::setUpSubViews() {
    initRightBarButtonItem();
    initAddrContents();
}

void VLAddressMgrBoard::viewDidLoad() {
    VLBaseBoard::viewDidLoad();
    view()->setBackgroundColor(orderstyle::formGrey());
    // Decided from addressObj_, so setAddressObj has to be called before the view loads.
    setTitle(addressObj_ ? "编辑地址" : "添加新地址");
}

void VLAddressMgrBoard::initRightBarButtonItem() {
    // Weak, so the bar item's block does not keep the board alive.
    std::weak_ptr<VLAddressMgrBoard> weak = sharedAs<VLAddressMgrBoard>();
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItemExpand::itemWithTitle("保存", UIColor::redColor(), [weak](UIButton&) {
            if (auto board = weak.lock()) board->doSave();
        }));
}

void VLAddressMgrBoard::initAddrContents() {
    const CGFloat width = listScreenWidth();
    // A white card from y 64, 308 high. Rows are 44 high, except the detail row, which is 88.
    contentView_ = std::make_shared<UIView>(CGRectMake(0, 64, width, 308));
    contentView_->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(contentView_);
    // Hairlines go under the first four rows. The grey band from 256 to 264 closes the detail row
    // and sets the default row apart.
    for (CGFloat y : {44.0, 88.0, 132.0, 176.0})
        drawLineInRect(*contentView_, CGRectMake(0, y, width, 0.6), orderstyle::hairlineGrey());
    auto band = std::make_shared<UIView>(CGRectMake(0, 256, width, 8));
    band->setBackgroundColor(orderstyle::formGrey());
    contentView_->addSubview(band);

    CGFloat y = 0;
    for (const char* title : {"收货人", "联系电话", "所在地区", "街道", "详细地址", "设置默认地址"}) {
        auto label = std::make_shared<UILabel>(CGRectMake(10, y, 84, kAddressRowHeight));
        label->setText(title);
        label->setFont(UIFont::systemFontOfSize(14));
        label->setTextColor(orderstyle::rgb(53, 53, 53));
        label->setBackgroundColor(UIColor::clearColor());
        contentView_->addSubview(label);
        // Labels land at y 0, 44, 88, 132 and 176. The detail row's 88 points put the default
        // label at 264.
        y += std::string(title) == "详细地址" ? 88 : kAddressRowHeight;
    }

    auto textDelegate = std::static_pointer_cast<UITextFieldDelegate>(sharedAs<VLAddressMgrBoard>());
    nameTextField_ = makeField(CGRectMake(110, 0, width - 120, kAddressRowHeight), addressObj_ ? addressObj_->name() : "",
                               UIKeyboardType::Default);
    nameTextField_->setDelegate(textDelegate);
    contentView_->addSubview(nameTextField_);
    mobileTextField_ = makeField(CGRectMake(110, 44, width - 120, kAddressRowHeight),
                                 addressObj_ ? addressObj_->mobile() : "", UIKeyboardType::NumberPad);
    mobileTextField_->setDelegate(textDelegate);
    contentView_->addSubview(mobileTextField_);

    // Sits inside the detail row (176 to 256), from y 183 to 249.
    addressTextView_ = std::make_shared<UITextView>(CGRectMake(102, 183, width - 104, 66));
    addressTextView_->setBackgroundColor(UIColor::clearColor());
    addressTextView_->setFont(UIFont::systemFontOfSize(14));
    addressTextView_->setTextColor(UIColor::grayColor());
    addressTextView_->setReturnKeyType(UIReturnKeyType::Done);
    addressTextView_->setText(addressObj_ ? addressObj_->detailAddr() : "");
    addressTextView_->setDelegate(std::static_pointer_cast<UITextViewDelegate>(sharedAs<VLAddressMgrBoard>()));
    contentView_->addSubview(addressTextView_);

    std::weak_ptr<VLAddressMgrBoard> weak = sharedAs<VLAddressMgrBoard>();
    const std::string titles[] = {addressObj_ ? regionTitle(*addressObj_) : "请选择",
                                  addressObj_ ? regionName(addressObj_->street()) : "请选择"};
    for (long i = 0; i < 2; ++i) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        // The tag is set before setRowTitle, which reads it to choose the row's y.
        button->setTag(kRegionButtonTag + i);
        button->setBackgroundColor(UIColor::clearColor());
        button->setTitleColor(UIColor::grayColor());
        button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
        addTouchUpInsideEventHandler(*button, [weak](UIButton& tapped) {
            if (auto board = weak.lock()) board->regionRowTapped(tapped.tag());
        });
        setRowTitle(*button, titles[i]);
        contentView_->addSubview(button);
    }

    const bool isDefault = addressObj_ && addressObj_->is_default();
    auto toggle = UIButton::buttonWithType(UIButtonType::Custom);
    // 36 high from y 268, inside the default row that starts at 264.
    toggle->setFrame(CGRectMake(width - 36, 268, 36, 36));
    toggle->setImage(UIImage::imageNamed(isDefault ? "selected" : "selected_no"));
    toggle->setSelected(isDefault);
    toggle->setAccessibilityLabel("设置默认地址");
    addTouchUpInsideEventHandler(*toggle, [weak](UIButton& tapped) {
        if (auto board = weak.lock()) board->toggleDefault(tapped);
    });
    contentView_->addSubview(toggle);
}

// The title with the "indicator" image 8 points to its right, the button as wide as the
// title plus 14, right-aligned 10 points from the edge in its row.
void VLAddressMgrBoard::setRowTitle(UIButton& button, const std::string& title) {
    button.setTitle(title);
    button.setImage(UIImage::imageNamed("indicator"));
    NSTextAttributes attributes;
    attributes.font = UIFont::systemFontOfSize(14);
    const CGFloat titleWidth =
        boundingRectWithSize(title, CGSizeMake(200, kAddressRowHeight), NSStringDrawingUsesLineFragmentOrigin, attributes)
            .size.width;
    // A title measuring 100 gives a 114-wide button at x = width − 124. Row 0, the region, is at y
    // 88; row 1, the street, at y 132.
    const CGFloat buttonWidth = titleWidth + 14;
    const long row = button.tag() - kRegionButtonTag;
    button.setFrame(CGRectMake(listScreenWidth() - buttonWidth - 10, kRegionRowTop + kAddressRowHeight * row, buttonWidth, kAddressRowHeight));
    setImagePosition(button, 1, 8);
}

void VLAddressMgrBoard::toggleDefault(UIButton& button) {
    // The button's own selected state is the source of truth. defaultAddr_ just follows it and is
    // sent only by doSave.
    const bool on = !button.isSelected();
    button.setSelected(on);
    button.setImage(UIImage::imageNamed(on ? "selected" : "selected_no"));
    defaultAddr_ = on;
}

void VLAddressMgrBoard::regionRowTapped(long tag) {
    // Recorded before pushing, so handleNotification knows which button to retitle. It is set even
    // when there is no navigation controller and nothing is pushed.
    selectedRow_ = static_cast<int>(tag - kRegionButtonTag);
    auto nav = navigationController();
    if (tag == kRegionButtonTag) {
        if (nav) nav->pushViewController(std::make_shared<VLAddressPicker>(), true);
        return;
    }
    // With no selected address, only the error is shown. Otherwise the street picker starts from
    // that address's area.
    if (!selectedAddr_) return showError(*this, "请选择所在区域");
    auto picker = std::make_shared<VLAddressPicker>();
    picker->setSelectedArea(selectedAddr_->area());
    picker->setDisplayType(3);
    if (nav) nav->pushViewController(picker, true);
}

void VLAddressMgrBoard::handleNotification(const NSNotification& notification) {
    if (notification.name() != VLAddressPicker::DONE_CHOISED()) return;
    std::string title;
    // An address object replaces selectedAddr_ whole, so its street replaces any street chosen
    // before.
    if (auto address = notification.object().objectAs<VLAddressModel>()) {
        selectedAddr_ = address;
        title = regionTitle(*address);
    } else if (auto street = notification.object().objectAs<VLEntity>()) {
        // A street before any region has nothing to go into.
        if (!selectedAddr_) return;
        selectedAddr_->setStreet(street);
        title = street->name();
    } else {
        return;
    }
    // The title goes to the row tapped last, not to the row matching the object's kind.
    if (auto button = std::dynamic_pointer_cast<UIButton>(contentView_->viewWithTag(kRegionButtonTag + selectedRow_)))
        setRowTitle(*button, title);
}

bool VLAddressMgrBoard::textFieldShouldReturn(UITextField& field) {
    field.resignFirstResponder();
    // Name leads to phone, and phone to the detail view. Any other field just loses focus.
    if (&field == nameTextField_.get()) mobileTextField_->becomeFirstResponder();
    else if (&field == mobileTextField_.get()) addressTextView_->becomeFirstResponder();
    return true;
}

bool VLAddressMgrBoard::textViewShouldChangeTextInRange(UITextView& view, NSRange, const std::string& text) {
    // Only an insertion that is exactly one line break, the Done key, ends editing, and that line
    // break is not inserted. Pasted text with a line break among other characters still goes in.
    if (text != "\n") return true;
    view.resignFirstResponder();
    return false;
}

bool VLAddressMgrBoard::validate() {
    const char* problem = nullptr;
    // Checks run in form order, and only the first missing item is shown. The region check needs
    // an area, not just any selected address.
    if (nameTextField_->text().empty()) problem = "请填写收货人";
    else if (mobileTextField_->text().empty()) problem = "请填写联系电话";
    else if (!selectedAddr_ || !selectedAddr_->area()) problem = "请选择所在地区";
    else if (!selectedAddr_->street()) problem = "请选择街道";
    else if (addressTextView_->text().empty()) problem = "请填写详细地址";
    if (problem) showError(*this, problem);
    return problem == nullptr;
}

void VLAddressMgrBoard::doSave() {
    // All three give up focus before their texts are read and the loading HUD appears.
    nameTextField_->resignFirstResponder();
    mobileTextField_->resignFirstResponder();
    addressTextView_->resignFirstResponder();
    if (!validate()) return;

    // The save builds a new model rather than writing into addressObj_. Its id is the edited
    // address's, or 0 when adding.
    auto address = VLAddressModel::addressWithId(addressObj_ ? addressObj_->addrId() : 0);
    address->setName(nameTextField_->text());
    address->setMobile(mobileTextField_->text());
    address->setProvince(selectedAddr_->province());
    address->setCity(selectedAddr_->city());
    address->setArea(selectedAddr_->area());
    address->setStreet(selectedAddr_->street());
    address->setDetailAddr(addressTextView_->text());
    address->setIs_default(defaultAddr_);

    showLoadingWithStatus(*this, "");
    std::weak_ptr<VLAddressMgrBoard> weak = sharedAs<VLAddressMgrBoard>();
    const bool editing = addressObj_ != nullptr;
    // Captures editing by value and the board weakly, so a board gone before the reply shows
    // nothing.
    auto done = [weak, editing] {
        auto board = weak.lock();
        if (!board) return;
        showWithStatus(*board, editing ? "修改成功" : "添加成功");
        // The success message stays for 1.5 seconds before the list is told and the form pops.
        RunLoop::main().dispatchAfter(1.5, [weak] {
            // The list reloads even when the form was closed in the meantime.
            postNotification(DONE_UPDATE());
            if (auto board = weak.lock())
                if (auto nav = board->navigationController()) nav->popViewControllerAnimated(true);
        });
    };
    auto failed = [weak](const std::shared_ptr<NSError>& error) {
        // On failure the form stays open with the error's text, so the user can save again.
        if (auto board = weak.lock()) showError(*board, error->localizedDescription());
    };
    if (editing) VLAddressModel::updateReq(address, done, failed);
    else VLAddressModel::newAddrReq(address, done, failed);
}
