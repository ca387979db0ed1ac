/*
 * The find-goods board fetches the top classes in viewDidLoad, builds one tappable entry per class
 * in a 90-point left column, and selects the first entry, which reloads the right-hand table. That
 * table has a single row, whose cell lays out the selected class's tail classes, and the row
 * height comes from the same tile formula. clickButton and the table callbacks share
 * selectedIndex_, and entries are found again by tag kEntryTag plus their index. While the search
 * field is being edited, a clear cover lies over the content, and a non-empty word pushes a goods
 * list. The bell pushes the message centre.
 */
#include "Catalogue/Classification/VLClassificationBoard.h"

#include "foundation/Log.h"
#include "AppCore/Base/VLBoardStyle.h"

#include <cmath>
#include <cstdlib>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "AppCore/News/VLNewsBoard.h"
#include "Catalogue/Classification/VLGoodsClassCell.h"
#include "Catalogue/Classification/VLGoodsClassModel.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Home/VLMessageBell.h"
#include "Catalogue/Search/VLSearchText.h"
#include "Catalogue/VLCatalogueColors.h"
#include "QXControls/Categories/UITableViewCell/UITableViewCell+Expand.h"
#include "foundation/HostDevice.h"
#include "foundation/NotificationCenter.h"
#include "uikit/CALayer.h"
#include "uikit/UIBarButtonItem.h"
#include "uikit/UIImageView.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/UINavigationItem.h"
#include "uikit/graphics/UIFont.h"
#include "uikit/graphics/UIImage.h"
#include "uikit/scroll/UIScrollView.h"

namespace {


// The column is always fifteen rows tall, however many classes there are.
constexpr int kColumnRows = 15;

// Returns the first subview that is a UILabel. addEntry gives each entry exactly one, its name
// label.
std::shared_ptr<UILabel> entryLabel(UIControl& entry) {
    for (auto& view : entry.subviews())
        if (auto label = std::dynamic_pointer_cast<UILabel>(view)) return label;
    return nullptr;
}

}  // namespace

// This works only once the board is owned by a shared pointer. Each callback below captures a
// weak_ptr from it, so a late reply or tap does nothing after the board is gone.
std::shared_ptr<VLClassificationBoard> VLClassificationBoard::self() {
    return std::static_pointer_cast<VLClassificationBoard>(shared_from_this());
}

void VLClassificationBoard::viewDidLoad() {
    VLTableViewBoard::viewDidLoad();
    setTitle("找好货");
    CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), B = barsBottom();
    std::weak_ptr<VLClassificationBoard> weak = self();

    // The table fills the screen to the right of the 90-point column, starting at y 0, while the
    // column itself starts below the bars at B.
    tableView()->setFrame(CGRectMake(90, 0, W - 90, H));
    // Only a reload of page 1 redraws the table, because the whole grid is a single row.
    setRefreshingBlock([weak](std::int64_t page) {
        if (auto board = weak.lock(); board && page == 1) board->tableView()->reloadData();
    });

    dataSource_.clear();
    searchText_ = makeSearchText();
    navigationItem()->setTitleView(searchText_);

    leftColumn_ = std::make_shared<UIScrollView>(CGRectMake(0, B, 90, H - B));
    leftColumn_->setShowsVerticalScrollIndicator(false);
    leftColumn_->setShowsHorizontalScrollIndicator(false);
    leftColumn_->setBackgroundColor(UIColor::clearColor());
    // The content height is fixed at 15 rows, about 762.7 points with kRowHeight 600/11.8 ≈ 50.85.
    // A zero content width keeps the column from scrolling sideways.
    leftColumn_->setContentSize(CGSizeMake(0, kColumnRows * kRowHeight));
    view()->addSubview(leftColumn_);

    getClasses();
    rightBarButton();
    layerView_ = std::make_shared<CALayer>();
    // This value never matches a real index, so the first clickButton always counts as a change
    // and reloads the grid.
    previouseIndex_ = std::numeric_limits<std::int64_t>::max();

    // For type 1, a logo goes on the left and a fresh search field replaces the title view.
    if (type_ == 1) initNav();

    // Each chat-message notification refreshes the bell's unread dot.
    NotificationCenter::defaultCenter().addObserver(
        self(),
        [weak](const NSNotification&) {
            if (auto board = weak.lock()) board->checkMessage();
        },
        ChatMessageNotification);
}

void VLClassificationBoard::viewWillAppear(bool animated) {
    VLTableViewBoard::viewWillAppear(animated);
    // A search takes the field off the bar before its push; it is back when the board shows.
    if (searchText_ && !searchText_->superview()) navigationItem()->setTitleView(searchText_);
}

std::shared_ptr<VLSearchText> VLClassificationBoard::makeSearchText() {
    // The field is the screen width less 129 points, for example 246 on a 375-point screen.
    auto field = VLSearchText::withIcon(CGRectMake(30, 0, VLScreen::share().width() - 75 - 54, 35));
    field->setDelegate(self());
    return field;
}

void VLClassificationBoard::initNav() {
    auto logo = std::make_shared<UIImageView>(CGRectMake(0, 0, 55, 17));
    logo->setImage(UIImage::imageNamed("icon"));
    navigationItem()->setLeftBarButtonItem(UIBarButtonItem::initWithCustomView(logo));
    searchText_ = makeSearchText();
    navigationItem()->setTitleView(searchText_);
}

void VLClassificationBoard::getClasses() {
    std::weak_ptr<VLClassificationBoard> weak = self();
    // The reply reaches takeClasses only if the board still exists.
    ZWNetworkManager::GET(
        VLAppConfig::sharedInstance().webApiBase() + "Class/More", Value(),
        [weak](const Value& data) {
            if (auto board = weak.lock()) board->takeClasses(data);
        },
        // The column and the grid stay empty.
        [](const std::shared_ptr<NSError>&) {});
}

void VLClassificationBoard::takeClasses(const Value& data) {
    // A reply that is not an array leaves the column empty.
    if (!data.isArray()) return;
    for (std::size_t i = 0; i < data.count(); ++i) {
        // Each class is a control in the column, laid out now: past this many the column
        // is no menu anyone can use.
        if (dataSource_.size() == kMaxClasses) {
            NSLog("VLClassificationBoard: Class/More answered %zu entries; showing the first %zu classes", data.count(),
                  kMaxClasses);
            break;
        }
        // Entries that are not dictionaries are skipped and do not count toward kMaxClasses.
        if (auto model = VLGoodsClassModel::modelGoodsClassDic(data[i])) dataSource_.push_back(model);
    }
    // Entries are built only after parsing, so tag kEntryTag + i always matches dataSource_[i].
    for (std::size_t i = 0; i < dataSource_.size(); ++i) addEntry(i, dataSource_[i]->name);
    // Selecting the first entry sets the highlight and reloads the grid. With no classes there is
    // no entry and no selection.
    if (auto first = std::dynamic_pointer_cast<UIControl>(leftColumn_->viewWithTag(kEntryTag))) clickButton(*first);
}

void VLClassificationBoard::addEntry(std::size_t index, const std::string& name) {
    // Entry i sits at y i × 50.85, so the third entry is at about 101.7.
    auto entry = std::make_shared<UIControl>(CGRectMake(0, double(index) * kRowHeight, 90, kRowHeight));
    entry->setBackgroundColor(vlPageGreyColor());
    entry->layer()->setBorderWidth(1);
    entry->layer()->setBorderColor(vlPageGreyColor());
    // clickButton, the first-entry selection and the highlight reset all find entries again by
    // this tag.
    entry->setTag(kEntryTag + long(index));
    std::weak_ptr<VLClassificationBoard> weak = self();
    entry->addTarget(
        this,
        [weak](UIControl& sender) {
            if (auto board = weak.lock()) board->clickButton(sender);
        },
        UIControlEventTouchUpInside);
    auto label = std::make_shared<UILabel>(CGRectMake(3, 0, 87, kRowHeight));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(name);
    label->setFont(UIFont::systemFontOfSize(14));
    label->setTextColor(UIColor::blackColor());
    label->setTextAlignment(NSTextAlignmentCenter);
    entry->addSubview(label);
    leftColumn_->addSubview(entry);
}

void VLClassificationBoard::clickButton(UIControl& entry) {
    // The tag gives back the entry's position in dataSource_.
    selectedIndex_ = entry.tag() - kEntryTag;
    // Tapping the entry that is already selected changes nothing and skips the reload.
    if (selectedIndex_ != previouseIndex_) {
        // Every entry is first reset to clear with a light grey label, and then the tapped one is
        // drawn white with an accent-coloured label.
        for (std::size_t i = 0; i < dataSource_.size(); ++i) {
            auto other = std::dynamic_pointer_cast<UIControl>(leftColumn_->viewWithTag(kEntryTag + long(i)));
            if (!other) continue;
            other->setBackgroundColor(UIColor::clearColor());
            if (auto label = entryLabel(*other)) label->setTextColor(UIColor::lightGrayColor());
        }
        entry.setBackgroundColor(UIColor::whiteColor());
        if (auto label = entryLabel(entry)) label->setTextColor(vlAccentColor());
        layerView_->setBackgroundColor(vlAccentColor());
        layerView_->setFrame(CGRectMake(0, 0, 3, kRowHeight));
        // The single layerView_ moves from the previous entry's layer to this one, so only one
        // 3-point accent bar shows on the left edge.
        layerView_->removeFromSuperlayer();
        entry.layer()->addSublayer(layerView_);
        tableView()->reloadData();
    }
    previouseIndex_ = selectedIndex_;
}

// One row holds the whole grid, and with no classes the table is empty.
long VLClassificationBoard::tableViewNumberOfRowsInSection(UITableView&, long) { return dataSource_.empty() ? 0 : 1; }

std::shared_ptr<UITableViewCell> VLClassificationBoard::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath) {
    auto cell = std::dynamic_pointer_cast<VLGoodsClassCell>(table.dequeueReusableCellWithIdentifier("index_goodClass"));
    if (!cell) {
        cell = initWithReuseIdentifier<VLGoodsClassCell>("index_goodClass");
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    std::shared_ptr<VLGoodsClassModel> selected;
    // An out-of-range index leaves selected null, and the cell then shows no tiles.
    if (selectedIndex_ >= 0 && std::size_t(selectedIndex_) < dataSource_.size()) selected = dataSource_[std::size_t(selectedIndex_)];
    std::weak_ptr<VLClassificationBoard> weak = self();
    // A tapped tile hands its model to selectItem, which calls the itemClick block if one is set.
    cell->setDataGoodsClass(selected, [weak](const std::shared_ptr<NSObject>& model) {
        if (auto board = weak.lock()) board->selectItem(model);
    });
    return cell;
}

std::optional<CGFloat> VLClassificationBoard::tableViewHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
    // In single precision, as the grid's tiles are laid out.
    float t = (VLScreen::share().width() - 90.0f - 40.0f) / 3.0f;
    std::size_t n = 0;
    if (selectedIndex_ >= 0 && std::size_t(selectedIndex_) < dataSource_.size())
        n = dataSource_[std::size_t(selectedIndex_)]->goodsClassArray.size();
    // With 7 tail classes, ceil(7/3) gives 3 rows. On a 375-point screen each row is t/0.59 + 10 ≈
    // 148.42, so the height is 3 × 148.42 + 20 ≈ 465.25.
    float rows = std::ceil(float(n) / 3.0f);
    return CGFloat(rows * (t / 0.59f + 10.0f) + 20.0f);
}

void VLClassificationBoard::rightBarButton() {
    std::weak_ptr<VLClassificationBoard> weak = self();
    // The centre opens also without a signed-in user, and the dot stays as it is.
    bellView_ = std::make_shared<VLMessageBell>([weak] {
        auto board = weak.lock();
        if (!board) return;
        if (auto nav = board->navigationController()) nav->pushViewController(VLNewsBoard::sharedInstance(), true);
    });
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(bellView_));
}

void VLClassificationBoard::checkMessage() {
    if (bellView_) bellView_->setUnreadShown(VLNewsBoard::sharedInstance()->hasUnread());
}

bool VLClassificationBoard::textFieldShouldBeginEditing(UITextField&) {
    // The tag check stops a second cover being added when editing starts again.
    if (!view()->viewWithTag(kCoverTag)) {
        CGFloat W = VLScreen::share().width(), H = VLScreen::share().height(), B = barsBottom();
        // The cover spans the content below the bars, so a tap anywhere there calls resignText.
        auto cover = std::make_shared<UIControl>(CGRectMake(0, B, W, H - B));
        cover->setBackgroundColor(UIColor::clearColor());
        cover->setTag(kCoverTag);
        std::weak_ptr<VLClassificationBoard> weak = self();
        cover->addTarget(
            this,
            [weak](UIControl&) {
                if (auto board = weak.lock()) board->resignText();
            },
            UIControlEventTouchUpInside);
        view()->addSubview(cover);
    }
    return true;
}

void VLClassificationBoard::resignText() {
    // Removes the cover and ends editing, leaving the typed text in place.
    if (auto cover = view()->viewWithTag(kCoverTag)) cover->removeFromSuperview();
    if (searchText_) searchText_->resignFirstResponder();
}

bool VLClassificationBoard::textFieldShouldReturn(UITextField& field) {
    auto cover = view()->viewWithTag(kCoverTag);
    field.resignFirstResponder();
    // The field leaves the bar on every return, and viewWillAppear puts it back the next time the
    // board shows.
    field.removeFromSuperview();
    std::string word = field.text();
    // Only a non-empty word pushes a search list, with the word as its key.
    if (!word.empty()) {
        if (cover) cover->removeFromSuperview();
        auto list = std::make_shared<VLSearchShopBoard>();
        list->setSearchKey(word);
        if (auto nav = navigationController()) nav->pushViewController(list, true);
    }
    return true;
}
