/*
 * Drives a goods page board. Setup builds the navigation buttons with an unread-message dot and
 * the option chooser. The board then serves the picture carousel and photo browser, loads a
 * preview of reviews and sends the favourite requests. Two overlays live outside the page: the
 * coupon panel sits in the key window over a dimmed control, and the chooser sheet is added to the
 * first window while the page tilts and shrinks through two chained animations. show and close
 * each bump chooserStep_, and the completion blocks check it, so a slide overtaken by a later call
 * stops; network replies reach the board through weak pointers and are ignored once it is gone.
 */
#include "Catalogue/GoodsDetail/VLGoodsPageBoard.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cmath>
#include <cstdlib>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Base/QXViewBoard+HUD.h"
#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/VLReplyMessage.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/News/VLNewsBoard.h"
#include "AppCore/Share/ShareCore+UI.h"
#include "AppCore/Widgets/Small/UIControl+Blocks.h"
#include "AppCore/Widgets/VLRemoteImage.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Goods/VLWebImageModel.h"
#include "Catalogue/GoodsDetail/VLChoiceView.h"
#include "Catalogue/GoodsDetail/VLGoodsPageLinks.h"
#include "Catalogue/VLCatalogueColors.h"
#include "Orders/Review/VLCommentCell.h"
#include "Orders/Review/VLCommentListBoard.h"
#include "Orders/Review/VLCommentModel.h"
#include "Promotions/Coupon/VLDiscountView.h"
#include "QXControls/Categories/UIButton/UIButton+Block.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/HostDevice.h"
#include "kits/navbar/UINavigationBar+BackgroundHidden.h"
#include "kits/textsize/TextMeasure.h"
#include "uikit/CALayer.h"
#include "uikit/UIApplication.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIButton.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationBar.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/UITapGestureRecognizer.h"
#include "uikit/UIWindow.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"

namespace {

// The app's download page, which a shared goods links to.
std::string shareLink() { return VLAppConfig::sharedInstance().staticPageHost() + "download.html"; }

// 4×4 transforms acting on row vectors: product(a, b) applies a, then b.
CATransform3D product(const CATransform3D& a, const CATransform3D& b) {
    // C is the ordinary matrix product A·B: C[i][j] sums row i of a times column j of b.
    const CGFloat A[4][4] = {{a.m11, a.m12, a.m13, a.m14}, {a.m21, a.m22, a.m23, a.m24},
                             {a.m31, a.m32, a.m33, a.m34}, {a.m41, a.m42, a.m43, a.m44}};
    const CGFloat B[4][4] = {{b.m11, b.m12, b.m13, b.m14}, {b.m21, b.m22, b.m23, b.m24},
                             {b.m31, b.m32, b.m33, b.m34}, {b.m41, b.m42, b.m43, b.m44}};
    CGFloat C[4][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) C[i][j] += A[i][k] * B[k][j];
    // The sixteen values go back in m11 to m44 order, row by row, matching how A and B were read.
    return {C[0][0], C[0][1], C[0][2], C[0][3], C[1][0], C[1][1], C[1][2], C[1][3],
            C[2][0], C[2][1], C[2][2], C[2][3], C[3][0], C[3][1], C[3][2], C[3][3]};
}

CATransform3D perspective() {
    CATransform3D t = CATransform3DIdentity;
    // A negative m34 gives perspective. With row vectors, w becomes 1 - z/900, so points brought
    // toward the viewer (positive z) grow and points sent away shrink.
    t.m34 = -1.0 / 900;
    return t;
}

CATransform3D scaling(CGFloat s) {
    CATransform3D t = CATransform3DIdentity;
    // Only x and y are scaled; z and the perspective entries stay as they are.
    t.m11 = s;
    t.m22 = s;
    return t;
}

std::string goodsPageCustomerNumber() { return std::to_string(FKUser::sharedInstance()->userid()); }

}  // namespace

CGFloat VLGoodsPageBoard::barHeight() {
    // The carousel inset and the top button's place both use this height.
    return barsBottom();
}

// The page is tilted away (about its top-to-bottom axis) and shrunk a little...
CATransform3D VLGoodsPageBoard::firstTransform() {
    // π/12 is 15 degrees. The matrix touches only the y and z entries, so x stays fixed while the
    // top and bottom edges move in depth. The rotation comes first, then the 0.95 scale, then
    // perspective.
    CGFloat a = M_PI / 12;
    CATransform3D rotation = CATransform3DIdentity;
    rotation.m22 = std::cos(a);
    rotation.m23 = std::sin(a);
    rotation.m32 = -std::sin(a);
    rotation.m33 = std::cos(a);
    return product(product(rotation, scaling(0.95)), perspective());
}

// ...then lies back flat, smaller and raised, behind the chooser.
CATransform3D VLGoodsPageBoard::secondTransform(CGFloat viewHeight) {
    CATransform3D raise = CATransform3DIdentity;
    // Example: for a 667-point view, m42 is about -53.36, so the page rises that far. The scaling
    // comes before the raise, so the raise itself is not shrunk.
    raise.m42 = -0.08 * viewHeight;
    return product(product(scaling(0.8), raise), perspective());
}

void VLGoodsPageBoard::setUpGoodsPage() {
    // A fresh option model, so no choice carries over from an earlier page setup.
    selectedColorModel_ = std::make_shared<VLDetailsColorModel>();
    if (showsTopButton()) addTopButton();
    addNavigationButtons();
    addShopView();
    // checkMessage right after registering sets the dot from the current unread state, without
    // waiting for a notification.
    NotificationCenter::defaultCenter().addObserver(sharedAs<VLGoodsPageBoard>(), &VLGoodsPageBoard::handleChatMessage,
                                                    ChatMessageNotification);
    checkMessage();
}

// The page's pictures reach under a bar without its background.
void VLGoodsPageBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    hiddenNavigationBar(true);
    // onScreen_ lets show open the chooser only while this page is the one visible.
    onScreen_ = true;
}

// Leaving brings the bar's background back but keeps it translucent, as every board
// styles it: a board pushed from here has already set the translucency its layout
// needs, and an opaque bar would push its view down under its own bottom bar.
void VLGoodsPageBoard::viewWillDisappear(bool animated) {
    VLTableViewBoard::viewWillDisappear(animated);
    // The chooser lies in the window, over whatever comes next: it leaves with the page.
    onScreen_ = false;
    // close returns at once when the chooser is not shown, so leaving costs nothing then.
    close();
    if (auto nav = navigationController()) setBackgroundHidden(*nav->navigationBar(), false);
}

void VLGoodsPageBoard::addNavigationButtons() {
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    auto back = UIButton::buttonWithType(UIButtonType::Custom);
    back->setFrame(CGRectMake(15, 20, 25, 25));
    back->setBackgroundColor(UIColor::clearColor());
    back->setImage(UIImage::imageNamed("fanhui"), UIControlStateNormal);
    back->setAccessibilityLabel("返回");
    addTouchUpInsideEventHandler(*back, [weak](UIButton&) {
        auto self = weak.lock();
        if (self && self->navigationController()) self->navigationController()->popViewControllerAnimated(true);
    });
    // The stored back item is also the one placed as the left bar button item.
    setBackItem(UIBarButtonItem::initWithCustomView(back));
    navigationItem()->setLeftBarButtonItem(backItem());

    rightImageView_ = UIButton::buttonWithType(UIButtonType::Custom);
    rightImageView_->setFrame(CGRectMake(VLScreen::share().width() - 40, 20, 25, 25));
    rightImageView_->setBackgroundColor(UIColor::clearColor());
    rightImageView_->setImage(UIImage::imageNamed("other"), UIControlStateNormal);
    rightImageView_->setAccessibilityLabel("更多");
    // An 8-point dot at the button's top right, made round by a corner radius of half its side.
    // The tips methods find it by kUnreadDotTag, so no other subview of the button should carry
    // that tag.
    auto dot = std::make_shared<UIView>(CGRectMake(16, 2, 8, 8));
    dot->setBackgroundColor(vlAccentColor());
    dot->layer()->setCornerRadius(4);
    dot->setClipsToBounds(true);
    dot->setTag(kUnreadDotTag);
    // Hidden until checkMessage finds unread news.
    dot->setHidden(true);
    rightImageView_->addSubview(dot);
    addTouchUpInsideEventHandler(*rightImageView_, [weak](UIButton&) {
        if (auto self = weak.lock()) self->openMoreMenu();
    });
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(rightImageView_));
}

void VLGoodsPageBoard::openMoreMenu() {
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    // Menu index 0 opens the news board, 1 opens search and 2 shares; any other index does
    // nothing.
    vlShowMoreMenu(sharedAs<UIViewController>(), [weak](long index) {
        auto self = weak.lock();
        if (!self) return;
        if (index == 0 && self->navigationController())
            self->navigationController()->pushViewController(VLNewsBoard::sharedInstance(), true);
        else if (index == 1)
            vlOpenSearch(self->sharedAs<UIViewController>());
        else if (index == 2)
            self->shareGoods();
    });
}

void VLGoodsPageBoard::shareGoods() {
    // The price gets a ￥ prefix. A missing goods model, or an empty price or name, falls back to
    // the fixed text.
    std::string text = shop_ && !shop_->present.empty() ? "￥" + shop_->present : "韦尔莫";
    std::string title = shop_ && !shop_->name.empty() ? shop_->name : "韦尔莫";
    // Shares the first carousel picture's URL, or the bundled "icon" image when there are no
    // pictures.
    Value image = imageArray_.empty() ? Value::object(UIImage::imageNamed("icon")) : Value(imageArray_.front());
    showShareActionSheet(text, image, shareLink(), title);
}

void VLGoodsPageBoard::checkMessage() {
    // The dot follows the news board's unread state at the moment of the call.
    if (VLNewsBoard::sharedInstance()->hasUnread()) showMessageTips();
    else hideMessageTips();
}

void VLGoodsPageBoard::showMessageTips() {
    // Does nothing before addNavigationButtons has built the button and its dot.
    if (auto dot = rightImageView_ ? rightImageView_->viewWithTag(kUnreadDotTag) : nullptr) dot->setHidden(false);
}

void VLGoodsPageBoard::hideMessageTips() {
    if (auto dot = rightImageView_ ? rightImageView_->viewWithTag(kUnreadDotTag) : nullptr) dot->setHidden(true);
}

void VLGoodsPageBoard::addTopButton() {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    topButton_ = UIButton::buttonWithType(UIButtonType::Custom);
    // Example: on a 375-point-wide screen x is 310, which leaves a 15-point margin at the right of
    // the 50-point button. The button sits 40 points above the screen height minus the bar height.
    topButton_->setFrame(CGRectMake(W - 65, H - barHeight() - 40, 50, 50));
    topButton_->setBackgroundColor(UIColor::clearColor());
    topButton_->setAccessibilityLabel("回到顶部");
    auto arrow = std::make_shared<UIImageView>(CGRectMake(5, 5, 40, 40));
    arrow->setImage(UIImage::imageNamed("置顶2"));
    topButton_->addSubview(arrow);
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    addTouchUpInsideEventHandler(*topButton_, [weak](UIButton&) {
        auto self = weak.lock();
        if (!self) return;
        // The inset is cleared before the animated scroll to the top; scrollViewDidScroll sets it
        // again as the offset changes.
        self->tableView()->setContentInset(UIEdgeInsetsMake(0, 0, 0, 0));
        self->tableView()->setContentOffset(CGPointMake(0, 0), true);
    });
    view()->addSubview(topButton_);
}

// The carousel starts under the bar and slides up with the page until the bar's height.
void VLGoodsPageBoard::scrollViewDidScroll(UIScrollView& scrollView) {
    // Other scroll views that report to this board, such as a carousel, are ignored.
    if (&scrollView != tableView().get()) return;
    CGFloat y = scrollView.contentOffset().y, n = barHeight();
    // A pull-down (negative offset) leaves the inset as it is, so the refresh header is
    // unaffected.
    if (y < 0) return;
    // Example with a 64-point bar: at an offset of 30 the top inset is -30, and from 64 on it
    // stays at -64.
    scrollView.setContentInset(UIEdgeInsetsMake(y <= n ? -y : -n, 0, 0, 0));
}

// ---- carousel and photo browser

long VLGoodsPageBoard::numberOfImages() { return long(imageArray_.size()); }

std::shared_ptr<UIView> VLGoodsPageBoard::imageViewAtIndex(long index) {
    CGFloat W = VLScreen::share().width();
    // Always a square of screen width. An index outside the list gives the grey placeholder with
    // no load.
    auto picture = std::make_shared<UIImageView>(CGRectMake(0, 0, W, W));
    picture->setBackgroundColor(vlLineGreyColor());
    if (index >= 0 && std::size_t(index) < imageArray_.size()) setRemoteImage(*picture, imageArray_[std::size_t(index)]);
    return picture;
}

void VLGoodsPageBoard::scrollerDidSelectAtIndex(CZScrollerView&, long index) { openCarouselPicture(index); }

void VLGoodsPageBoard::openCarouselPicture(long index) {
    // Carousel mode: the browser's index maps straight into imageArray_.
    imageType_ = false;
    browser_ = std::make_shared<PhotoBrowser>();
    browser_->setCurrentImageIndex(index);
    browser_->setSourceImagesContainerView(view());
    browser_->setImageCount(long(imageArray_.size()));
    browser_->setDelegate(sharedAs<VLGoodsPageBoard>());
    browser_->show();
}

void VLGoodsPageBoard::openDescriptionPicture(long row) {
    // Description mode: selectIndex_ remembers the tapped row, and the browser shows a single
    // picture, whose index the URL lookup ignores.
    imageType_ = true;
    selectIndex_ = row;
    browser_ = std::make_shared<PhotoBrowser>();
    browser_->setCurrentImageIndex(0);
    browser_->setImageCount(1);
    browser_->setDelegate(sharedAs<VLGoodsPageBoard>());
    browser_->show();
}

std::string VLGoodsPageBoard::photoBrowserHighQualityImageURLForIndex(PhotoBrowser&, long index) {
    // Both modes answer through this one method, so imageType_ and selectIndex_ must be set before
    // show. An index outside the list gives an empty URL.
    if (imageType_) {
        if (selectIndex_ < 0 || std::size_t(selectIndex_) >= webImageArray_.size()) return {};
        return webImageArray_[std::size_t(selectIndex_)]->content.value_or("");
    }
    if (index < 0 || std::size_t(index) >= imageArray_.size()) return {};
    return imageArray_[std::size_t(index)];
}

std::shared_ptr<UITableViewCell> VLGoodsPageBoard::carouselCell(UITableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier("index_scroller");
    if (!cell) {
        cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "index_scroller");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    // The scroller is made once for the board and added to whichever carousel cell is dequeued.
    // Reloading refills it from numberOfImages and imageViewAtIndex.
    if (!scroller_) {
        CGFloat W = VLScreen::share().width();
        scroller_ = CZScrollerView::initWithFrame(CGRectMake(0, 0, W, W));
        scroller_->setDelegate(sharedAs<VLGoodsPageBoard>());
        scroller_->setDataSource(sharedAs<VLGoodsPageBoard>());
    }
    cell->contentView()->addSubview(scroller_);
    scroller_->reloadDataAuto(true);
    return cell;
}

// ---- reviews

void VLGoodsPageBoard::postCommentList() {
    // Asks for the first page with kPreviewReviews reviews, for the preview section only.
    auto parameters = Value::mutableDictionary({
        {"Product_ID", Value(goodsID())},
        {"CusNo", Value(goodsPageCustomerNumber())},
        {"PageNo", Value("1")},
        {"Num", Value(std::to_string(kPreviewReviews))},
    });
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductReviewList",
        QNEncryption::encryption(parameters, "/Product/ProductReviewList"),
        [weak](const Value& reply) {
            auto self = weak.lock();
            // A code other than 200, or a Data that is not an array, leaves the reviews as they
            // were. The reviews that arrive are appended to commentArray_.
            if (!self || asNSString(reply["Code"]).text() != "200") return;
            Value data = reply["Data"];
            if (!data.isArray()) return;
            for (std::size_t i = 0; i < data.count(); ++i)
                if (auto review = VLCommentModel::modelCommentDic(data[i])) self->commentArray_.push_back(review);
            // The reload adds the Reviews and AllReviews sections once commentArray_ holds
            // anything, and commentsArrived runs after it.
            self->reloadData();
            self->commentsArrived();
        },
        [](const std::shared_ptr<NSError>&) {});
}

std::shared_ptr<UITableViewCell> VLGoodsPageBoard::commentCell(UITableView& table, std::size_t row) {
    auto cell = std::dynamic_pointer_cast<VLCommentCell>(table.dequeueReusableCellWithIdentifier("index_comment"));
    if (!cell) {
        cell = std::make_shared<VLCommentCell>(UITableViewCellStyle::Default, "index_comment");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    if (row < commentArray_.size()) cell->setDataCommentList(commentArray_[row]);
    return cell;
}

std::shared_ptr<UITableViewCell> VLGoodsPageBoard::moreCommentsCell(UITableView& table) {
    auto cell = table.dequeueReusableCellWithIdentifier("index_more");
    // A reused cell already carries its button, so only a new cell gets one; adding it on reuse
    // would stack buttons.
    if (cell) return cell;
    cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "index_more");
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    // A 150 by 30 button, centred horizontally with 10 points above it in the 50-point row.
    button->setFrame(CGRectMake((VLScreen::share().width() - 150) / 2, 10, 150, 30));
    button->setBackgroundColor(UIColor::whiteColor());
    button->setTitle("查看全部评论", UIControlStateNormal);
    button->setTitleColor(vlAccentColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    button->layer()->setBorderWidth(1);
    button->layer()->setBorderColor(vlAccentColor());
    button->layer()->setCornerRadius(4);
    button->setClipsToBounds(true);
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    addTouchUpInsideEventHandler(*button, [weak](UIButton&) {
        if (auto self = weak.lock()) self->pushCommentList();
    });
    cell->contentView()->addSubview(button);
    return cell;
}

void VLGoodsPageBoard::pushCommentList() {
    auto list = std::make_shared<VLCommentListBoard>();
    list->setShop(shop_);
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

std::shared_ptr<UIView> VLGoodsPageBoard::centredTitleHeader(const std::string& title) {
    CGFloat W = VLScreen::share().width();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(UIColor::whiteColor());
    auto font = UIFont::boldSystemFontOfSize(16);
    // Example: on a 375-point screen a measured width of 64 becomes 74, so the label starts at x
    // 150.5. Each hairline is then 125.5 points wide, 10 points from the label and 15 from its
    // edge. They sit at y 19.75, so the 0.5-point line is centred on 20.
    CGFloat width = TextMeasure::width(title, font, 250) + 10;
    auto label = std::make_shared<UILabel>(CGRectMake((W - width) / 2, 10, width, 20));
    label->setText(title);
    label->setFont(font);
    label->setTextColor(UIColor::blackColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setBackgroundColor(UIColor::clearColor());
    header->addSubview(label);
    for (CGRect line : {CGRectMake(15, 19.75, label->frame().minX() - 10 - 15, 0.5),
                        CGRectMake(label->frame().maxX() + 10, 19.75, W - 15 - label->frame().maxX() - 10, 0.5)}) {
        auto hairline = std::make_shared<UIView>(line);
        hairline->setBackgroundColor(vlLineGreyColor());
        header->addSubview(hairline);
    }
    return header;
}

std::shared_ptr<UIView> VLGoodsPageBoard::greyTitleHeader(const std::string& title) {
    CGFloat W = VLScreen::share().width();
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, W, 40));
    header->setBackgroundColor(vlPageGreyColor());
    // The title is left-aligned in an 80-point-wide label, and a hairline runs along the header's
    // bottom edge from x 15.
    auto label = std::make_shared<UILabel>(CGRectMake(15, 0, 80, 40));
    label->setText(title);
    label->setFont(UIFont::systemFontOfSize(15));
    label->setBackgroundColor(UIColor::clearColor());
    header->addSubview(label);
    auto line = std::make_shared<UIView>(CGRectMake(15, 39.5, W - 15, 0.5));
    line->setBackgroundColor(UIColor::colorWithRed(217 / 255.0, 217 / 255.0, 217 / 255.0, 1));
    header->addSubview(line);
    return header;
}

// ---- favourites

void VLGoodsPageBoard::productFavAdd(const std::shared_ptr<UIButton>& button) {
    // On success the HUD gives way to a success message; any other reply or a failure hides it.
    showLoadingWithStatus(*this, "拼命加载中...");
    auto parameters = Value::mutableDictionary({
        {"CusNo", Value(std::int64_t{FKUser::sharedInstance()->userid()})},
        {"Product_ID", Value(goodsID())},
    });
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Product/ProductFavAdd",
        QNEncryption::encryption(parameters, "/Product/ProductFavAdd"),
        [weak, button](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            if (asNSString(reply["Code"]).text() == "200") {
                showSuccess(*self, "收藏成功");
                button->setSelected(true);
            } else {
                hideHud(*self);
            }
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) hideHud(*self);
        });
}

void VLGoodsPageBoard::postDelete(const std::shared_ptr<UIButton>& button) {
    auto parameters = Value::mutableDictionary({
        {"Product_ID", Value(goodsID())},
        {"CusNo", Value(goodsPageCustomerNumber())},
    });
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    ZWNetworkManager::POST(
        VLAppConfig::sharedInstance().webApiBase() + "Account/CusProductFavDelete",
        QNEncryption::encryption(parameters, "/Account/CusProductFavDelete"),
        [weak, button](const Value& reply) {
            auto self = weak.lock();
            if (!self) return;
            // Only a removal the shop made unselects; a refusal leaves the goods a favourite.
            if (asNSString(reply["Code"]).text() != "200") {
                showError(*self, replyMessage(reply, "取消收藏失败"));
                return;
            }
            showSuccess(*self, "取消收藏");
            button->setSelected(false);
        },
        [weak](const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) showError(*self, "网络错误或超时");
        });
}

// ---- coupon and gift panel

// The panel waits in the key window for this page's next opening; it goes with the page.
VLGoodsPageBoard::~VLGoodsPageBoard() {
    // Only the dimmed control is removed; the container, done button and panel go with it as its
    // subviews.
    if (discountViewButton_) discountViewButton_->removeFromSuperview();
}

void VLGoodsPageBoard::openDiscountPanel() {
    // Without coupons there is no panel, even when the goods has a gift.
    if (!shop_ || !shop_->haveTicket) return;
    // The panel is built once, on first opening, with the gift list and gift flag of that moment;
    // later openings reuse it.
    if (!discountViewButton_) addDiscountView();
    showDiscountViewButton();
}

void VLGoodsPageBoard::addDiscountView() {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), n = barHeight();
    auto window = UIApplication::sharedApplication()->keyWindow();
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    // A full-screen dim control starts at alpha 0; a tap on it closes the panel.
    discountViewButton_ = std::make_shared<UIControl>(CGRectMake(0, 0, W, H));
    discountViewButton_->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    discountViewButton_->setAlpha(0);
    addEventHandler(*discountViewButton_, [weak](UIControl&) {
        if (auto self = weak.lock()) self->hiddenDiscountViewButton();
    }, UIControlEventTouchUpInside);
    // Without a key window the control is never added, so showing it has nothing on screen.
    if (window) window->addSubview(discountViewButton_);

    // The container starts one screen height below the top, at y H; show slides it to 0 and hide
    // slides it back.
    discountContainer_ = std::make_shared<UIView>(CGRectMake(0, H, W, H));
    discountContainer_->setBackgroundColor(UIColor::clearColor());
    // A tap on the container's empty area closes the panel as well.
    discountContainer_->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
        if (auto self = weak.lock()) self->hiddenDiscountViewButton();
    }));
    discountViewButton_->addSubview(discountContainer_);
    auto done = UIButton::buttonWithType(UIButtonType::Custom);
    done->setFrame(CGRectMake(0, H - 50, W, 50));
    done->setBackgroundColor(vlAccentColor());
    done->setTitle("确定", UIControlStateNormal);
    done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    done->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    addTouchUpInsideEventHandler(*done, [weak](UIButton&) {
        if (auto self = weak.lock()) self->hiddenDiscountViewButton();
    });
    discountContainer_->addSubview(done);
    // The panel fills from the bar height down to the done button. Example: with H 667 and a bar
    // of 64 it is 553 points high.
    discountView_ = VLDiscountView::initWithFrame(CGRectMake(0, n, W, H - n - 50), goodsArray_, shop_ && shop_->havegift);
    discountView_->setDiscontentBoard(sharedAs<QXViewBoard>());
    discountView_->setBackgroundColor(vlPageGreyColor());
    discountContainer_->addSubview(discountView_);
}

void VLGoodsPageBoard::showDiscountViewButton() {
    auto layer = discountViewButton_;
    auto container = discountContainer_;
    // Brought to the front, so the panel stays above views added to the window after it was built.
    if (auto window = UIApplication::sharedApplication()->keyWindow()) window->bringSubviewToFront(layer.get());
    UIView::animateWithDuration(kSlideSeconds, [layer, container] {
        auto frame = container->frame();
        container->setFrame(CGRectMake(0, 0, frame.size.width, frame.size.height));
        layer->setAlpha(1);
    });
}

void VLGoodsPageBoard::hiddenDiscountViewButton() {
    auto layer = discountViewButton_;
    auto container = discountContainer_;
    // Does nothing before the panel has been built.
    if (!layer) return;
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    UIView::animateWithDuration(kSlideSeconds, [layer, container, W, H] {
        container->setFrame(CGRectMake(0, H, W, H));
        layer->setAlpha(0);
    });
}

// ---- the chooser

void VLGoodsPageBoard::addShopView() {
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height();
    // The sheet starts one screen height down, below the visible area; show moves it up.
    popView_ = std::make_shared<VLChoiceView>(CGRectMake(0, H, W, H));
    popView_->setParentBoard(sharedAs<VLGoodsPageBoard>());
    popView_->setGroupStatus(chooserGroupStatus());
    popView_->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    // Three callbacks: the purchase button index, the chosen option, and the quantity.
    popView_->clickClicePurchaseButton(
        [weak](long index) {
            if (auto self = weak.lock()) self->purchaseTapped(index);
        },
        [weak](const Value& colorId, const Value& colorName, long index, const Value& styleName, const Value& styleId) {
            auto self = weak.lock();
            if (!self) return;
            auto& chosen = *self->selectedColorModel_;
            // A value that reads as absent clears the field, so the option row keeps its last text
            // until a colour name arrives.
            auto read = [](const Value& value) -> std::optional<std::string> {
                Value text = asNSString(value);
                if (text.isAbsent()) return std::nullopt;
                return text.text();
            };
            chosen.color_ID = read(colorId);
            chosen.color_Nm = read(colorName);
            chosen.style_Nm = read(styleName);
            chosen.style_ID = read(styleId);
            // buttonIndex_ goes back to the chooser on the next option fetch, along with the
            // model.
            self->buttonIndex_ = index;
        },
        [weak](int count) {
            // number_ is the quantity that cartAdd and pushConfirmBoard use.
            if (auto self = weak.lock()) self->number_ = count;
        });
    auto layer = popView_->layer();
    layer->setShadowColor(UIColor::blackColor());
    layer->setShadowOffset(CGSizeMake(0.5, 0.5));
    layer->setShadowOpacity(0.8);
    layer->setShadowRadius(5);
    // A tap beside the panel closes the sheet; the option row then shows the choice.
    auto beside = UIButton::buttonWithType(UIButtonType::Custom);
    // Covers the whole sheet, inserted at index 0 so that the panel's own controls above it still
    // take their taps.
    beside->setFrame(popView_->bounds());
    beside->setBackgroundColor(UIColor::clearColor());
    addTouchUpInsideEventHandler(*beside, [weak](UIButton&) {
        auto self = weak.lock();
        if (!self) return;
        self->close();
        self->reloadData();
    });
    popView_->insertSubview(beside, 0);
    // The mask ignores touches, so it only dims the page while the sheet is up.
    maskView_ = std::make_shared<UIView>(view()->bounds());
    maskView_->setBackgroundColor(UIColor::blackColor());
    maskView_->setAlpha(0);
    maskView_->setUserInteractionEnabled(false);
    view()->addSubview(maskView_);
}

// Whether the end of a chooser slide still belongs to the latest show or close: a later
// one has taken the sheet and the page over. Once the board is gone nothing can.
std::function<bool()> VLGoodsPageBoard::chooserStepStillCurrent() {
    std::weak_ptr<VLGoodsPageBoard> weak = sharedAs<VLGoodsPageBoard>();
    // The step is copied when the check is made; a later show or close bumps chooserStep_, and the
    // check then fails.
    return [weak, step = chooserStep_] {
        auto self = weak.lock();
        return !self || self->chooserStep_ == step;
    };
}

void VLGoodsPageBoard::show() {
    // Options that arrive after the page left open nothing over the screen now shown; a
    // sheet already shown or on its way stays as it is.
    if (!onScreen_ || chooserShown_) return;
    // The flag is set before the animation starts, so a second show during the slide returns at
    // once.
    chooserShown_ = true;
    ++chooserStep_;
    auto current = chooserStepStillCurrent();
    auto app = UIApplication::sharedApplication();
    // The key window's background darkens behind the tilted, shrunken page.
    if (auto key = app->keyWindow()) key->setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    auto windows = app->windows();
    // The sheet goes into the first window, which need not be the key window.
    if (!windows.empty()) windows.front()->addSubview(popView_);
    auto page = view();
    auto mask = maskView_;
    auto sheet = popView_;
    UIView::animateWithDuration(kSlideSeconds, [page] { page->layer()->setTransform(firstTransform()); },
                                [page, mask, sheet, current](bool) {
                                    // When a close has come in since, the second step is skipped,
                                    // so the page is not flattened and the sheet does not slide
                                    // up.
                                    if (!current()) return;
                                    UIView::animateWithDuration(kSlideSeconds, [page, mask, sheet] {
                                        page->layer()->setTransform(secondTransform(page->bounds().size.height));
                                        mask->setAlpha(0.5);
                                        auto frame = sheet->frame();
                                        // Example: with a sheet and page both of screen height,
                                        // the origin becomes 0, which puts the sheet's bottom on
                                        // the page's bottom.
                                        frame.origin.y = page->bounds().size.height - frame.size.height;
                                        sheet->setFrame(frame);
                                    });
                                });
}

void VLGoodsPageBoard::close() {
    // Closing twice, or closing before any show, does nothing.
    if (!chooserShown_) return;
    chooserShown_ = false;
    ++chooserStep_;
    auto current = chooserStepStillCurrent();
    auto page = view();
    auto mask = maskView_;
    auto sheet = popView_;
    UIView::animateWithDuration(
        kSlideSeconds,
        [page, mask, sheet] {
            mask->setAlpha(0);
            // Just below the page, wherever a slide had left it.
            auto frame = sheet->frame();
            frame.origin.y = page->bounds().size.height;
            sheet->setFrame(frame);
            // The first step returns the page to the tilt of show's first step, and the second
            // step then straightens it.
            page->layer()->setTransform(firstTransform());
        },
        [page, sheet, current](bool) {
            // When a show came in since, the page is left in the new show's transform instead of
            // being reset.
            if (!current()) return;
            UIView::animateWithDuration(kSlideSeconds, [page] { page->layer()->setTransform(CATransform3DIdentity); },
                                        [sheet, current](bool) {
                                            // The sheet is removed only when no later show has
                                            // claimed it; show adds it again in any case.
                                            if (current()) sheet->removeFromSuperview();
                                        });
        });
}

// The chat opens with the goods model attached.
void VLGoodsPageBoard::openCustomerService() { vlOpenGoodsChat(sharedAs<UIViewController>(), shop_); }
