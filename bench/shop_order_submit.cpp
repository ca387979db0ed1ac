// What one order costs the shop against how many orders its customer made before: a signed
// Order/OrderSubmitV2 (Alipay, one line of unlimited goods and one of goods with a limit per
// customer) and the Order/PaySuccess the app asks next, over the HTTPS order listener, for
// a customer with 0, 1,000 and 10,000 earlier orders (paid, lapsed and paid on delivery in
// turn, the lapsed ones with both goods). Each order submitted is lapsed before the next, outside the
// timing, so the limit on orders awaiting payment never refuses one; its earlier orders
// pile up as they do for a customer who keeps ordering.
//
// BM_OneCustomerFloodsUnpaidOrders: one customer's unpaid orders and their trades against
// everyone else's (below).
//
// Goal: the time of a submit and of its question does not grow with the earlier orders
// (10,000 within 1.2x of none); process_cpu_ms is the whole process's processor time per
// submit and question, the figure to go by on a loaded machine. Run as `bench_shop_order_submit`; under `taskset -c 0,1`
// for the 2-core figures.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DemoDeliveryAddress.h"
#include "RequestSignature.h"
#include "ShopState.h"
#include "TestShopServer.h"
#include "WallSeconds.h"

namespace {

using namespace testshop;

// Processor time of the whole process, the shop's threads with the client's.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

OrderLine orderLine(const char* goods, const char* price) {
    OrderLine line;
    line.productId = goods;
    line.name = "x";
    line.colorId = "1";
    line.styleId = "1";
    line.count = 1;
    line.price = price;
    return line;
}

// The demo shop with one customer who has made `earlier` orders.
class SubmitShop {
public:
    explicit SubmitShop(std::int64_t earlier) {
        ServerOptions options;
        options.dataDir = ServerOptions::demoDataDir();
        options.passwordHashIterations = 1000;
        // A run makes more orders in a minute than a customer may in a day; each submit
        // still counts the day's orders.
        options.customerLimits.ordersPerDay = 1000;
        server_ = std::make_unique<TestShopServer>(options);
        server_->start();
        address_ = demoDeliveryAddress();
        buyer_ = newBuyer();
        addEarlierOrders(earlier);
    }

    struct Buyer {
        std::int64_t cusNo = 0;
        std::string token;
    };

    // A signed-in customer with the delivery address the orders name.
    Buyer newBuyer() {
        auto& state = server_->state();
        CustomerRecord record;
        record.phone = std::to_string(17012345678 + buyers_++);
        Buyer buyer;
        buyer.cusNo = state.customers.create(record, "submit-bench-1")->cusNo;
        state.addresses.add(buyer.cusNo, address_);
        buyer.token = state.sessions.issue(buyer.cusNo, state.now());
        return buyer;
    }

    // A signed Order/OrderSubmitV2 of one unit of unlimited goods, paid by Alipay.
    nlohmann::json submit(httplib::Client& client, const Buyer& buyer, std::uint64_t n) {
        nlohmann::json body{
            {"CusNo", std::to_string(buyer.cusNo)}, {"OrderType", "ORDER_IOS"}, {"ReceiveMan", address_.name},
            {"Phone", address_.phone}, {"Province", address_.province}, {"City", address_.city}, {"Area", address_.area},
            {"Street", address_.street}, {"DetailAddress", address_.detail}, {"PayMode", "支付宝"},
            {"OrderDetail", {line("1001", "166.90")}}, {"TiketNo", ""}, {"OrderFee", "166"},
            {"Receipt_Type", "00"}, {"Receipt_Title", ""}, {"Remark", std::to_string(n)}};
        return post(client, "/Order/OrderSubmitV2", body, buyer);
    }

    // The payment service opening an Alipay trade for a submit's order string, as the app's
    // Alipay stand-in asks it.
    nlohmann::json openTrade(const nlohmann::json& submitted) {
        auto base = server_->paymentsBaseURL();
        httplib::Client client(base.substr(0, base.size() - 1));
        client.set_tcp_nodelay(true);
        nlohmann::json fields{{"order_string", submitted["Data"]["AliPayParams"]}};
        auto result = client.Post("/alipay/order", fields.dump(), "application/json");
        if (!result) return nullptr;
        return nlohmann::json::parse(result->body, nullptr, false);
    }

    // Sends a submit and the question after it; false when either was refused.
    bool order(httplib::Client& client, std::uint64_t n, std::string& orderNo) {
        nlohmann::json body{
            {"CusNo", std::to_string(buyer_.cusNo)}, {"OrderType", "ORDER_IOS"}, {"ReceiveMan", address_.name},
            {"Phone", address_.phone}, {"Province", address_.province}, {"City", address_.city}, {"Area", address_.area},
            {"Street", address_.street}, {"DetailAddress", address_.detail}, {"PayMode", "支付宝"},
            {"OrderDetail", {line("1001", "166.90"), line("1003", "80.00")}}, {"TiketNo", ""}, {"OrderFee", "246"},
            {"Receipt_Type", "00"}, {"Receipt_Title", ""}, {"Remark", std::to_string(n)}};
        auto reply = post(client, "/Order/OrderSubmitV2", body, buyer_);
        if (!reply.is_object() || reply["Code"] != 200) return false;
        orderNo = reply["Data"]["out_trand_no"];
        auto asked = post(client, "/Order/PaySuccess", {{"orderno", orderNo}, {"Remark", std::to_string(n)}}, buyer_);
        return asked.is_object() && asked["Code"] == 200;
    }

    // The order lapses, as one nobody paid: it no longer awaits payment nor counts to a limit.
    void lapse(const std::string& orderNo) {
        server_->state().orders.changeState(orderNo, OrderAwaitingPayment, OrderInvalid);
    }

    int orderPort() const { return server_->orderPort(); }
    std::string caFile() const { return server_->caFilePath(); }

private:
    static nlohmann::json line(const char* goods, const char* price) {
        return {{"Product_ID", goods}, {"Name", "x"},        {"Color_id", "1"},     {"Color_Nm", ""},
                {"Style_id", "1"},     {"Style_Nm", ""},     {"OrderNum", "1"},     {"OrderPrice", price},
                {"OrderOldPrice", price}};
    }

    nlohmann::json post(httplib::Client& client, const char* path, const nlohmann::json& body, const Buyer& buyer) {
        auto signedBody = signedCopy(body, path, server_->signing(), wallSeconds());
        httplib::Headers headers{{"Authorization", "Bearer " + buyer.token}};
        auto result = client.Post(path, headers, signedBody.dump(), "application/json");
        if (!result || result->status != 200) return nullptr;
        return nlohmann::json::parse(result->body, nullptr, false);
    }

    void addEarlierOrders(std::int64_t earlier) {
        auto& state = server_->state();
        const int states[] = {OrderPaid, OrderInvalid, OrderCashOnDelivery};
        std::lock_guard change(state.database.mutex());
        for (std::int64_t i = 0; i < earlier; ++i) {
            OrderRecord order;
            order.orderNo = "VL20260101" + std::to_string(100000000 + i);
            order.cusNo = buyer_.cusNo;
            order.state = states[i % 3];
            order.createTime = "2026-01-01 10:00:00";
            order.address = address_;
            // The limited goods only where they no longer count: in the lapsed ones.
            order.lines = {orderLine("1001", "166.90")};
            if (order.state == OrderInvalid) order.lines.push_back(orderLine("1003", "80.00"));
            state.orders.add(order);
            // Its time to pay is long over; the paid one was paid by Alipay.
            state.payments.add({order.orderNo, state.now() - 3600, "", "", order.state == OrderPaid ? "alipay" : ""});
        }
    }

    std::unique_ptr<TestShopServer> server_;
    AddressRecord address_;
    Buyer buyer_;
    std::int64_t buyers_ = 0;
};

void BM_OrderSubmitAndAsk(benchmark::State& state) {
    SubmitShop shop(state.range(0));
    httplib::Client client("https://127.0.0.1:" + std::to_string(shop.orderPort()));
    client.set_ca_cert_path(shop.caFile().c_str());
    client.enable_server_certificate_verification(true);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    std::uint64_t n = 0;
    std::string orderNo;
    if (!shop.order(client, n++, orderNo)) {  // connects and shakes hands before the timing
        state.SkipWithError("the first order was refused");
        return;
    }
    shop.lapse(orderNo);
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        if (!shop.order(client, n++, orderNo)) {
            state.SkipWithError("an order was refused");
            break;
        }
        state.PauseTiming();
        shop.lapse(orderNo);
        state.ResumeTiming();
    }
    // The shop's work in processor time, which the machine's load does not stretch as it
    // does the wall time (the lapse between orders included).
    state.counters["process_cpu_ms"] = benchmark::Counter((processCpuSeconds() - cpuBefore) * 1e3 / double(state.iterations()));
}

// 300 orders a run: the shop remembers 2,000 signed changes of one customer at a time.
BENCHMARK(BM_OrderSubmitAndAsk)
    ->ArgName("earlier")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

std::unique_ptr<httplib::Client> orderClient(const SubmitShop& shop) {
    auto client = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(shop.orderPort()));
    client->set_ca_cert_path(shop.caFile().c_str());
    client->enable_server_certificate_verification(true);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);  // as the app's network library does
    return client;
}

// One customer submits 1,000 unpaid Alipay orders and has the payment service open a trade
// for each; then 20 other customers each order and open a trade. Counters: what the one
// customer holds and was refused, the others' median and worst time for both steps, and
// how many of them were refused.
void BM_OneCustomerFloodsUnpaidOrders(benchmark::State& state) {
    SubmitShop shop(0);
    auto flooder = shop.newBuyer();
    auto client = orderClient(shop);
    double orders = 0, trades = 0, ordersRefused = 0, tradesRefused = 0, othersRefused = 0;
    std::vector<double> othersMs;
    for (auto _ : state) {
        for (std::uint64_t n = 0; n < 1000; ++n) {
            auto submitted = shop.submit(*client, flooder, n);
            if (!submitted.is_object() || submitted["Code"] != 200) {
                ++ordersRefused;
                continue;
            }
            ++orders;
            auto trade = shop.openTrade(submitted);
            if (trade.is_object() && trade["Code"] == 200) ++trades;
            else ++tradesRefused;
        }
        for (std::uint64_t n = 0; n < 20; ++n) {
            auto other = shop.newBuyer();
            auto started = std::chrono::steady_clock::now();
            auto submitted = shop.submit(*client, other, n);
            bool taken = submitted.is_object() && submitted["Code"] == 200;
            if (taken) {
                auto trade = shop.openTrade(submitted);
                taken = trade.is_object() && trade["Code"] == 200;
            }
            othersMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            if (!taken) ++othersRefused;
        }
    }
    std::sort(othersMs.begin(), othersMs.end());
    state.counters["his_orders"] = orders;
    state.counters["his_trades"] = trades;
    state.counters["his_orders_refused"] = ordersRefused;
    state.counters["his_trades_refused"] = tradesRefused;
    state.counters["others_median_ms"] = othersMs[othersMs.size() / 2];
    state.counters["others_worst_ms"] = othersMs.back();
    state.counters["others_refused"] = othersRefused;
}

BENCHMARK(BM_OneCustomerFloodsUnpaidOrders)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
