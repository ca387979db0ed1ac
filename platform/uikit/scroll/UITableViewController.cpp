/*
 * Makes a screen-sized table whose data source and delegate are the controller itself. The table
 * holds both only weakly. It also supplies a default cell under the identifier "Cell".
 */
#include "uikit/scroll/UITableViewController.h"

#include "uikit/UIScreen.h"
#include "uikit/scroll/UITableViewCell.h"

void UITableViewController::loadView() {
    auto table = std::make_shared<UITableView>(UIScreen::mainScreen()->bounds(), style_);
    // sharedAs needs the controller to be held by a shared_ptr when loadView runs.
    auto self = sharedAs<UITableViewController>();
    table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    setView(table);
}

// Null when the view is not a UITableView.
std::shared_ptr<UITableView> UITableViewController::tableView() { return std::dynamic_pointer_cast<UITableView>(view()); }

std::shared_ptr<UITableViewCell> UITableViewController::tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath) {
    // Reuses a dequeued "Cell" cell or else makes a Default style one.
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "Cell");
    return cell;
}
