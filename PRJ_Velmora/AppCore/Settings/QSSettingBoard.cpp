/*
 * Drives the settings table: three fixed rows from titleArray_ and, while FKUser has a nonzero
 * user id, a fourth row holding the sign-out button, with a version footer below. Row 0 carries
 * the push switch, row 1 shows the cache size and clears the cache, and row 2 opens the feedback
 * board. Row indexes double as actions, so the order of titleArray_ must stay in step with
 * kCacheRow and kFeedbackRow.
 */
#include "AppCore/Settings/QSSettingBoard.h"

#include <cstdio>
#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "AppCore/Settings/QNUserReportBoard.h"
#include "AppCore/Settings/QSUserFunctionCell.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXControls/Categories/UIImage/UIImage+Color.h"
#include "QXServices/Utils/SystemInfo/QXSystemInfo.h"
#include "kits/banner/MessageBanner.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"

namespace {

constexpr long kCacheRow = 1;
constexpr long kFeedbackRow = 2;
// Kept apart from QSUserFunctionCell's identifier, so a sign-out cell is never dequeued as a
// function row or the reverse.
constexpr const char* kSignOutIdentifier = "Cellidentifier";

float signOutButtonHeight() { return VLScreen::fixPix(40); }

}  // namespace

void QSSettingBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("设置");
    titleArray_ = {"消息提醒", "清理缓存", "用户反馈"};
}

std::string QSSettingBoard::cacheSizeText(std::uint64_t bytes) {
    char text[32];
    // Divides by 1024 twice: 5,242,880 bytes gives "5.0MB", and 0 gives "0.0MB".
    std::snprintf(text, sizeof text, "%.1fMB", static_cast<double>(bytes) / 1024 / 1024);
    return text;
}

void QSSettingBoard::signOut() {
    FKUserHelper::signOut();
    popBoard();
}

long QSSettingBoard::tableViewNumberOfRowsInSection(UITableView&, long) {
    // Sign-in state is read on every reload, so after a sign-out the next reloadData drops the
    // button row.
    const bool signedIn = FKUser::sharedInstance()->userid() != 0;
    return static_cast<long>(titleArray_.size()) + (signedIn ? 1 : 0);
}

std::optional<CGFloat> QSSettingBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.row < static_cast<long>(titleArray_.size())) return 52;
    // The button sits 10 points from the top of its row, so the row is the button's height plus
    // that margin.
    return signOutButtonHeight() + 10;
}

std::shared_ptr<UITableViewCell> QSSettingBoard::tableViewCellForRowAtIndexPath(UITableView& table,
                                                                                NSIndexPath indexPath) {
    const long row = indexPath.row;
    // Any row past the titles is the sign-out row.
    if (row >= static_cast<long>(titleArray_.size())) return signOutCell(table);

    auto cell = std::dynamic_pointer_cast<QSUserFunctionCell>(
        table.dequeueReusableCellWithIdentifier(QSUserFunctionCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<QSUserFunctionCell>();
    const auto& title = titleArray_[static_cast<std::size_t>(row)];
    // The title also serves as the name of the icon's image.
    cell->setIconTitle(title, title);

    // Only the cache row shows the size; a reused cell may carry the label from it.
    auto sizeLabel = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(kCacheSizeTag));
    if (row == kCacheRow && !sizeLabel) {
        sizeLabel = std::make_shared<UILabel>(CGRectMake(VLScreen::share().width() - 182, 16, 150, 20));
        sizeLabel->setTag(kCacheSizeTag);
        sizeLabel->setTextAlignment(NSTextAlignmentRight);
        sizeLabel->setTextColor(UIColor::grayColor());
        sizeLabel->setFont(UIFont::systemFontOfSize(13));
        cell->contentView()->addSubview(sizeLabel);
    }
    if (sizeLabel) {
        // Hides a label that a reused cache cell brought to another row. On the cache row the size
        // is measured from the disk cache each time the row is shown.
        sizeLabel->setHidden(row != kCacheRow);
        if (row == kCacheRow) sizeLabel->setText(cacheSizeText(ImageDownloadCache::shared().diskSize()));
    }
    // setIconTitle has just hidden the switch, so only row 0 shows it, set from the stored push
    // mode.
    if (row == 0) cell->setSwitch(QNSettingModel::sharedInstance()->isPushMode());
    return cell;
}

std::shared_ptr<UITableViewCell> QSSettingBoard::signOutCell(UITableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier(kSignOutIdentifier);
    // A reused sign-out cell is returned as it was built, so it keeps the night or day background
    // chosen when it was created.
    if (cell) return cell;
    cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kSignOutIdentifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    const bool night = QNSettingModel::sharedInstance()->isNightMode();
    cell->contentView()->setBackgroundColor(night ? UIColor::colorWithRed(34 / 255.0, 34 / 255.0, 34 / 255.0, 1)
                                                  : UIColor::whiteColor());
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(20, 10, VLScreen::share().width() - 40, signOutButtonHeight()));
    button->setBackgroundImage(imageWithColor(vlAccentColor()));
    button->setTitle("退出登录");
    button->setTitleColor(UIColor::whiteColor());
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    button->layer()->setCornerRadius(3);
    button->layer()->setMasksToBounds(true);
    std::weak_ptr<QSSettingBoard> weak = sharedAs<QSSettingBoard>();
    // The handler holds the board weakly, so cells kept by the table do not keep a popped board
    // alive.
    addTouchUpInsideEventHandler(*button, [weak](UIButton&) {
        if (auto board = weak.lock()) board->signOut();
    });
    cell->contentView()->addSubview(button);
    return cell;
}

void QSSettingBoard::tableViewDidSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    // Row 0 acts through its switch and the sign-out row through its button, so only the cache and
    // feedback rows respond to selection.
    if (indexPath.row == kCacheRow) {
        std::weak_ptr<QSSettingBoard> weak = sharedAs<QSSettingBoard>();
        ImageDownloadCache::shared().clearDisk([weak] {
            // The banner and reload run once clearing finishes. The reload makes row 1 show the
            // new size.
            MessageBanner::show("缓存清理完成");
            if (auto board = weak.lock()) board->reloadData();
        });
    } else if (indexPath.row == kFeedbackRow) {
        if (auto nav = navigationController()) nav->pushViewController(std::make_shared<QNUserReportBoard>(), true);
    }
}

std::optional<CGFloat> QSSettingBoard::tableViewHeightForFooterInSection(UITableView&, long) { return VLScreen::fixPix(60); }

std::shared_ptr<UIView> QSSettingBoard::tableViewViewForFooterInSection(UITableView&, long) {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, VLScreen::share().width(), VLScreen::fixPix(60)));
    label->setTextColor(UIColor::grayColor());
    label->setFont(UIFont::systemFontOfSize(12));
    label->setTextAlignment(NSTextAlignmentCenter);
    // A short version of 2.3.1 reads as the number 2.3.
    char text[64];
    // A short version of "10" reads as 10.0, and a text that is not a number reads as 0.0.
    std::snprintf(text, sizeof text, "韦尔莫 V%.01f", std::atof(QXSystemInfo::appShortVersion().description().c_str()));
    label->setText(text);
    return label;
}
