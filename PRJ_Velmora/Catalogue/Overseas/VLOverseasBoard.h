#pragma once
// The overseas goods board, titled "找好货": a coming-soon picture. Its table declares no
// sections, yet it answers for a sample layout of cross-border goods (a banner carousel,
// a picture picker, goods rows and picture rows under headers) should it be given some.

#include <memory>
#include <vector>

#include "AppCore/Base/VLTableViewBoard.h"
#include "AppCore/Widgets/Carousel/CZScrollerView.h"

class VLOverseasBoard : public VLTableViewBoard, public CZScrollerDataSource, public CZScrollerDelegate {
public:
    std::string className() const override { return "VLOverseasBoard"; }
    void viewDidLoad() override;

    long numberOfSectionsInTableView(UITableView& table) override;
    long tableViewNumberOfRowsInSection(UITableView& table, long section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    std::optional<CGFloat> tableViewHeightForHeaderInSection(UITableView& table, long section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    long numberOfImages() override { return 2; }
    std::shared_ptr<UIView> imageViewAtIndex(long index) override;

    // The goods section is sized by this list's count.
    std::vector<std::shared_ptr<NSObject>> shopListArray;
    std::shared_ptr<NSObject> scrollerView;  // handed to the goods rows

    // A section header: the title over an optional subtitle, with a line and a dot on
    // either side of the title.
    static std::shared_ptr<UIView> headerView(const std::string& title, const std::string& subtitle);

private:
    std::shared_ptr<CZScrollerView> banner_;
};
