#pragma once
// What the two goods pages (a goods, a group buy) share around their own loading and
// buying: the "more" button with its menu and unread dot, the back-to-top button and the
// top inset while scrolling, the picture carousel and the photo browser, the review
// preview, favourites, the coupon and gift panel, the option chooser sliding in over the
// tilted page, the chat with customer service, the goods detail and its table, and buying
// one line through confirm order.
//
// A page derives from it, adds its own rows (the header, and any rows after the
// promotions), builds its bottom bar, and decides what the chooser's purchase buttons do
// (purchaseTapped).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "AppCore/Widgets/Carousel/CZScrollerView.h"
#include "foundation/NotificationCenter.h"
#include "kits/photobrowser/PhotoBrowser.h"

class UIButton;
class UIControl;
class VLChoiceView;
class VLCommentModel;
class VLDetailsColorModel;
class VLDiscountView;
class VLParameterModel;
class VLShopping;
class VLWebImageModel;

class VLGoodsPageBoard : public VLTableViewBoard,
                         public CZScrollerDataSource,
                         public CZScrollerDelegate,
                         public PhotoBrowserDelegate {
public:
    static constexpr long kUnreadDotTag = 13456;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr std::size_t kPreviewReviews = 2;
    // The most pictures the carousel takes from a reply, far beyond any goods; the rest of
    // a reply that claims more are left out with a line.
    static constexpr std::size_t kMaxPictures = 1000;

    ~VLGoodsPageBoard() override;
    std::string className() const override { return "VLGoodsPageBoard"; }

    // Set by the opener; only product_ID needs to be filled.
    void setShop(std::shared_ptr<VLShopping> shop) { shop_ = std::move(shop); }
    const std::shared_ptr<VLShopping>& shop() const { return shop_; }
    int number() const { return number_; }
    void setNumber(int number) { number_ = number; }
    const std::shared_ptr<VLDetailsColorModel>& selectedColorModel() const { return selectedColorModel_; }
    long button_index() const { return buttonIndex_; }

    const std::vector<std::string>& imageArray() const { return imageArray_; }
    const std::vector<std::shared_ptr<NSObject>>& goodsArray() const { return goodsArray_; }
    const std::vector<std::shared_ptr<VLWebImageModel>>& webImageArray() const { return webImageArray_; }
    const std::vector<std::shared_ptr<VLCommentModel>>& commentArray() const { return commentArray_; }
    const std::vector<std::shared_ptr<VLParameterModel>>& parameterArray() const { return parameterArray_; }
    // The option row's text.
    const std::string& optionRowText() const { return optionRowText_; }
    const std::shared_ptr<VLChoiceView>& popView() const { return popView_; }
    const std::shared_ptr<UIView>& maskView() const { return maskView_; }
    const std::shared_ptr<UIButton>& rightImageView() const { return rightImageView_; }
    const std::shared_ptr<CZScrollerView>& scroller() const { return scroller_; }
    const std::shared_ptr<UIControl>& discountViewButton() const { return discountViewButton_; }
    const std::shared_ptr<VLDiscountView>& discountView() const { return discountView_; }
    const std::shared_ptr<UIButton>& topButton() const { return topButton_; }
    const std::shared_ptr<PhotoBrowser>& photoBrowser() const { return browser_; }
    bool imageType() const { return imageType_; }
    long selectIndex() const { return selectIndex_; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The goods detail: pictures, gifts, parameters and description pictures.
    void getDatas();
    void takeDetailReply(const Value& reply);
    // The options of the goods, then the chooser slides in.
    void postGoodsClassify();
    void cartAdd();
    // Confirm order with the chosen option, quantity and their total.
    void pushConfirmBoard();
    void leftButtonItem();

    // The table: fixed rows first, then the parameters and the reviews when they arrived.
    enum class Section { Pictures, Header, Options, Promotions, Rules, Description, Parameters, Reviews, AllReviews, None };
    Section sectionKind(long section) const;
    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

    // The unread dot on "more".
    void checkMessage();
    void showMessageTips();
    void hideMessageTips();

    // The two newest reviews, asked once.
    void postCommentList();
    // Favourites; the button shows whether the goods is one.
    void productFavAdd(const std::shared_ptr<UIButton>& button);
    void postDelete(const std::shared_ptr<UIButton>& button);

    // The coupon and gift panel: opened only for goods with coupons.
    void openDiscountPanel();
    void addDiscountView();
    void showDiscountViewButton();
    void hiddenDiscountViewButton();

    // The chooser: built once, slid in over the tilted page, and out again. Either may
    // come while the other still slides; the later one decides where the sheet ends.
    void addShopView();
    void show();
    void close();
    static CATransform3D firstTransform();
    static CATransform3D secondTransform(CGFloat viewHeight);

    void openCustomerService();
    void shareGoods();
    void openMoreMenu();

    // The photo browser on a carousel picture, or on one description picture.
    void openCarouselPicture(long index);
    void openDescriptionPicture(long row);

    long numberOfImages() override;
    std::shared_ptr<UIView> imageViewAtIndex(long index) override;
    void scrollerDidSelectAtIndex(CZScrollerView& scroller, long index) override;
    std::string photoBrowserHighQualityImageURLForIndex(PhotoBrowser& browser, long index) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

protected:
    // The board's own set-up for the shared parts, from viewDidLoad: the navigation buttons,
    // the back-to-top button, the chooser and the unread dot.
    void setUpGoodsPage();
    // The table under the hidden bar, empty lists, pull-down refresh of the detail.
    void setUpGoodsTable();
    void addNavigationButtons();
    void addTopButton();

    // What the chooser's purchase buttons (0 left, 1 right) do.
    virtual void purchaseTapped(long index) = 0;
    // The group-buy state the chooser labels its buttons by; 0 on a goods page.
    virtual int chooserGroupStatus() const { return 0; }
    // The page's review preview arrived (the table is reloaded).
    virtual void commentsArrived() {}
    // The goods every request is about.
    virtual std::string goodsID() const;
    virtual std::string detailLoadingText() const { return "拼命加载中..."; }
    // A detail reply arrived with 200: before and after shop_ reads it.
    virtual void detailWillFill() {}
    virtual void detailFilled() {}
    // The page's rows before the description; Header is the page's own, and so is Rules.
    virtual std::vector<Section> fixedSections() const;
    virtual std::shared_ptr<UITableViewCell> pageCell(UITableView& table, Section section) = 0;
    virtual CGFloat pageRowHeight(Section section) const = 0;
    virtual void optionRowTapped() { postGoodsClassify(); }
    // Confirm order is told the line is bought at a group buy.
    virtual bool buysAtGroupBuy() const { return false; }
    virtual bool showsTopButton() const { return true; }

    // Nobody signed in: the login board, and the shopper taps again afterwards.
    bool needsUser();
    // The white bar along the bottom, and one of its icon buttons (icon above caption).
    std::shared_ptr<UIView> addBottomBar();
    static std::shared_ptr<UIButton> iconBarButton(const std::string& name, CGFloat iconWidth, CGRect frame);
    void favouriteTapped(const std::shared_ptr<UIButton>& button);

    // Shared rows.
    std::shared_ptr<UITableViewCell> carouselCell(UITableView& table);
    std::shared_ptr<UITableViewCell> commentCell(UITableView& table, std::size_t row);
    std::shared_ptr<UITableViewCell> moreCommentsCell(UITableView& table);
    void pushCommentList();
    // The "商品详情" band and the grey "产品参数" / "尔莫评论" bands.
    static std::shared_ptr<UIView> centredTitleHeader(const std::string& title);
    static std::shared_ptr<UIView> greyTitleHeader(const std::string& title);
    static CGFloat barHeight();

    std::shared_ptr<VLShopping> shop_;
    int number_ = 1;
    std::shared_ptr<VLDetailsColorModel> selectedColorModel_;
    long buttonIndex_ = 0;
    std::vector<std::string> imageArray_;
    std::vector<std::shared_ptr<NSObject>> goodsArray_;
    std::vector<std::shared_ptr<VLWebImageModel>> webImageArray_;
    std::vector<std::shared_ptr<VLCommentModel>> commentArray_;
    std::vector<std::shared_ptr<VLParameterModel>> parameterArray_;
    std::string optionRowText_ = "选择颜色、款式";
    std::shared_ptr<VLChoiceView> popView_;
    std::shared_ptr<UIView> maskView_;

private:
    void handleChatMessage(const NSNotification&) { checkMessage(); }
    std::function<bool()> chooserStepStillCurrent();

    std::shared_ptr<UIButton> rightImageView_, topButton_;
    std::shared_ptr<CZScrollerView> scroller_;
    std::shared_ptr<UIControl> discountViewButton_;
    std::shared_ptr<UIView> discountContainer_;
    std::shared_ptr<VLDiscountView> discountView_;
    std::shared_ptr<PhotoBrowser> browser_;
    bool imageType_ = false;
    long selectIndex_ = 0;
    bool onScreen_ = false;
    // Shown or on its way in; each show and close starts a new step.
    bool chooserShown_ = false;
    std::uint64_t chooserStep_ = 0;
};
