/*
 * Runs the two-row profile table: row 0 shows the avatar and row 1 the nickname, both read from
 * FKUser on every reload. Choosing the avatar row starts an FKPhotoManager with this board as
 * delegate. The picked image is uploaded, and the returned address goes to sendUserInfoSet
 * together with the unchanged nickname. Only a reply whose Code is "200" stores the new avatar on
 * FKUser. Choosing the nickname row pushes QNUserNameBord, and the reload in viewWillAppear shows
 * its result on return.
 */
#include "AppCore/Profile/QNUserInfoBoard.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Profile/QNUserInfoCell.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Profile/QNUserInfoRequest.h"
#include "AppCore/Profile/QNUserNameBord.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UITableView.h"

namespace {
constexpr const char* kUploadPath = "Common/UploadImg?FileType=HEADIMG";
}

QNUserInfoBoard::QNUserInfoBoard() : titleArray_{"头像", "昵称"} {}

void QNUserInfoBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("个人信息");
}

void QNUserInfoBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // The navigation bar gets a white background while the board appears. viewDidAppear removes
    // that background again.
    if (auto nav = navigationController()) nav->navigationBar()->setBackgroundImage(imageWithColor(UIColor::whiteColor()));
    // Reloading on every appearance picks up a nickname saved in QNUserNameBord.
    reloadData();
}

void QNUserInfoBoard::viewDidAppear(bool animated) {
    VLTableViewBoard::viewDidAppear(animated);
    if (auto nav = navigationController()) nav->navigationBar()->setBackgroundImage(nullptr);
}

long QNUserInfoBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return static_cast<long>(titleArray_.size()); }

std::optional<CGFloat> QNUserInfoBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return VLScreen::fixPix(44);
}

std::shared_ptr<UITableViewCell> QNUserInfoBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                 NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<QNUserInfoCell>(table.dequeueReusableCellWithIdentifier("Cell"));
    if (!cell) {
        cell = std::make_shared<QNUserInfoCell>("Cell");
        const bool night = QNSettingModel::sharedInstance()->isNightMode();
        // The night-mode background is chosen only when a cell is created. Reused cells keep the
        // colour they were made with.
        cell->contentView()->setBackgroundColor(night ? UIColor::colorWithRed(34 / 255.0, 34 / 255.0, 34 / 255.0, 1)
                                                      : UIColor::whiteColor());
    }
    auto user = FKUser::sharedInstance();
    // Passing no name makes the cell show the avatar. Row 1 passes the nickname, so it shows text
    // instead.
    if (indexPath.row == 0) cell->setTitleNameIconUrl(titleArray_[0], std::nullopt, user->uAvatar());
    if (indexPath.row == 1) cell->setTitleNameIconUrl(titleArray_[1], user->uname(), user->uAvatar());
    return cell;
}

void QNUserInfoBoard::tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0) {
        // The manager holds this board only weakly. Keeping the manager in manager_ is what keeps
        // it alive through the sheet and the picker.
        manager_ = FKPhotoManager::initWithDelegate(sharedAs<QNUserInfoBoard>());
        manager_->show();
    } else if (indexPath.row == 1) {
        if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QNUserNameBord>(), true);
    }
}

void QNUserInfoBoard::photoManagerDidFinishPickingWithImage(FKPhotoManager&, const std::shared_ptr<UIImage>& image) {
    showLoadingWithStatus(*this, "正在上传头像");
    std::weak_ptr<QNUserInfoBoard> weak = sharedAs<QNUserInfoBoard>();
    // The image goes up as the single item of an array with no extra parameters. The success block
    // treats the reply data as the new avatar's address.
    ZWNetworkManager::UPLOAD(
        VLAppConfig::sharedInstance().webApiBase() + kUploadPath, Value::array({Value::object(image)}),
        Value::dictionary(),
        [weak](const Value& data) {
            NSLog("%s", data.description().c_str());
            auto board = weak.lock();
            if (!board) return;
            // The nickname goes along unchanged with the new avatar.
            board->userInfoSetNickNameAndHeadUrl(FKUser::sharedInstance()->uname().value_or(""), asNSString(data).text());
        },
        [weak](const std::shared_ptr<NSError>& error) {
            NSLog("网络错误或超时");
            auto board = weak.lock();
            if (!board) return;
            // An upload the shop refused carries its Message as the domain.
            const bool refused = error && !error->domain().empty() && error->domain() != NSURLErrorDomain &&
                                 error->domain() != ZWEnvelopeErrorDomain;
            showError(*board, refused ? error->domain() : std::string("网络错误或超时"));
        });
}

void QNUserInfoBoard::userInfoSetNickNameAndHeadUrl(const std::string& nickName, const std::string& headUrl) {
    std::weak_ptr<QNUserInfoBoard> weak = sharedAs<QNUserInfoBoard>();
    sendUserInfoSet(
        nickName, headUrl,
        [weak, headUrl](const Value& reply) {
            auto board = weak.lock();
            if (!board) return;
            // Code is compared as text, so both 200 and "200" count as success. The avatar address
            // is stored only then.
            if (asNSString(reply["Code"]).text() == "200") {
                FKUser::sharedInstance()->setUAvatar(headUrl);
                showSuccess(*board, "上传成功");
            } else {
                showError(*board, replyMessage(reply, "头像保存失败"));
            }
            NSLog("UserInfo>>>>%s", reply.description().c_str());
            // The table reloads after either outcome. The avatar row then reflects whatever FKUser
            // now holds.
            board->reloadData();
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto board = weak.lock()) showError(*board, "网络错误或超时");
        });
}

void QNUserInfoBoard::onLogoutButtonClicked() {
    auto user = FKUser::sharedInstance();
    // A user id of 0 and an empty phone value mark that nobody is signed in.
    user->setUserid(0);
    user->setUphone(Value());
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}
