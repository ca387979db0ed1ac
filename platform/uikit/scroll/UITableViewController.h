#pragma once
// A controller whose view is one table, of which it is the data source and the delegate.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>

#include "uikit/UIViewController.h"
#include "uikit/scroll/UITableView.h"

class UITableViewController : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit UITableViewController(UITableViewStyle style = UITableViewStyle::Plain) : style_(style) {}
    std::string className() const override { return "UITableViewController"; }

    void loadView() override;
    // The table, loading the view first when needed.
    std::shared_ptr<UITableView> tableView();

    long tableViewNumberOfRowsInSection(UITableView&, long) override { return 0; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void tableViewWillDisplayCell(UITableView& table, UITableViewCell& cell, const NSIndexPath& indexPath) override {
        UIViewController::tableViewWillDisplayCell(table, cell, indexPath);
    }

private:
    UITableViewStyle style_;
};

VELMORA_PLATFORM_EXPORT_END
