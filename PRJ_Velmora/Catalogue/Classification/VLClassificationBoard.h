#pragma once
// The find-goods board: the shop's top classes in a left column with a red bar on the
// selected one, and a grid of the selected class's tail classes. A tapped tile goes to
// the owner's item block; the bar's search field opens the goods list for a word, its
// bell the message centre.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "uikit/text/UITextField.h"

class CALayer;
class UIControl;
class UIScrollView;
class VLGoodsClassModel;
class VLMessageBell;
class VLSearchText;

class VLClassificationBoard : public VLTableViewBoard, public UITextFieldDelegate {
public:
    using ItemBlock = std::function<void(const std::shared_ptr<NSObject>& model)>;
    static constexpr long kEntryTag = 7862;
    static constexpr long kCoverTag = 9871;
    // The most classes the column takes from a reply; the rest are left out with a line.
    static constexpr std::size_t kMaxClasses = 100;
    // One left-column row: 600 / 11.8 points.
    static constexpr double kRowHeight = 600 / 11.8;

    // Type 1 is the tab's root (logo in the bar), type 0 the board pushed from home.
    explicit VLClassificationBoard(int type = 0) : type_(type) {}
    std::string className() const override { return "VLClassificationBoard"; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    int type() const { return type_; }
    void itemClick(ItemBlock block) { itemBlock_ = std::move(block); }
    // What a tile tap does with its list model.
    void selectItem(const std::shared_ptr<NSObject>& model) {
        if (itemBlock_) itemBlock_(model);
    }

    const std::vector<std::shared_ptr<VLGoodsClassModel>>& dataSource() const { return dataSource_; }
    std::int64_t selectedIndex() const { return selectedIndex_; }
    const std::shared_ptr<UIScrollView>& leftColumn() const { return leftColumn_; }
    const std::shared_ptr<CALayer>& layerView() const { return layerView_; }
    const std::shared_ptr<VLSearchText>& searchText() const { return searchText_; }
    const std::shared_ptr<VLMessageBell>& bellView() const { return bellView_; }

    // Selects the class of that left-column entry; the grid reloads when it changed.
    void clickButton(UIControl& entry);
    // The dot follows the message centre's unread flag.
    void checkMessage();

    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;

    bool textFieldShouldBeginEditing(UITextField& field) override;
    bool textFieldShouldReturn(UITextField& field) override;

private:
    std::shared_ptr<VLClassificationBoard> self();
    void getClasses();
    void takeClasses(const Value& data);
    void addEntry(std::size_t index, const std::string& name);
    void rightBarButton();
    void initNav();
    std::shared_ptr<VLSearchText> makeSearchText();
    void resignText();

    int type_;
    ItemBlock itemBlock_;
    std::vector<std::shared_ptr<VLGoodsClassModel>> dataSource_;
    std::int64_t selectedIndex_ = 0;
    std::int64_t previouseIndex_ = std::numeric_limits<std::int64_t>::max();
    std::shared_ptr<CALayer> layerView_;
    std::shared_ptr<VLSearchText> searchText_;
    std::shared_ptr<UIScrollView> leftColumn_;
    std::shared_ptr<VLMessageBell> bellView_;
};
