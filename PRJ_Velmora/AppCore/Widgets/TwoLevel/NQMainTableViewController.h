#pragma once
// The main page of a two-level page: a list with a footer under its end. Pulling the list
// up far enough past its last row slides the lower page, which sits under the footer, over
// the whole list; pulling the lower page down far enough past its top brings the list back.

#include <memory>

#include "AppCore/Base/VLTableViewBoard.h"
#include "AppCore/Widgets/TwoLevel/NQPullDownRefreshView.h"
#include "AppCore/Widgets/TwoLevel/NQPullUpRefreshView.h"

class NQSubTableViewController;

class NQMainTableViewController : public VLTableViewBoard,
                                  public NQPullUpRefreshViewDelegate,
                                  public NQPullDownRefreshViewDelegate {
public:
    std::string className() const override { return "NQMainTableViewController"; }

    // Set by a subclass or the owner before the page is shown.
    const std::shared_ptr<NQSubTableViewController>& subTableViewController() const { return sub_; }
    void setSubTableViewController(std::shared_ptr<NQSubTableViewController> sub) { sub_ = std::move(sub); }
    const std::shared_ptr<NQPullUpRefreshView>& pullFreshView() const { return pullFreshView_; }
    // true while the main list is shown, false while the lower page is.
    bool isResponseToScroll() const { return isResponseToScroll_; }
    long refreshCounter() const { return refreshCounter_; }

    // Subclasses call these first.
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

    // Going down to the lower page, and back up to the main list.
    void pullUpRefreshDidFinish() override;
    void pullDownRefreshDidFinish() override;

private:
    std::shared_ptr<NQPullDownRefreshView> lowerHeader() const;

    std::shared_ptr<NQSubTableViewController> sub_;
    std::shared_ptr<NQPullUpRefreshView> pullFreshView_;
    bool isResponseToScroll_ = true;
    long refreshCounter_ = 0;
};
