/*
 * Keeps a separator inset per view controller, stored as an associated object, and applies it to
 * tables and cells. The loader wraps every controller's will-display answer, so that each cell
 * about to be shown gets the inset stored for that controller. A controller with no inset stored
 * gives its cells zero.
 */
#include "QXControls/Categories/UIViewController/UIViewController+SeparatorInset.h"

#include "uikit/UIViewController.h"
#include "uikit/scroll/UITableView.h"
#include "uikit/scroll/UITableViewCell.h"

const char* const ES_INSETS_ASS_KEY = "ES_INSETS_ASS_KEY";

void setSeparatorInsetZeroWithTableView(UIViewController& controller, UITableView& table) {
    setSeparatorInsetWithTableView(controller, table, UIEdgeInsetsZero);
}

void setSeparatorInsetWithTableView(UIViewController& controller, UITableView& table, UIEdgeInsets inset) {
    // The inset is stored before it is applied, so cells shown later get the same value that the
    // table gets now.
    setInset(controller, inset);
    setSeparatorInsetWithTarget(controller, table, inset);
}

void setSeparatorInsetWithTarget(UIViewController&, UIView& target, UIEdgeInsets insets) {
    // A table is checked first; any view that is neither a table nor a cell is left unchanged.
    if (auto* table = dynamic_cast<UITableView*>(&target)) {
        table->setSeparatorInset(insets);
        table->setLayoutMargins(insets);
    } else if (auto* cell = dynamic_cast<UITableViewCell*>(&target)) {
        cell->setSeparatorInset(insets);
        cell->setLayoutMargins(insets);
    }
}

// Stored as four numbers in the order top, left, bottom, right; the reader takes them back in that
// order.
void setInset(UIViewController& controller, UIEdgeInsets inset) {
    controller.setAssociatedObject(std::string_view(ES_INSETS_ASS_KEY),
                                   Value::array({inset.top, inset.left, inset.bottom, inset.right}));
}

UIEdgeInsets inset(const UIViewController& controller) {
    Value stored = controller.associatedObject(std::string_view(ES_INSETS_ASS_KEY));
    // Nothing stored, or anything other than a four-element array, reads as zero.
    if (!stored.isArray() || stored.count() != 4) return UIEdgeInsetsZero;
    return {stored[0].doubleValue(), stored[1].doubleValue(), stored[2].doubleValue(), stored[3].doubleValue()};
}

void UIViewController_SeparatorInset_load() {
    // Without the guard, a second run would wrap the wrapper and apply the inset twice for each
    // cell.
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    auto& hook = UIViewController::hooks().tableViewWillDisplayCell;
    auto previous = hook.current();
    hook.exchange([previous](UIViewController& controller, UITableView& table, UITableViewCell& cell,
                             const NSIndexPath& indexPath) {
        // The earlier answer runs first, so the stored inset is applied after it and replaces any
        // inset it set on the cell. A controller with no earlier answer skips this call.
        if (previous) previous(controller, table, cell, indexPath);
        setSeparatorInsetWithTarget(controller, cell, inset(controller));
    });
}
