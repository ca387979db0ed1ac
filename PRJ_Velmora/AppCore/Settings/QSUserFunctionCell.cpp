/*
 * Lays out a fixed row across the screen's width with an icon, a title, an arrow and a hidden
 * switch; the setters swap the arrow and the switch. A change of the switch is written straight to
 * QNSettingModel's push mode.
 */
#include "AppCore/Settings/QSUserFunctionCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "Catalogue/VLCatalogueColors.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UISwitch.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

QSUserFunctionCell::QSUserFunctionCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    const CGFloat width = VLScreen::share().width();
    setSelectionStyle(UITableViewCellSelectionStyle::None);

    icon_ = std::make_shared<UIImageView>(CGRectMake(20, 15, 22, 22));
    contentView()->addSubview(icon_);

    // Starts 5 points after the icon and its margins: 20 + 22 + 20 + 5 = 67.
    name_ = std::make_shared<UILabel>(CGRectMake(20 * 2 + 22 + 5, 15, width - 60, 22));
    name_->setFont(UIFont::systemFontOfSize(16));
    name_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(name_);

    arrow_ = std::make_shared<UIImageView>(CGRectMake(width - 32, 15, 22, 22));
    arrow_->setImage(UIImage::imageNamed("进入"));
    contentView()->addSubview(arrow_);

    // Starts hidden and on. setSwitch reveals it with the real value.
    switchBtn_ = std::make_shared<UISwitch>(CGRectMake(width - 70, 11, 40, 30));
    switchBtn_->setOnTintColor(vlAccentColor());
    switchBtn_->setOn(true);
    switchBtn_->setHidden(true);
    // The cell owns the switch, so the switch never outlives the cell it calls.
    switchBtn_->addTarget(this, [this](UIControl&) { onSwithChanged(); }, UIControlEventValueChanged);
    contentView()->addSubview(switchBtn_);

    // A half-point divider at y 51, the bottom of a 52-point row, starting at x 62 to the right of
    // the icon.
    auto line = std::make_shared<UIView>(CGRectMake(62, 51, width - 72, 0.5));
    line->setBackgroundColor(vlPageGreyColor());
    contentView()->addSubview(line);
}

void QSUserFunctionCell::setIconTitle(const std::string& icon, const std::string& title) {
    icon_->setImage(UIImage::imageNamed(icon));
    name_->setText(title);
    switchBtn_->setHidden(true);
    arrow_->setHidden(false);
}

void QSUserFunctionCell::setSwitch(bool on) {
    arrow_->setHidden(true);
    switchBtn_->setHidden(false);
    switchBtn_->setOn(on);
}

// setIsPushMode ignores a value equal to the one it holds, so such a change writes nothing.
void QSUserFunctionCell::onSwithChanged() { QNSettingModel::sharedInstance()->setIsPushMode(switchBtn_->isOn()); }
