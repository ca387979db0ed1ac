#pragma once
// The lower page of a two-level page: a list shown under the main list's end, with a
// header over its top that takes the user back up when pulled down far enough.

#include <memory>

#include "uikit/scroll/UITableViewController.h"

class NQMainTableViewController;
class NQPullDownRefreshView;

class NQSubTableViewController : public UITableViewController {
public:
    std::string className() const override { return "NQSubTableViewController"; }

    std::shared_ptr<NQMainTableViewController> mainTableViewController() const { return main_.lock(); }
    // Set by the main page; the header reports to it.
    void setMainTableViewController(const std::shared_ptr<NQMainTableViewController>& main);
    const std::shared_ptr<NQPullDownRefreshView>& pullFreshView() const { return pullFreshView_; }

    // Subclasses call it first.
    void viewDidLoad() override;

    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;

private:
    std::weak_ptr<NQMainTableViewController> main_;
    std::shared_ptr<NQPullDownRefreshView> pullFreshView_;
};
