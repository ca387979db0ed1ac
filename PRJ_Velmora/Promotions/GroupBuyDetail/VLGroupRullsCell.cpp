/*
 * Builds the fixed group-buy rules row: a title, a progress marker picture, four step captions
 * spread across the screen, a remote rules picture and a grey band. Only the marker changes after
 * construction: setDataGroupRull picks its picture from the group buy's status through showMarker,
 * which also records the picture's name for reading back.
 */
#include "Promotions/GroupBuyDetail/VLGroupRullsCell.h"

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

CGFloat markerHeight() { return (VLScreen::share().width() - 60) * 0.073; }
CGFloat pictureHeight() { return (VLScreen::share().width() - 20) * 0.38; }

}  // namespace

// The marker starts at 40 and the picture 60 below the marker's top, and the band ends 20 below
// the picture, so the band's bottom is 120 + both heights and the row leaves 20 more under it.
CGFloat VLGroupRullsCell::rowHeight() { return markerHeight() + 140 + pictureHeight(); }

VLGroupRullsCell::VLGroupRullsCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    CGFloat W = VLScreen::share().width();
    auto grey = UIColor::colorWithRed(92 / 255.0, 92 / 255.0, 93 / 255.0, 1);
    auto title = std::make_shared<UILabel>(CGRectMake(10, 10, 100, 30));
    title->setText("团购规则");
    title->setFont(UIFont::systemFontOfSize(15));
    title->setTextColor(grey);
    contentView()->addSubview(title);

    groupStatusView_ = std::make_shared<UIImageView>(CGRectMake(30, 40, W - 60, markerHeight()));
    showMarker("group_chose");
    contentView()->addSubview(groupStatusView_);

    const char* steps[] = {"选择商品", "助力参团", "等待达到\n参团人数", "抱团成功\n支付购买"};
    CGFloat stepTop = groupStatusView_->frame().maxY() + 10;
    for (int i = 0; i < 4; ++i) {
        // The four 60-wide captions share the screen less 10 on each side, with equal gaps: on a
        // 375 wide screen they start at 10, 108.3, 206.7 and 305, so the last ends at W - 10.
        auto step = std::make_shared<UILabel>(CGRectMake(((W - 60 - 180 - 20) / 3 + 60) * i + 10, stepTop, 60, 40));
        step->setText(steps[i]);
        step->setFont(UIFont::systemFontOfSize(13));
        // Zero lines lets the two-part steps break at their newline inside the 40-high label.
        step->setNumberOfLines(0);
        step->setTextAlignment(NSTextAlignmentCenter);
        step->setTextColor(UIColor::colorWithRed(204 / 255.0, 204 / 255.0, 204 / 255.0, 1));
        contentView()->addSubview(step);
    }

    auto picture = std::make_shared<UIImageView>(CGRectMake(10, groupStatusView_->frame().maxY() + 60, W - 20, pictureHeight()));
    picture->setBackgroundColor(vlLineGreyColor());
    setRemoteImage(*picture, VLAppConfig::sharedInstance().imageHost() + "Photo/Common/groupbuy.png");
    contentView()->addSubview(picture);

    auto band = std::make_shared<UIView>(CGRectMake(0, picture->frame().maxY() + 10, W, 10));
    band->setBackgroundColor(UIColor::colorWithRed(246 / 255.0, 247 / 255.0, 248 / 255.0, 1));
    contentView()->addSubview(band);
}

void VLGroupRullsCell::showMarker(const std::string& name) {
    markerName_ = name;
    groupStatusView_->setImage(UIImage::imageNamed(name));
}

void VLGroupRullsCell::setDataGroupRull(const std::shared_ptr<VLGroupListModel>& groupBuy) {
    if (!groupBuy) return;
    // Status 1 shows the middle marker when insertGroupClick is set and the first marker
    // otherwise; status 2 shows the end marker.
    if (groupBuy->TStatus == 1) showMarker(groupBuy->insertGroupClick ? "group_midel" : "group_chose");
    else if (groupBuy->TStatus == 2) showMarker("group_end");
}
