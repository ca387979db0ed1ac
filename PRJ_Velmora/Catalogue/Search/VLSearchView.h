#pragma once
// The search suggestions under a search field: the hot words ("热门搜索") and the words
// searched before ("最近搜索", read from the history at every display). A tapped word
// goes to the owner's word block.

#include <functional>
#include <memory>
#include <string>

#include "QXControls/Utils/QXTableViewBoard/QXTableView.h"
#include "foundation/Value.h"

class VLSearch;

class VLSearchView : public QXTableView, public UITableViewDataSource, public UITableViewDelegate {
public:
    using WordBlock = std::function<void(const std::string& word)>;

    static std::shared_ptr<VLSearchView> initWithFrame(CGRect frame);
    explicit VLSearchView(CGRect frame);
    std::string className() const override { return "VLSearchView"; }

    Value searchArray = Value::mutableArray();  // hot words: {Name} dictionaries
    void clockSearchStrBlock(WordBlock block) { searchStrBlock_ = std::move(block); }

    long numberOfSectionsInTableView(UITableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 1; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView&, long) override { return 40; }
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

private:
    Value wordsOf(long section) const;

    std::shared_ptr<VLSearch> search_;
    WordBlock searchStrBlock_;
};
