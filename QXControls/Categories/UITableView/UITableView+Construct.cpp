/*
 * Reuses a queued cell when the table has one, and otherwise makes a new default-style cell with
 * that identifier.
 */
#include "QXControls/Categories/UITableView/UITableView+Construct.h"

#include "uikit/scroll/UITableView.h"

std::shared_ptr<UITableViewCell> dequeueReusableCellWithId(UITableView& table, const std::string& identifier,
                                                           const std::function<void(UITableViewCell&)>& construct) {
    if (auto cell = table.dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, identifier);
    // A reused cell comes back as it was; only a new cell is set up.
    if (construct) construct(*cell);
    return cell;
}
