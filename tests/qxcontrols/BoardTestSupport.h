#pragma once
// A headless window with a list board in a navigation controller, the UI driver, and a
// finger for drags that are looked at half way.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QXControls/Utils/QXTableViewBoard/QXTableViewBoard.h"
#include "foundation/DateFormatter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kits/refresh/RefreshLastUpdated.h"
#include "testing/UIDriver.h"
#include "uikit/UILabel.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

// A list board as the app writes one: it pages through its owner's loader.
class ListBoard : public QXTableViewBoard {
public:
    std::vector<std::string> items;
    std::vector<std::int64_t> asked;
    bool automaticFooter = true;

    void viewDidLoad() override {
        QXTableViewBoard::viewDidLoad();
        setRefreshingBlock([this](std::int64_t page) { asked.push_back(page); });
        showsRefreshHeader();
        showsRefreshFooterWithAuto(automaticFooter);
    }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return static_cast<long>(items.size()); }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        auto cell = QXTableViewBoard::tableViewCellForRowAtIndexPath(table, p);
        cell->textLabel()->setText(items[p.row]);
        return cell;
    }
    // Answers a page of `count` rows the way the app's lists do.
    void answer(int count) {
        std::int64_t page = asked.empty() ? 1 : asked.back();
        if (page == 1) items.clear();
        for (int i = 0; i < count; ++i) items.push_back("商品 " + std::to_string(items.size() + 1));
        reloadDataWithNoMoreData(count < 10);
    }
};

class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("UTC"));
        // Every board starts as on a fresh install: no pull-down refresh recorded yet.
        NSUserDefaults::standardUserDefaults().removeObjectForKey(RefreshLastUpdated::kDefaultsKey);
    }
    std::shared_ptr<ListBoard> showBoard(int rows = 0, bool automaticFooter = true) {
        board = std::make_shared<ListBoard>();
        board->automaticFooter = automaticFooter;
        for (int i = 0; i < rows; ++i) board->items.push_back("商品 " + std::to_string(i + 1));
        nav = UINavigationController::initWithRootViewController(board);
        host.window()->setRootViewController(nav);
        host.runPending();
        board->tableView()->reloadData();
        host.runPending();
        return board;
    }
    bool shows(const std::string& text) const {
        auto view = driver.findByText(text);
        return view && driver.isVisible(*view);
    }
    // A finger that goes down, moves in steps and stays down until lift().
    void press(CGPoint from) {
        finger = from;
        host.window()->touchBegan(from);
    }
    void moveBy(CGFloat dy, int steps = 10) {
        for (int i = 0; i < steps; ++i) {
            host.advance(0.02);
            finger.y += dy / steps;
            host.window()->touchMoved(finger);
        }
        host.advance(0.2);  // rests before lifting, so the release has no speed
        host.window()->touchMoved(finger);
    }
    void lift() { host.window()->touchEnded(finger); }

    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<ListBoard> board;
    std::shared_ptr<UINavigationController> nav;
    CGPoint finger{};
};
