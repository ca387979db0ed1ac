/*
 * Runs the nickname form: a text field showing the current nickname as its placeholder, plus "保存"
 * and "取消" buttons in the navigation bar. Saving sends sendUserInfoSet with the typed name and the
 * current avatar. On a Code of 200 the name is stored on FKUser and the board pops after one
 * second. Any other reply keeps the form open with the shop's message. An empty or unchanged name
 * pops without a request. viewDidLoad must build bgView_ before inputSubView, because the field
 * and its lines are added to bgView_.
 */
#include "AppCore/Profile/QNUserNameBord.h"

#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Profile/QNUserInfoRequest.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIDevice.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

bool night() { return QNSettingModel::sharedInstance()->isNightMode(); }

}  // namespace

void QNUserNameBord::viewDidLoad() {
    VLBaseBoard::viewDidLoad();
    setTitle("昵称");
    initNavButtons();
    bgView_ = std::make_shared<UIImageView>(view()->bounds());
    bgView_->setUserInteractionEnabled(true);
    view()->addSubview(bgView_);
    inputSubView();
}

void QNUserNameBord::initNavButtons() {
    // The button handlers hold the board weakly. Strong captures would make the board own itself
    // through its own navigation items.
    std::weak_ptr<QNUserNameBord> weak = sharedAs<QNUserNameBord>();

    auto save = UIButton::buttonWithType(UIButtonType::Custom);
    save->setFrame(CGRectMake(0, 0, 50, 40));
    save->setTitle("保存");
    save->titleLabel()->setFont(UIFont::systemFontOfSize(17));
    save->setTitleColor(night() ? UIColor::whiteColor() : vlAccentColor());
    addTouchUpInsideEventHandler(*save, [weak](UIButton&) {
        if (auto board = weak.lock()) board->saveButtonClick();
    });
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(save));

    const bool modern = std::atof(UIDevice::currentDevice()->systemVersion().c_str()) >= 7;
    auto cancel = UIButton::buttonWithType(UIButtonType::Custom);
    // On version 7 or later the cancel button sits 20 points lower.
    cancel->setFrame(CGRectMake(0, modern ? 20 : 0, 60, 44));
    auto label = std::make_shared<UILabel>(CGRectMake(8, 5, 50, 40));
    label->setText("取消");
    label->setFont(UIFont::systemFontOfSize(17));
    label->setTextColor(night() ? UIColor::whiteColor() : UIColor::blackColor());
    label->setTextAlignment(NSTextAlignmentLeft);
    cancel->addSubview(label);
    addTouchUpInsideEventHandler(*cancel, [weak](UIButton&) {
        if (auto board = weak.lock()) board->dismissSelf();
    });
    auto spacer = UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem::FixedSpace, nullptr);
    auto cancelItem = UIBarButtonItem::initWithCustomView(cancel);
    // Only the cancel item is given the width of -20. The fixed space before it has none set.
    cancelItem->setWidth(-20);
    navigationItem()->setLeftBarButtonItems({spacer, cancelItem});
}

void QNUserNameBord::inputSubView() {
    // The field starts empty and shows the current name only as placeholder text. Saving without
    // typing therefore counts as an empty name.
    string_ = FKUser::sharedInstance()->uname().value_or("");
    const CGFloat width = VLScreen::share().width();
    CGFloat barHeight = 44;
    if (auto nav = navigationController()) barHeight = nav->navigationBar()->frame().size.height;
    // The field sits 40 points below the navigation bar's height, or below 44 when there is no
    // navigation controller.
    const CGFloat y = barHeight + 40;
    const CGFloat height = VLScreen::fixPix(40);

    nameText_ = std::make_shared<UITextField>(CGRectMake(8, y, width - 16, height));
    nameText_->setFont(UIFont::systemFontOfSize(14));
    nameText_->setTextColor(night() ? UIColor::whiteColor() : UIColor::blackColor());
    nameText_->setAutocapitalizationType(UITextAutocapitalizationType::None);
    nameText_->setAutocorrectionType(UITextAutocorrectionType::No);
    nameText_->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    nameText_->setReturnKeyType(UIReturnKeyType::Done);
    nameText_->setDelegate(sharedAs<QNUserNameBord>());
    nameText_->setPlaceholder(string_);
    nameText_->setPlaceholderColor(night() ? UIColor::whiteColor() : UIColor::grayColor());
    bgView_->addSubview(nameText_);
    addLine(y);
    addLine(y + height);
}

void QNUserNameBord::addLine(CGFloat y) {
    auto line = std::make_shared<UIView>(CGRectMake(0, y, bgView_->bounds().size.width, 0.5));
    line->setBackgroundColor(vlLineGreyColor());
    bgView_->addSubview(line);
}

void QNUserNameBord::saveButtonClick() {
    const std::string name = nameText_->text();
    auto user = FKUser::sharedInstance();
    // Comparing against the optional nickname is equal only when a name is set and matches. In
    // that case, as with an empty field, the form just closes.
    if (name.empty() || name == user->uname()) {
        dismissSelf();
        return;
    }
    nameText_->resignFirstResponder();
    std::weak_ptr<QNUserNameBord> weak = sharedAs<QNUserNameBord>();
    sendUserInfoSet(
        name, user->uAvatar().value_or(""),
        [weak, name](const Value& reply) {
            NSLog("UserInfo>>>>%s", reply.description().c_str());
            auto board = weak.lock();
            if (!board) return;
            // Anything other than a dictionary whose Code reads as the integer 200 counts as
            // failure.
            if (!reply.isDictionary() || asInteger(reply["Code"]) != 200) {
                // The form stays open with the typed name; the shop says what was wrong.
                showError(*board, replyMessage(reply, "昵称保存失败"));
                return;
            }
            showSuccess(*board, "上传成功");
            FKUser::sharedInstance()->setUname(name);
            // Popping waits one second so the success message is seen before the form leaves.
            RunLoop::main().dispatchAfter(1, [weak] {
                if (auto board = weak.lock()) board->dismissSelf();
            });
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto board = weak.lock()) showError(*board, "网络错误或超时");
        });
}

void QNUserNameBord::dismissSelf() { popBoard(); }

bool QNUserNameBord::textFieldShouldReturn(UITextField& field) {
    // Return only closes the keyboard. Saving still needs the "保存" button.
    field.resignFirstResponder();
    return true;
}
