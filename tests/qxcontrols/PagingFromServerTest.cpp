/*
 * Drives a QXTableViewBoard subclass against a loopback HTTP server to check paging. The first
 * page loads when the view loads, and dragging past the end asks for the next page through the
 * refreshing block. A page shorter than ten marks that no more data remains, and pulling down
 * starts again from page 1. GoodsServer's atomic counters let the test lower the total and count
 * requests while the handler runs on the server's thread. host, driver and shows come from the
 * BoardTest fixture.
 */
#include "../net/LocalServer.h"
#include "BoardTestSupport.h"
#include "foundation/JSON.h"
#include "net/HTTPClient.h"

namespace {

// The shop's goods list as a loopback server pages it: 25 goods, 10 a page.
class GoodsServer {
public:
    GoodsServer() {
        server.http().Get("/goods", [this](const httplib::Request& request, httplib::Response& response) {
            // The page number comes from the query. Page 3 with a total of 25 runs i from 21 to
            // 25, giving five names, fewer than ten, so paging ends.
            int page = std::stoi(request.get_param_value("page"));
            ++requests;
            std::string items;
            for (int i = (page - 1) * 10 + 1; i <= std::min(page * 10, total.load()); ++i)
                items += (items.empty() ? "\"" : ",\"") + std::string("商品 ") + std::to_string(i) + "\"";
            response.set_content("[" + items + "]", "application/json");
        });
        server.start();
    }
    LocalServer server;
    // Atomic because the test lowers it to 12 while the handler reads it on another thread.
    std::atomic<int> total{25};
    std::atomic<int> requests{0};
};

// A goods board as the app writes one: its loader asks the server for the page.
class GoodsBoard : public QXTableViewBoard {
public:
    std::string url;
    std::vector<std::string> goods;

    void viewDidLoad() override {
        QXTableViewBoard::viewDidLoad();
        // The board calls this with the page it wants for both header and footer refreshes; it
        // only forwards to load.
        setRefreshingBlock([this](std::int64_t page) { load(page); });
        showsRefreshHeader();
        showsRefreshFooter();
        // The first load uses the board's current page index rather than a literal 1.
        load(pageIndex());
    }
    void load(std::int64_t page) {
        // Both callbacks lock this weak pointer before touching this, so a reply that arrives
        // after the board is gone does nothing.
        auto weak = std::weak_ptr<NSObject>(weak_from_this());
        HTTPClient::client()->GET(
            url, Value::dictionary({{"page", Value(long(page))}}),
            [this, weak, page](const HTTPResponse&, const Value& reply) {
                if (!weak.lock()) return;
                // Page 1 replaces the list and later pages append, so a pull-down does not keep
                // stale goods.
                if (page == 1) goods.clear();
                for (std::size_t i = 0; i < reply.count(); ++i) goods.push_back(reply[i].text());
                // A reply of fewer than ten goods is the last page: a total of 25 arrives as 10,
                // 10 and 5.
                reloadDataWithNoMoreData(reply.count() < 10);
            },
            [this, weak](const HTTPResponse&, const std::shared_ptr<NSError>&) {
                // On failure the table reloads with the goods it already holds.
                if (weak.lock()) reloadData();
            });
    }
    long tableViewNumberOfRowsInSection(UITableView&, long) override { return static_cast<long>(goods.size()); }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& table, NSIndexPath p) override {
        // The base class supplies the cell, and this override only sets its text from the row.
        auto cell = QXTableViewBoard::tableViewCellForRowAtIndexPath(table, p);
        cell->textLabel()->setText(goods[p.row]);
        return cell;
    }
};

TEST_F(BoardTest, AGoodsBoardPagesAListFromTheServer) {
    GoodsServer shop;
    auto goods = std::make_shared<GoodsBoard>();
    goods->url = shop.server.url("/goods");
    host.window()->setRootViewController(UINavigationController::initWithRootViewController(goods));
    // runUntil pumps the host until the first page's ten goods have arrived.
    ASSERT_TRUE(driver.runUntil([&] { return goods->goods.size() == 10; }));
    EXPECT_TRUE(driver.findByText("商品 1"));

    // Scrolling to the end loads the next pages, until the last short one.
    auto scrollToEnd = [&] {
        // Drags up from y 600 to 100 to pull the list past its end, then moves the host clock
        // three units so scheduled work runs.
        ASSERT_TRUE(driver.drag({180, 600}, {180, 100}, 0.1, 5));
        host.advance(3);
    };
    scrollToEnd();
    ASSERT_TRUE(driver.runUntil([&] { return goods->goods.size() == 20; }));
    scrollToEnd();
    ASSERT_TRUE(driver.runUntil([&] { return goods->goods.size() == 25; }));
    scrollToEnd();
    EXPECT_TRUE(shows("已经全部加载完毕"));
    EXPECT_TRUE(shows("商品 25"));
    // Records the request count once everything has loaded; a further scroll must not raise it.
    int asked = shop.requests;
    scrollToEnd();
    host.runPending();
    EXPECT_EQ(shop.requests, asked);  // no more data: the footer stays quiet

    // A pull-down starts again at page 1 with what the server has now.
    shop.total = 12;
    ASSERT_TRUE(driver.drag({180, 200}, {180, 600}, 0.1, 5));
    ASSERT_TRUE(driver.drag({180, 200}, {180, 600}, 0.5, 10));
    ASSERT_TRUE(driver.runUntil([&] { return goods->goods.size() == 10; }));
    host.advance(1);
    EXPECT_TRUE(shows("商品 1"));
    // After the pull-down the board's page index is back at 1.
    EXPECT_EQ(goods->pageIndex(), 1);
    scrollToEnd();
    ASSERT_TRUE(driver.runUntil([&] { return goods->goods.size() == 12; }));
}

}  // namespace
