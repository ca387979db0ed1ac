/*
 * Builds the points page's cells: the header with avatar, nickname, a ringed points total, the
 * plan panel and the bill's column heading; one bill line; the strip that closes the list; and the
 * empty-bill row. The free helpers make clear-backed labels, filled views and the bottom-rounded
 * strip, and addPlan stacks the plan's titles, texts and three-row table at fixed y offsets.
 * integralHeaderFactor sets the header picture's height and is shared with the board, whose row
 * heights must agree with these frames.
 */
#include "Promotions/Points/VLIntegralCells.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/VLRGBColor.h"
#include "AppCore/Base/VLScreen.h"
#include "Promotions/Points/IntegralListModel.h"
#include "kits/imagecache/RemoteImage.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/graphics/UIColor.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

std::shared_ptr<UIColor> pageGrey() { return vlRGB(245, 246, 247); }
std::shared_ptr<UIColor> planRed() { return vlRGB(239, 46, 42); }
std::shared_ptr<UIColor> ruleGrey() { return vlRGB(217, 217, 217); }

// Every label made here has a clear background and the given font size, left-aligned unless told
// otherwise.
std::shared_ptr<UILabel> pointsLabel(CGRect frame, const std::string& text, CGFloat size, std::shared_ptr<UIColor> color,
                               NSTextAlignment alignment = NSTextAlignmentLeft) {
    auto made = std::make_shared<UILabel>(frame);
    made->setText(text);
    made->setFont(UIFont::systemFontOfSize(size));
    made->setTextColor(std::move(color));
    made->setTextAlignment(alignment);
    made->setBackgroundColor(UIColor::clearColor());
    return made;
}

std::shared_ptr<UIView> filledPointsView(CGRect frame, std::shared_ptr<UIColor> color) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(std::move(color));
    return view;
}

// A white strip whose two lower corners are rounded: a rounded strip with its upper half
// covered square.
std::shared_ptr<UIView> strip(CGRect frame, CGFloat radius) {
    // The base is clear, so the page grey shows past the rounded corners; the square half is added
    // last so it covers the upper rounded corners.
    auto base = filledPointsView(frame, UIColor::clearColor());
    auto rounded = filledPointsView(CGRectMake(0, 0, frame.size.width, frame.size.height), UIColor::whiteColor());
    rounded->layer()->setCornerRadius(radius);
    rounded->setClipsToBounds(true);
    base->addSubview(rounded);
    base->addSubview(filledPointsView(CGRectMake(0, 0, frame.size.width, frame.size.height / 2), UIColor::whiteColor()));
    return base;
}

// A red title with its square marker; answers the title's bottom.
CGFloat addPlanTitle(UIView& panel, const std::string& text, CGFloat markerY, CGFloat width) {
    panel.addSubview(filledPointsView(CGRectMake(15, markerY, 6, 6), planRed()));
    auto title = pointsLabel(CGRectMake(26, markerY - 7, width, 20), text, 16, planRed());
    panel.addSubview(title);
    // The title starts 7 above the 6-high marker and is 20 high, so a marker at 20 gives a title
    // from 13 to 33.
    return markerY - 7 + 20;
}

CGFloat addPlanBody(UIView& panel, const std::string& text, CGFloat y, CGFloat panelWidth) {
    // The body wraps to at most two lines in a fixed 40 height, indented to line up with the title
    // text.
    auto body = pointsLabel(CGRectMake(26, y, panelWidth - 26 - 20, 40), text, 12, UIColor::darkGrayColor());
    body->setNumberOfLines(2);
    panel.addSubview(body);
    return y + 40;
}

void addPlan(UIView& panel, CGFloat panelWidth) {
    // On y, the first body runs from 35 to 75 and the second title's marker sits at 84; the four
    // rules fixed at 100, 140, 180 and 220 frame three table rows whose texts start at 110, 150
    // and 190.
    CGFloat y = addPlanTitle(panel, "积分规则", 20, 100);
    y = addPlanBody(panel, "韦尔莫积分奖励计划是为韦尔莫会员设立的专享服务计划，通过个人消费获取相应积分。", y + 2, panelWidth);
    addPlanTitle(panel, "怎样获得积分", y + 2 + 7, 150);
    const CGFloat tableWidth = panelWidth - 30;
    for (int i = 0; i < 4; ++i) {
        auto rule = filledPointsView(CGRectMake(15, 100.0 + 40 * i, tableWidth, 0.5), ruleGrey());
        rule->setTag(8612 + i);
        panel.addSubview(rule);
    }
    const char* rows[3][2] = {{"获得方式", "订单购买成功"}, {"获得积分值", "订单实际金额"}, {"到账时间", "订单签收14日内,无退货"}};
    for (int i = 0; i < 3; ++i)
        for (int column = 0; column < 2; ++column)
            panel.addSubview(pointsLabel(CGRectMake(15 + column * tableWidth / 2, 110.0 + 40 * i, tableWidth / 2, 20), rows[i][column], 12,
                                   i == 0 ? UIColor::blackColor() : UIColor::darkGrayColor(), NSTextAlignmentCenter));
    // The last title's marker is 9 below the last rule's bottom at 220.5, so it sits at 229.5 and
    // its body runs from 244.5 to 284.5.
    y = addPlanTitle(panel, "使用有效期", 100 + 40 * 3 + 0.5 + 2 + 7, 150);
    addPlanBody(panel, "有效期为至少1年，当年产生的积分次年年底前有效，以公历的年。北京时间为准，过期作废;", y + 2, panelWidth);
}

}  // namespace

// The header picture is width × factor high; only the exact widths 375 and 414 get 1.6 and 1.5,
// and any other width gets 1.8, so a 320 wide screen gets a 576-high picture.
CGFloat integralHeaderFactor(CGFloat width) {
    if (width == 375) return 1.6;
    if (width == 414) return 1.5;
    return 1.8;
}

VLIntegralHeadCell::VLIntegralHeadCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(pageGrey());
    const CGFloat w = VLScreen::share().width(), f = integralHeaderFactor(w);

    auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, w, w * f));
    picture->setImage(UIImage::imageNamed("red_bg"));
    contentView()->addSubview(picture);

    headPic_ = std::make_shared<UIImageView>(CGRectMake(10, 20, 50, 50));
    headPic_->setBackgroundColor(vlRGB(220, 220, 220));
    headPic_->layer()->setCornerRadius(25);
    headPic_->setClipsToBounds(true);
    contentView()->addSubview(headPic_);
    nickLab_ = pointsLabel(CGRectMake(68, 20, w - 55, 50), "", 14, UIColor::whiteColor());
    contentView()->addSubview(nickLab_);

    // The ring is half the screen wide, centred across, with its top at 70; a corner radius of a
    // quarter width makes it round.
    auto circle = filledPointsView(CGRectMake(w / 4, 70 + w / 4 - w / 4, w / 2, w / 2), UIColor::clearColor());
    circle->layer()->setBorderWidth(4);
    circle->layer()->setBorderColor(UIColor::yellowColor());
    circle->layer()->setCornerRadius(w / 4);
    circle->setClipsToBounds(true);
    contentView()->addSubview(circle);
    // c centres the 50-wide caption across the ring and puts it as far down as it is in, 68.75 on
    // a 375 wide screen; the total sits right under it at c + 20, across the whole ring.
    const CGFloat c = (w / 2 - 50) / 2;
    auto caption = UIButton::buttonWithType(UIButtonType::Custom);
    caption->setFrame(CGRectMake(c, c, 50, 20));
    caption->setImage(UIImage::imageNamed("integra_fen"), UIControlStateNormal);
    caption->setTitle("积分", UIControlStateNormal);
    caption->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    caption->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // Opposite 3-point insets open a 6-point gap between the icon and the word.
    caption->setImageEdgeInsets({0, -3, 0, 0});
    caption->setTitleEdgeInsets({0, 3, 0, 0});
    circle->addSubview(caption);
    integralNum_ = pointsLabel(CGRectMake(0, c + 20, w / 2, 20), "0", 27, UIColor::whiteColor(), NSTextAlignmentCenter);
    integralNum_->setFont(UIFont::boldSystemFontOfSize(27));
    circle->addSubview(integralNum_);

    const CGFloat panelWidth = w - 20;
    // The panel starts 30 below the ring's bottom (70 + w/2) and ends 20 above the picture's
    // bottom: on a 375 wide screen it spans 287.5 to 580, room for addPlan's content, which ends
    // at 284.5 inside it.
    introuceView_ = filledPointsView(CGRectMake(10, 100 + w / 2, panelWidth, w * f - w / 2 - 120), UIColor::whiteColor());
    introuceView_->layer()->setCornerRadius(5);
    introuceView_->setClipsToBounds(true);
    addPlan(*introuceView_, panelWidth);
    contentView()->addSubview(introuceView_);
    // The 13-high pointer ends exactly on the panel's top edge, centred under the ring.
    auto pointer = std::make_shared<UIImageView>(CGRectMake(w / 2 - 18.5 / 2, 100 + w / 2 - 13, 18.5, 13));
    pointer->setImage(UIImage::imageNamed("三角尖"));
    contentView()->addSubview(pointer);

    // The bill heading starts 15 below the picture and is 82 high, so it ends at width × factor +
    // 97, the header row height the board gives.
    auto heading = std::make_shared<UIImageView>(CGRectMake(10, w * f + 15, w - 20, 82));
    heading->setImage(UIImage::imageNamed("white_bg"));
    auto icon = std::make_shared<UIImageView>(CGRectMake(10, 11.25, 15, 17.5));
    icon->setImage(UIImage::imageNamed("bill"));
    heading->addSubview(icon);
    heading->addSubview(pointsLabel(CGRectMake(33, 0, 200, 40), "积分账单", 14, planRed()));
    auto titleGrey = vlRGB(92, 92, 93);
    heading->addSubview(pointsLabel(CGRectMake(10, 41, 70, 39), "时间", 14, titleGrey, NSTextAlignmentCenter));
    heading->addSubview(pointsLabel(CGRectMake(80, 41, w - 180, 39), "商品", 14, titleGrey, NSTextAlignmentCenter));
    heading->addSubview(pointsLabel(CGRectMake(w - 100, 41, 70, 39), "积分", 14, titleGrey, NSTextAlignmentCenter));
    heading->addSubview(filledPointsView(CGRectMake(10, 40, w - 40, 1), vlRGB(220, 220, 220)));
    heading->addSubview(filledPointsView(CGRectMake(10, 81, w - 40, 1), vlRGB(220, 220, 220)));
    contentView()->addSubview(heading);
}

void VLIntegralHeadCell::setDataWithUserData() {
    auto user = FKUser::sharedInstance();
    // An absent avatar, nickname or points value becomes empty text, and an empty total shows 0.
    setImageWithURL(headPic_, user->uAvatar().value_or(""), UIImage::imageNamed("默认头像"));
    nickLab_->setText(user->uname().value_or(""));
    auto points = user->groupBuyPoints().value_or("");
    integralNum_->setText(points.empty() ? "0" : points);
}

VLIntegralListCell::VLIntegralListCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(pageGrey());
    const CGFloat w = VLScreen::share().width();
    // The 30-high white back, the 29-high labels and a half-point rule at 29.5 exactly fill the 30
    // the board gives each line.
    contentView()->addSubview(filledPointsView(CGRectMake(10, 0, w - 20, 30), UIColor::whiteColor()));
    dateLab_ = pointsLabel(CGRectMake(20, 0, 70, 29), "", 12, UIColor::darkGrayColor(), NSTextAlignmentCenter);
    nameLab_ = pointsLabel(CGRectMake(100, 0, w - 190, 29), "", 12, UIColor::darkGrayColor());
    interalLab_ = pointsLabel(CGRectMake(w - 90, 0, 70, 29), "", 12, UIColor::darkGrayColor(), NSTextAlignmentCenter);
    for (auto& part : {dateLab_, nameLab_, interalLab_}) contentView()->addSubview(part);
    contentView()->addSubview(filledPointsView(CGRectMake(20, 29.5, w - 40, 0.5), ruleGrey()));
}

void VLIntegralListCell::setDataWithModel(const std::shared_ptr<IntegralListModel>& model) {
    // A null model leaves the texts a reused cell already had.
    if (!model) return;
    dateLab_->setText(model->goodsDate);
    nameLab_->setText(model->goodsName);
    interalLab_->setText(model->points);
}

VLIntegralViewCell::VLIntegralViewCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(pageGrey());
    // A 10-high strip with bottom corners rounded by 8 closes the lines' white column, and the
    // 20-high row leaves 10 of page grey below it.
    contentView()->addSubview(strip(CGRectMake(10, 0, VLScreen::share().width() - 20, 10), 8));
}

VLNoArrayCell::VLNoArrayCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(pageGrey());
    const CGFloat w = VLScreen::share().width();
    // The empty-bill strip is 30 high in a 40-high row, with its text centred across it.
    auto white = strip(CGRectMake(10, 0, w - 20, 30), 10);
    white->addSubview(pointsLabel(CGRectMake(0, 5, w - 20, 20), "没有积分记录", 14, UIColor::darkGrayColor(), NSTextAlignmentCenter));
    contentView()->addSubview(white);
}
