// Requests at the same moment against the shop's rules. Each race sends real requests from
// threads of their own, released together on clients already connected, and repeats for a
// few rounds: a rule that holds only for one request at a time lets one through.

#include <latch>
#include <thread>

#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

struct Prepared {
    bool orderApi = false;  // the HTTPS order listener; else the web listener
    std::string path;
    nlohmann::json body;
    std::string token;  // sent as the bearer token when not empty
};

class ShopRaces : public ShopServerFixture {
protected:
    void SetUp() override {
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
    }

    std::unique_ptr<httplib::Client> client(bool orderApi) {
        if (!orderApi) return std::make_unique<httplib::Client>("127.0.0.1", server->webPort());
        auto secure = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(server->orderPort()));
        secure->set_ca_cert_path(server->caFilePath().c_str());
        secure->enable_server_certificate_verification(true);
        return secure;
    }

    // Sends the requests at once; their envelope codes in the same order (0 for no reply).
    std::vector<int> race(const std::vector<Prepared>& requests) {
        // Up to this many are connected (and through TLS) before the start, so the requests
        // meet at the shop; a kept connection holds one of the listener's workers.
        constexpr std::size_t kConnectedFirst = 24;
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (auto& request : requests) {
            clients.push_back(client(request.orderApi));
            clients.back()->set_keep_alive(true);
            clients.back()->set_read_timeout(60, 0);
            if (requests.size() <= kConnectedFirst) clients.back()->Get("/Class/More");
        }
        std::vector<int> codes(requests.size(), 0);
        std::latch start(static_cast<std::ptrdiff_t>(requests.size()));
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < requests.size(); ++i)
            threads.emplace_back([&, i] {
                httplib::Headers headers;
                if (!requests[i].token.empty()) headers.emplace("Authorization", "Bearer " + requests[i].token);
                start.arrive_and_wait();
                auto result = clients[i]->Post(requests[i].path, headers, requests[i].body.dump(), "application/json");
                clients[i]->stop();  // its worker is free for those still waiting
                if (!result) return;
                auto envelope = nlohmann::json::parse(result->body, nullptr, false);
                if (envelope.is_object() && envelope["Code"].is_number_integer()) codes[i] = envelope["Code"];
            });
        for (auto& thread : threads) thread.join();
        return codes;
    }

    // The same signed request many times, each with a signature of its own.
    std::vector<Prepared> copies(int count, bool orderApi, const std::string& path, const nlohmann::json& body) {
        std::vector<Prepared> list;
        for (int i = 0; i < count; ++i) list.push_back({orderApi, path, signedBody(body, path), sessionToken});
        return list;
    }

    static int countOf(const std::vector<int>& codes, int code) {
        return static_cast<int>(std::count(codes.begin(), codes.end(), code));
    }

    static nlohmann::json line(const std::string& goods, int num, const std::string& price, const std::string& color,
                               const std::string& style) {
        return {{"Product_ID", goods}, {"Name", "x"}, {"Color_id", color}, {"Color_Nm", ""}, {"Style_id", style},
                {"Style_Nm", ""},      {"OrderNum", std::to_string(num)}, {"OrderPrice", price}, {"OrderOldPrice", price}};
    }

    nlohmann::json submitBody(nlohmann::json lines, const std::string& fee, const std::string& ticket = "") {
        return {{"CusNo", std::to_string(kDemoCusNo)}, {"OrderType", "ORDER_IOS"}, {"ReceiveMan", "王大维"},
                {"Phone", "13611112222"}, {"Province", "浙江省"}, {"City", "杭州市"}, {"Area", "西湖区"},
                {"Street", "西溪街道"}, {"DetailAddress", "文三路 259 号昌地火炬大厦 1 号楼 12 层"}, {"PayMode", "支付宝"},
                {"OrderDetail", lines}, {"TiketNo", ticket}, {"OrderFee", fee}, {"Receipt_Type", "00"},
                {"Receipt_Title", ""}, {"Remark", ""}};
    }

    int submitOnce(nlohmann::json lines, const std::string& fee) {
        return race(copies(1, true, "/Order/OrderSubmitV2", submitBody(std::move(lines), fee)))[0];
    }

    std::vector<OrderRecord> ordersWithTicket(const std::string& ticketNo) {
        std::vector<OrderRecord> found;
        for (auto& order : server->state().orders.list(kDemoCusNo, false, 0, 1000))
            if (order.ticket.is_object() && order.ticket.value("TicketNo", "") == ticketNo) found.push_back(order);
        return found;
    }
};

// Rule 1 takes 10 off from 99; goods 1001 sells at 166.90 without a limit.
TEST_F(ShopRaces, OneCouponIsSpentByExactlyOneOfManyOrdersSubmittedAtOnce) {
    for (int round = 0; round < 6; ++round) {
        auto ticket = server->state().tickets.add(kDemoCusNo, "1", server->now(), 30);
        auto codes = race(copies(16, true, "/Order/OrderSubmitV2",
                                 submitBody({line("1001", 1, "166.90", "1", "1")}, "156", ticket)));
        EXPECT_EQ(countOf(codes, 200), 1) << "round " << round;
        EXPECT_EQ(countOf(codes, 512), 15) << "round " << round;
        EXPECT_EQ(ordersWithTicket(ticket).size(), 1u) << "round " << round;
    }
}

// Goods 1003 sells at 80.00, at most 2 a customer, in options 1/1 and 1/2.
TEST_F(ShopRaces, ThePurchaseLimitCountsEveryLineAndTheOrdersThatStillCount) {
    auto codes = race(copies(12, true, "/Order/OrderSubmitV2", submitBody({line("1003", 1, "80.00", "1", "1")}, "80")));
    EXPECT_EQ(countOf(codes, 200), 2);
    EXPECT_EQ(countOf(codes, 443), 10);
    EXPECT_EQ(submitOnce({line("1003", 1, "80.00", "1", "2")}, "80"), 443) << "another option of the same goods";

    // Once those two lapse unpaid, they count no more; lines of one order count together.
    clock += server->state().payment.paymentWindowSeconds + 1;
    EXPECT_EQ(submitOnce({line("1003", 1, "80.00", "1", "1"), line("1003", 2, "80.00", "1", "2")}, "240"), 443);
    EXPECT_EQ(submitOnce({line("1003", 1, "80.00", "1", "1"), line("1003", 1, "80.00", "1", "2")}, "160"), 200);
    EXPECT_EQ(submitOnce({line("1003", 1, "80.00", "1", "1")}, "80"), 443);
}

// Options of stock 3 of goods limited to 5 or 10 a customer.
TEST_F(ShopRaces, CartAddsAtTheStockEdgeStopAtTheStock) {
    struct Option {
        const char *goods, *color, *style;
    } options[] = {{"1011", "1", "2"}, {"1028", "1", "3"}, {"1028", "2", "1"},
                   {"1036", "1", "2"}, {"1048", "2", "1"}, {"1060", "1", "2"}};
    for (auto& o : options) {
        auto codes = race(copies(24, false, "/Account/CartAdd",
                                 {{"Product_ID", o.goods}, {"Num", "1"}, {"CusNo", std::to_string(kDemoCusNo)},
                                  {"Color_ID", o.color}, {"Style_ID", o.style}}));
        EXPECT_EQ(countOf(codes, 200), 3) << o.goods;
        EXPECT_EQ(countOf(codes, 442), 21) << o.goods;
        EXPECT_EQ(server->state().carts.countOfLine(kDemoCusNo, std::stoll(o.goods), o.color, o.style), 3) << o.goods;
    }
}

TEST_F(ShopRaces, ConcurrentSignInTriesCheckNoMorePasswordsThanTheFreeOnes) {
    std::vector<Prepared> tries;
    for (int i = 0; i < 41; ++i)
        tries.push_back({false, "/Account/Login", {{"Loginname", kDemoPhone}, {"Pwd", "wrong" + std::to_string(i)}}, ""});
    auto codes = race(tries);
    EXPECT_EQ(countOf(codes, 410), AttemptLimits::kFreeWrongPasswords);
    EXPECT_EQ(countOf(codes, 200), 0);
    // The number waits, whatever the password.
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 423);
    clock += AttemptLimits::kLongestWait;
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 200);
}

}  // namespace
}  // namespace testshop
