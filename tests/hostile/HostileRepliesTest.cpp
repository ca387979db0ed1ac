// Every board that reads a reply, fed every kind of hostile reply: the web API is plain
// HTTP, so anyone on the path can change what the shop said. The shop answers as usual
// and its reply is changed on the way (or replaced, or held back). Whatever arrives, the
// board ends in a bounded, readable state: no crash (the sanitizers watch), a loop that
// settles, no "nan" or wrapped-around number on screen, a short overlay text, and the
// signed-in customer kept. One process per board; the kinds run in turn inside it.

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppCore/My/VLMyCollectionBoard.h"
#include "AppCore/Network/VLSessionToken.h"
#include "AppCore/News/VLNewsBoard.h"
#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsDetail/VLShopDetailsBoard.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Orders/AfterSale/VLApplyOrderBoard.h"
#include "Orders/Cart/VLShopBoard.h"
#include "Orders/ConfirmOrder/VLConfirmOrderBoard.h"
#include "Orders/OrderList/VLAllOrderBoard.h"
#include "Orders/OrderList/VLWaitPayBoard.h"
#include "Orders/Payment/VLOrderCompleteBoard.h"
#include "Orders/Review/VLCommentListBoard.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
#include "Promotions/GroupBuy/VLGroupBuyBoard.h"
#include "Promotions/Points/VLIntegralBoard.h"
#include "ShopState.h"
#include "kits/payment/PaymentProvider.h"
#include "kits/payment/PaymentSheet.h"
#include "kits/wechat/WXApi.h"
#include "net/HTTPEngine.h"
#include "tests/support/CartLine.h"
#include "tests/support/SignedInShopFixture.h"
#include "uikit/UIApplication.h"
#include "uikit/UINavigationController.h"

namespace {

using nlohmann::json;

// ---- The kinds of reply -----------------------------------------------------------------

// A kind turns the shop's own reply body into what reaches the app.
using Meddle = std::function<std::string(const std::string& shopBody)>;

struct Kind {
    const char* name;
    Meddle meddle;  // empty: the server hangs instead
};

const std::string& longText() {
    static const std::string text(300000, 'x');
    return text;
}

json parsed(const std::string& body) {
    auto value = json::parse(body, nullptr, false);
    return value.is_object() ? value : json::object({{"Code", 200}, {"Message", ""}, {"Data", nullptr}});
}

// The shop's reply with its Data changed by `change`.
Meddle withData(std::function<void(json&)> change) {
    return [change](const std::string& body) {
        auto reply = parsed(body);
        change(reply["Data"]);
        return reply.dump();
    };
}

// Applies `change` to every value inside that is no list or dictionary.
void eachLeaf(json& value, const std::function<void(json&)>& change) {
    if (value.is_structured()) {
        for (auto& inner : value) eachLeaf(inner, change);
        return;
    }
    change(value);
}

bool looksNumeric(const json& value) {
    static const std::regex number(R"(-?\d+(\.\d+)?)");
    return value.is_number() || (value.is_string() && std::regex_match(value.get<std::string>(), number));
}
bool looksLikeADate(const json& value) {
    static const std::regex date(R"(\d{4}-\d{1,2}-\d{1,2}.*)");
    return value.is_string() && std::regex_match(value.get<std::string>(), date);
}

// Every number, and every text that reads as one, becomes `number` (as the same kind).
Meddle numbersBecome(json number, const std::string& text) {
    return withData([number, text](json& data) {
        eachLeaf(data, [&](json& leaf) {
            if (looksNumeric(leaf)) leaf = leaf.is_string() ? json(text) : number;
        });
    });
}

Meddle datesBecome(const std::string& date) {
    return withData([date](json& data) {
        eachLeaf(data, [&](json& leaf) {
            if (looksLikeADate(leaf)) leaf = date;
        });
    });
}

// The first list on each path through the reply grows to 100,000 copies of its first
// item, or as many as fit in 6 MB (the app refuses a reply past 16 MB whole). Written as
// text: a tree of that size is slow to build.
std::string withListsGrown(const std::string& body) {
    auto reply = parsed(body);
    std::vector<std::string> items;
    std::function<void(json&)> mark = [&](json& value) {
        if (value.is_array() && !value.empty()) {
            items.push_back(value.front().dump());
            value = "\u0001grown" + std::to_string(items.size() - 1) + "\u0001";
        } else if (value.is_object()) {
            for (auto& inner : value) mark(inner);
        }
    };
    mark(reply["Data"]);
    std::string text = reply.dump();
    const std::size_t budget = 6u << 20;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::size_t count = std::min<std::size_t>(100000, budget / items.size() / (items[i].size() + 1));
        std::string list = "[";
        list.reserve(count * (items[i].size() + 1) + 2);
        for (std::size_t n = 0; n < count; ++n) list += (n ? "," : "") + items[i];
        list += "]";
        std::string marker = "\"\\u0001grown" + std::to_string(i) + "\\u0001\"";
        auto at = text.find(marker);
        if (at != std::string::npos) text.replace(at, marker.size(), list);
    }
    return text;
}

json deep(int depth) {
    json value = json::array();
    for (int i = 0; i < depth; ++i) value = json::array({value});
    return value;
}

const Kind kKinds[] = {
    {"an empty body", [](const std::string&) { return std::string(); }},
    {"an HTML page", [](const std::string&) { return std::string("<html><body>502 Bad Gateway</body></html>"); }},
    {"JSON null", [](const std::string&) { return std::string("null"); }},
    {"cut short", [](const std::string& body) { return body.substr(0, body.size() / 2); }},
    {"not UTF-8",
     [](const std::string& body) {
         auto at = body.find("\"Message\":\"");
         return at == std::string::npos ? body + "\xff" : body.substr(0, at + 11) + "\xc3\x28" + body.substr(at + 11);
     }},
    {"refused at length",
     [](const std::string&) { return json({{"Code", 500}, {"Message", longText()}}).dump(); }},
    {"no Code",
     [](const std::string& body) {
         auto reply = parsed(body);
         reply.erase("Code");
         return reply.dump();
     }},
    {"Data null", withData([](json& data) { data = nullptr; })},
    {"Data a long text", withData([](json& data) { data = longText(); })},
    {"Data a number", withData([](json& data) { data = 7; })},
    {"Data of the other kind",
     withData([](json& data) { data = data.is_array() ? json({{"ID", 1}}) : json::array({1, 2, 3}); })},
    {"Data deep", withData([](json& data) { data = json::array({deep(500)}); })},
    {"100,000 items", withListsGrown},
    {"every value null", withData([](json& data) { eachLeaf(data, [](json& leaf) { leaf = nullptr; }); })},
    {"every value of the wrong kind",
     withData([](json& data) { eachLeaf(data, [](json& leaf) { leaf = json({{"x", json::array({1})}}); }); })},
    {"prices and counts NaN",
     withData([](json& data) {
         // Numbers, and texts with a decimal point: prices, not phone numbers or ids.
         eachLeaf(data, [](json& leaf) {
             if (leaf.is_number() || (looksNumeric(leaf) && leaf.get<std::string>().find('.') != std::string::npos))
                 leaf = "NaN";
         });
     })},
    {"negative numbers", numbersBecome(-99999.5, "-99999.50")},
    {"numbers near 2^63", numbersBecome(9223372036854775807LL, "9223372036854775807")},
    {"numbers past 2^64", numbersBecome(1e300, "1e300")},
    {"dates far off", datesBecome("9999-12-31 23:59:59")},
    {"dates before any calendar", datesBecome("0000-00-00 00:00:00")},
    {"long texts",
     withData([](json& data) {
         eachLeaf(data, [](json& leaf) {
             if (leaf.is_string() && !looksNumeric(leaf)) leaf = std::string(4000, 'x');
         });
     })},
    {"a hanging server", {}},
};

// ---- The boards -------------------------------------------------------------------------

class HostileRepliesTest;

struct BoardCase {
    const char* name;
    const char* path;  // the request whose reply is meddled with
    // Pushes the board (or reaches it as a person would) on the fixture's navigation.
    std::function<void(HostileRepliesTest&)> open;
    // For a service the shop does not run: the good reply the kinds start from, served
    // in its place by the shop's listener.
    const char* sample = nullptr;
};

void PrintTo(const BoardCase& board, std::ostream* out) { *out << board.name; }

class HostileRepliesTest : public SignedInShopTest, public ::testing::WithParamInterface<BoardCase> {
public:
    void push(std::shared_ptr<UIViewController> board) {
        nav->pushViewController(std::move(board), false);
        host.runPending();
    }
    void fillCart() { server->state().carts.add(kCustomer, 1001, "1", "1", 2); }
    // Pays an order awaiting payment with WeChat Pay, whose service answers through the
    // shop's listener under "gateway/".
    void payAnAwaitingOrder() {
        UIApplication::sharedApplication()->setSchemeInstalled(WXApi::kAppScheme, true);
        payment_provider::setGateway(server->webBaseURL() + "gateway/");
        std::string number;
        for (auto& order : server->state().orders.list(kCustomer, false, 0, 100))
            if (order.state == testshop::OrderAwaitingPayment) number = order.orderNo;
        ASSERT_FALSE(number.empty()) << "the demo customer has no order awaiting payment";
        auto board = std::make_shared<VLWaitPayBoard>();
        board->setOrderNum(number);
        board->setAddress(FKUser::sharedInstance()->address());
        board->setGoodPrice("166.90");
        board->setTotalPrice("166.90");
        push(board);
        tapText("提交订单");
    }
    std::string someOrderNo() {
        auto orders = server->state().orders.list(kCustomer, false, 0, 1);
        return orders.empty() ? "VL202612010001" : orders.front().orderNo;
    }

protected:
    // Every kind of reply pays the same order again, more often than one order is let pay.
    void configureShop(testshop::ServerOptions& options) override {
        options.customerLimits.paymentAttemptsPerOrder = 1000;
    }
    void TearDown() override {
        if (auto sheet = PaymentSheet::current()) sheet->dismiss();
        payment_provider::setGateway(server->paymentsBaseURL());
        if (nav) nav->popToRootViewControllerAnimated(false);
        host.advance(1);
        SignedInShopTest::TearDown();
    }

    // Opens the board and waits until its reply, and what it asked on the way, arrived.
    bool openAndSettle(int before) {
        GetParam().open(*this);
        const std::string path = GetParam().path;
        // Real time only bounds the wait for the shop: the longest replies take a while to
        // build, send and read on a loaded machine.
        if (!driver.runUntil([&] { return requestsTo(path) > before && HTTPEngine::shared().activeCount() == 0; }, 180))
            return false;
        // The overlays' and count-downs' timers run; what they start is answered too.
        for (int i = 0; i < 3; ++i) {
            host.advance(2);
            if (!waitFor([] { return HTTPEngine::shared().activeCount() == 0; })) return false;
        }
        return true;
    }

    // What a person could see that no reply should make the app show. A number the shop
    // wrote in any other form ("1e+300" among them) is shown as written.
    std::string absurdTextShown() {
        for (auto& view : driver.findAll([](const UIView&) { return true; })) {
            std::string text = UIDriver::textOf(*view);
            if (text.empty() || !driver.isVisible(*view)) continue;
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            for (auto* absurd : {"nan", "inf", "-9223372036854775808"})
                if (lower.find(absurd) != std::string::npos && text.size() < 1000) return text;
        }
        return "";
    }

    void expectBoundedAndKept(const std::string& kindName) {
        // The loop settles: nothing keeps asking for another turn.
        int turns = 0;
        while (RunLoop::main().runPending() && turns < 50) ++turns;
        EXPECT_LT(turns, 10);
        EXPECT_LT(overlayText().size(), 200u) << overlayText().substr(0, 200);
        EXPECT_EQ(absurdTextShown(), "");
        // Drawing what it holds neither crashes nor loops.
        EXPECT_TRUE(driver.screenshot());
        std::string shot = std::string(GetParam().name) + "-" + kindName;
        std::replace_if(shot.begin(), shot.end(), [](char c) { return c == ' ' || c == ',' || c == '^'; }, '_');
        screenshot(shot.c_str());
        // The customer stays signed in, and the app goes back to where it was.
        EXPECT_EQ(FKUser::sharedInstance()->userid(), kCustomer);
        EXPECT_TRUE(VLSessionToken::token().has_value());
        if (auto sheet = PaymentSheet::current()) sheet->dismiss();
        nav->popToRootViewControllerAnimated(false);
        host.advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
};

template <class Board>
std::function<void(HostileRepliesTest&)> pushing(std::function<std::shared_ptr<Board>()> make) {
    return [make](HostileRepliesTest& test) { test.push(make()); };
}
template <class Board>
std::function<void(HostileRepliesTest&)> pushing() {
    return [](HostileRepliesTest& test) { test.push(std::make_shared<Board>()); };
}

const BoardCase kBoards[] = {
    {"all orders", "/Order/OrderList", pushing<VLAllOrderBoard>()},
    {"after-sale orders", "/Order/OrderList", pushing<VLApplyOrderBoard>()},
    {"reviews", "/Product/ProductReviewList",
     pushing<VLCommentListBoard>([] {
         auto board = std::make_shared<VLCommentListBoard>();
         auto goods = std::make_shared<VLShopping>();
         goods->product_ID = "1023";
         board->setShop(goods);
         return board;
     })},
    {"coupons held", "/Account/CusTicketList", pushing<VLNotUsedDiscountBoard>()},
    {"coupons to collect", "/Activity/TicketRuleList", pushing<VLNotReceiveDisBoard>()},
    {"group buys", "/Activity/GroupByList", pushing<VLGroupBuyBoard>()},
    {"group buy page", "/Activity/GroupByDetail",
     [](HostileRepliesTest& test) {
         auto list = std::make_shared<VLGroupBuyBoard>();
         test.push(list);
         list->getGroupBuyDetailsWith("GB010");
     }},
    {"points", "/Account/CusPointList", pushing<VLIntegralBoard>()},
    {"messages", "/Account/MessageCenter", pushing<VLNewsBoard>()},
    {"favourites", "/Account/CusProductFavList", pushing<VLMyCollectionBoard>()},
    {"goods list", "/Product/ProductList",
     pushing<VLSearchShopBoard>([] {
         auto board = std::make_shared<VLSearchShopBoard>();
         board->setSearchKey("奶粉");
         return board;
     })},
    {"classes", "/Class/More", pushing<VLClassificationBoard>([] { return std::make_shared<VLClassificationBoard>(0); })},
    {"goods page", "/Product/ProductDetailV2",
     pushing<VLShopDetailsBoard>([] {
         auto goods = std::make_shared<VLShopping>();
         goods->product_ID = "1023";
         auto board = std::make_shared<VLShopDetailsBoard>();
         board->setShop(goods);
         return board;
     })},
    {"cart", "/Account/CartList",
     [](HostileRepliesTest& test) {
         test.fillCart();
         auto cart = std::make_shared<VLShopBoard>();
         cart->setIsFirst(true);
         test.push(cart);
     }},
    {"checkout", "/Order/OrderTicket",
     pushing<VLConfirmOrderBoard>([] {
         auto confirm = std::make_shared<VLConfirmOrderBoard>();
         confirm->setProducts({testCartLine()});
         confirm->setTotalPrice("80.00");
         return confirm;
     })},
    {"payment result", "/Order/PaySuccess",
     [](HostileRepliesTest& test) {
         auto result = std::make_shared<VLOrderCompleteBoard>();
         result->setOrder_ID(test.someOrderNo());
         test.push(result);
     }},
    {"payment service", "/gateway/wxpay/request", [](HostileRepliesTest& test) { test.payAnAwaitingOrder(); },
     R"({"Code":200,"Message":"","Data":{"trade_no":"WX2026121400001","subject":"韦尔莫订单","total_fee":"176.90",)"
     R"("time_end":"2026-12-14 10:00:00"}})"},
};

TEST_P(HostileRepliesTest, EveryKindOfReplyEndsBoundedAndKeepsTheCustomer) {
    const auto& board = GetParam();
    double kindStart = 0;
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(std::string(board.name) + ", " + kind.name);
        // Each kind starts near the shop's time, a second on from the last kind's start at
        // least: the kinds before moved the app's clock on, the shop takes a signed change
        // only within a minute of its own clock, and the same change signed in the same
        // second again is a replay.
        kindStart = std::max(static_cast<double>(std::time(nullptr)), kindStart + 1);
        host.clock().set(kindStart);
        server->clearScriptedReplies();
        testshop::ScriptedReply reply;
        if (kind.meddle && board.sample) {
            reply.body = kind.meddle(board.sample);
        } else if (kind.meddle) {
            reply.rewrite = kind.meddle;
        } else {
            // Held back past the test's waits: the board stays usable meanwhile, and the
            // answer that comes after the board has gone reaches nothing.
            reply.body = R"({"Code":200,"Message":"","Data":null})";
            reply.delayMs = 600;
        }
        server->scriptReply(board.path, reply);
        const int before = requestsTo(board.path);
        if (!kind.meddle) {
            board.open(*this);
            ASSERT_TRUE(waitFor([&] { return requestsTo(board.path) > before; }));
            host.advance(30);
            nav->popToRootViewControllerAnimated(false);
            host.advance(1);
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            ASSERT_TRUE(waitFor([] { return HTTPEngine::shared().activeCount() == 0; }));
            host.advance(5);
            EXPECT_EQ(FKUser::sharedInstance()->userid(), kCustomer);
            continue;
        }
        ASSERT_TRUE(openAndSettle(before));
        expectBoundedAndKept(kind.name);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBoard, HostileRepliesTest, ::testing::ValuesIn(kBoards),
                         [](const ::testing::TestParamInfo<BoardCase>& info) {
                             std::string name = info.param.name;
                             for (auto& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
