// The demo shop as a person meets it: every tail class's goods show pictures of that kind of
// thing, neighbours in a list look different, every tail class's list pages three times,
// and the demo's dates are set from the shop's clock when it starts: behind it for orders,
// messages and reviews, ahead of it for the sales of brands and collections. What it says
// is true: the shipping it promises is what it charges, every goods can be bought, an old
// price is higher than the price, an order's number names its day, the carrier's steps lie
// behind the shop's clock and reviews speak of their goods' kind.

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <unistd.h>

#include "GoodsDetailStore.h"
#include "GroupBuyStore.h"
#include "Money.h"
#include "OrderPricing.h"
#include "PasswordHash.h"
#include "ShopDatabase.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

// The icons of the icon set chosen to show what each tail class sells.
const std::map<std::string, std::set<std::string>> kPicturesOf = {
    {"婴儿奶粉", {"milk", "baby-bottle"}}, {"成长奶粉", {"milk", "milkshake"}}, {"纸尿裤", {"diaper"}},
    {"拉拉裤", {"diaper"}}, {"奶瓶", {"baby-bottle"}}, {"辅食", {"bowl-spoon", "apple", "cookie"}},
    {"面霜", {"cylinder", "droplet-heart"}}, {"精华", {"vaccine-bottle", "droplet"}},
    {"口红", {"brush", "color-swatch"}}, {"粉底", {"palette", "droplet-half"}},
    {"女士香水", {"perfume", "spray"}}, {"男士香水", {"perfume", "spray"}}, {"连衣裙", {"woman", "hanger"}},
    {"针织衫", {"needle-thread", "hanger-2"}}, {"衬衫", {"shirt", "tie"}}, {"夹克", {"jacket", "hanger"}},
    {"围巾", {"needle-thread", "snowflake"}}, {"帽子", {"sun-high", "snowflake", "ball-baseball"}},
    {"运动鞋", {"shoe", "run"}}, {"高跟鞋", {"shoe", "flip-flops"}}, {"双肩包", {"backpack"}},
    {"旅行箱", {"luggage"}}, {"坚果", {"nut"}}, {"饼干", {"cookie"}}, {"茶叶", {"teapot", "leaf"}},
    {"咖啡", {"coffee", "mug"}}, {"大米", {"bowl-chopsticks", "grain"}}, {"食用油", {"bottle", "droplet-half"}},
    {"充电器", {"plug", "battery-charging", "device-mobile-charging"}},
    {"耳机", {"headphones", "device-airpods", "earphone-bluetooth", "headset"}}, {"键盘", {"keyboard"}},
    {"鼠标", {"mouse", "mouse-2"}}, {"四件套", {"bed", "bed-flat"}}, {"枕头", {"pillow", "zzz"}},
    {"炒锅", {"grill-spatula", "flame"}}, {"刀具", {"slice", "tools-kitchen"}}, {"收纳箱", {"box", "archive"}},
    {"衣架", {"hanger", "clothes-rack"}}, {"洗发水", {"bottle", "droplets"}}, {"沐浴露", {"bath", "droplets"}},
    {"牙膏", {"dental"}}, {"电动牙刷", {"dental"}}, {"瑜伽垫", {"yoga", "stretching"}},
    {"哑铃", {"dumbbell", "barbell", "weight"}}, {"帐篷", {"tent", "campfire"}}, {"登山杖", {"trekking", "mountain"}},
    {"维生素", {"pill", "pills", "capsule", "medicine-syrup"}}, {"蛋白粉", {"milkshake", "barbell"}},
    {"血压计", {"heart-rate-monitor", "heartbeat"}}, {"体温计", {"thermometer", "temperature"}},
};

// A demo shop whose clock stands at `start`, with a quick password hashing.
ServerOptions demoShopAt(std::int64_t start) {
    ServerOptions options;
    options.dataDir = ServerOptions::demoDataDir();
    options.passwordHashIterations = 1000;
    options.clock = [start] { return start; };
    return options;
}

// "/images/goods/baby-bottle-3.jpg" (one colouring of an icon) -> "baby-bottle".
std::string iconOf(const std::string& picture) {
    auto name = picture.substr(picture.rfind('/') + 1);
    return name.substr(0, name.rfind('-'));
}

nlohmann::json catalogueFile(const char* name) {
    std::ifstream in(ServerOptions::demoDataDir() + "/catalogue/" + name);
    return nlohmann::json::parse(in);
}

std::string demoFile(const std::string& path) {
    std::ifstream in(ServerOptions::demoDataDir() + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(in) << path;
    return text.str();
}

std::vector<std::int64_t> demoCustomers() {
    std::vector<std::int64_t> customers;
    for (auto& customer : nlohmann::json::parse(demoFile("customers.json")))
        customers.push_back(customer.at("CusNo").get<std::int64_t>());
    return customers;
}

// Goods id -> the names of its top class and its sub-class.
std::map<std::int64_t, std::pair<std::string, std::string>> classesOfGoods() {
    std::map<std::int64_t, std::pair<std::string, std::string>> ofTail;
    for (auto& top : catalogueFile("classes.json"))
        for (auto& sub : top["Subs"])
            for (auto& tail : sub["Tails"])
                ofTail[tail["ID"].get<std::int64_t>()] = {top["Name"].get<std::string>(), sub["Name"].get<std::string>()};
    std::map<std::int64_t, std::pair<std::string, std::string>> of;
    for (auto& goods : catalogueFile("goods.json"))
        of[goods["ID"].get<std::int64_t>()] = ofTail.at(goods["ClassID"].get<std::int64_t>());
    return of;
}

class DemoDataTest : public ShopServerFixture {
protected:
    std::vector<GoodsSummary> everyGoods() {
        GoodsQuery query;
        query.take = 100000;
        return server->state().catalogue.goods(query);
    }
};

TEST_F(DemoDataTest, EveryTailClassShowsItsKindOfGoodsInAListOfThreePagesOrMore) {
    std::map<std::int64_t, std::string> tails;
    for (auto& top : catalogueFile("classes.json"))
        for (auto& sub : top["Subs"])
            for (auto& tail : sub["Tails"]) tails[tail["ID"].get<std::int64_t>()] = tail["Name"].get<std::string>();
    ASSERT_EQ(tails.size(), kPicturesOf.size());

    std::map<std::int64_t, std::vector<std::string>> picturesOf;  // goods -> its pictures
    for (auto& goods : catalogueFile("goods.json"))
        picturesOf[goods["ID"].get<std::int64_t>()] = goods["Imgs"].get<std::vector<std::string>>();

    for (auto& [id, name] : tails) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(kPicturesOf.contains(name));
        const auto& chosen = kPicturesOf.at(name);
        GoodsQuery query;  // the list as it first opens, the newest first
        query.classId = id;
        query.take = 100;
        auto list = server->state().catalogue.goods(query);
        EXPECT_GE(list.size(), 30u);
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_TRUE(chosen.contains(iconOf(list[i].imgUrl))) << list[i].name << ": " << list[i].imgUrl;
            for (auto& picture : picturesOf[list[i].id])
                EXPECT_TRUE(chosen.contains(iconOf(picture))) << list[i].name << ": " << picture;
            if (i > 0) {
                EXPECT_NE(list[i].imgUrl, list[i - 1].imgUrl) << list[i - 1].name << " and " << list[i].name;
            }
        }
    }
}

// The demo customers' hashes are kept in the data so that a start hashes nothing; they must
// stay the hashes of the passwords beside them. A shop that hashes with another iteration
// count (the tests' cheaper one) hashes the passwords afresh instead.
TEST_F(DemoDataTest, DemoCustomersSignInWhetherTheirKeptHashIsUsedOrNot) {
    std::ifstream in(ServerOptions::demoDataDir() + "/customers.json");
    auto customers = nlohmann::json::parse(in);
    ASSERT_FALSE(customers.empty());
    const int shopsOwn = ServerOptions{}.passwordHashIterations;
    for (int iterations : {shopsOwn, 1000}) {
        SCOPED_TRACE(iterations);
        ServerOptions options;
        options.dataDir = ServerOptions::demoDataDir();
        options.passwordHashIterations = iterations;
        TestShopServer shop(options);
        auto& state = shop.state();
        for (auto& customer : customers) {
            auto phone = customer.at("Phone").get<std::string>();
            auto kept = customer.value("PasswordHash", std::string());
            SCOPED_TRACE(phone);
            EXPECT_EQ(hashIterationsOf(kept), shopsOwn) << "run scripts/make-demo-password-hashes.py";
            EXPECT_TRUE(state.customers.signIn(phone, customer.at("Password").get<std::string>()));
            EXPECT_FALSE(state.customers.signIn(phone, "not-the-password"));
            Statement stored(state.database, "SELECT password_hash FROM customers WHERE phone = ?");
            stored.bind(1, phone);
            ASSERT_TRUE(stored.step());
            if (iterations == shopsOwn)
                EXPECT_EQ(stored.text(0), kept);
            else
                EXPECT_EQ(hashIterationsOf(stored.text(0)), iterations);
        }
    }
}

TEST_F(DemoDataTest, DatesFollowTheShopsClockAtItsStart) {
    constexpr std::int64_t kDay = 24 * 3600;
    // Shops started years apart, either side of the day the demo was written.
    for (std::int64_t start : {std::int64_t{1'600'000'000}, std::int64_t{2'100'000'000}}) {
        SCOPED_TRACE(chinaDateTime(start));
        TestShopServer shop(demoShopAt(start));
        auto& state = shop.state();
        const auto now = chinaDateTime(start), yearAgo = chinaDateTime(start - 365 * kDay);
        auto behind = [&](const std::string& when) { return when < now && when > yearAgo; };

        auto orders = state.orders.list(10004, false, 0, 100);
        ASSERT_EQ(orders.size(), 25u);
        for (auto& order : orders) EXPECT_TRUE(behind(order.createTime)) << order.orderNo << " " << order.createTime;
        // Every demo order's number names the day it was made.
        for (auto cusNo : demoCustomers())
            for (auto& order : state.orders.list(cusNo, false, 0, 1000)) {
                auto day = order.createTime.substr(0, 4) + order.createTime.substr(5, 2) + order.createTime.substr(8, 2);
                EXPECT_EQ(order.orderNo.substr(0, 10), "VL" + day) << order.orderNo << " made " << order.createTime;
            }
        auto messages = state.messages.list(kDemoCusNo, 0, 100);
        ASSERT_FALSE(messages.empty());
        for (auto& message : messages) EXPECT_TRUE(behind(message.createTime)) << message.title << " " << message.createTime;
        auto reviews = GoodsDetailStore(state.database).reviews(1001, 0, 100);
        ASSERT_FALSE(reviews.empty());
        for (auto& review : reviews) EXPECT_TRUE(behind(review.createTime)) << review.createTime;

        for (auto [kind, id] : {std::pair{ListKind::Brand, 1}, std::pair{ListKind::Brand, 20},
                                std::pair{ListKind::Collection, 1}, std::pair{ListKind::Collection, 8}}) {
            auto list = state.catalogue.list(kind, id);
            ASSERT_TRUE(list);
            EXPECT_GT(list->endTime, now) << list->title;
            EXPECT_LT(list->endTime, chinaDateTime(start + 120 * kDay)) << list->title;
        }
    }
}

// Whatever the demo says of shipping is the rule the shop charges by: "包邮" only as "满<free>元包邮",
// and a goods page's postage and the about page state the whole rule.
TEST_F(DemoDataTest, EveryShippingTextSaysWhatTheShopCharges) {
    auto& state = server->state();
    const auto rule = state.shippingRule();
    const std::string free = std::to_string(rule.freeFromYuan), fee = std::to_string(rule.feeCents / 100);
    ASSERT_EQ(rule.feeCents % 100, 0);

    // What the shop charges, on orders just under and at the threshold.
    for (auto [goodsCents, freight] : {std::pair{rule.freeFromYuan * 100 - 1, rule.feeCents},
                                       std::pair{rule.freeFromYuan * 100, std::int64_t{0}}}) {
        OrderRecord order;
        OrderLine line;
        line.price = moneyText(goodsCents);
        line.count = 1;
        order.lines = {line};
        EXPECT_EQ(payCentsOf(order, rule), goodsCents + freight) << line.price;
    }

    struct Text {
        std::string where, text;
        bool statesTheRule;  // the whole rule, not only no other promise
    };
    std::vector<Text> texts;
    GoodsDetailStore details(state.database);
    for (auto& goods : everyGoods()) {
        auto detail = details.detail(goods.id);
        ASSERT_TRUE(detail);
        texts.push_back({"postage of " + goods.name, detail->postage, true});
    }
    texts.push_back({"the about page", demoFile("pages/wap/aboutus1.html"), true});
    for (auto& message : nlohmann::json::parse(demoFile("messages.json")))
        texts.push_back({"message " + message["Title"].get<std::string>(), message["MsgContent"].get<std::string>(), false});
    const auto pictures = nlohmann::json::parse(demoFile("../../scripts/pictures/demo-pictures.json"));
    for (auto& banner : pictures["Banners"])
        texts.push_back({"banner " + banner["File"].get<std::string>(), banner["Line"].get<std::string>(), false});
    for (auto* page : {"pages/winter-sale.html", "pages/notice/shipping.html", "pages/notice/member-day.html"})
        texts.push_back({page, demoFile(page), false});
    ASSERT_GT(texts.size(), 1600u);

    const std::string promise = "满" + free + "元包邮";
    const std::regex yuan("(\\d+)元");
    for (auto& [where, text, statesTheRule] : texts) {
        SCOPED_TRACE(where);
        for (auto at = text.find("包邮"); at != std::string::npos; at = text.find("包邮", at + 1))
            EXPECT_TRUE(at >= promise.size() - 6 && text.compare(at + 6 - promise.size(), promise.size(), promise) == 0)
                << text;
        if (!statesTheRule) continue;
        EXPECT_NE(text.find(promise), std::string::npos) << text;
        auto rest = text.substr(text.find(promise) == std::string::npos ? 0 : text.find(promise));
        EXPECT_NE(rest.find(fee + "元"), std::string::npos) << text;
        if (where.starts_with("postage")) {
            for (std::sregex_iterator number(text.begin(), text.end(), yuan), end; number != end; ++number)
                EXPECT_TRUE((*number)[1] == free || (*number)[1] == fee) << text;
        }
    }
}

// The rule is the data's: another shop's data charges by its own.
TEST(DemoShippingRule, TheShopChargesByTheRuleItsDataStates) {
    auto folder = std::filesystem::temp_directory_path() / ("velmora-shipping-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "shipping.json") << R"({"FreeFrom": 99, "Fee": 8})";
    ServerOptions options;
    options.dataDir = folder.string();
    TestShopServer shop(options);
    OrderRecord order;
    OrderLine line;
    line.count = 1;
    for (auto [price, paid] : {std::pair{"98.99", 10699}, std::pair{"99.00", 9900}}) {
        line.price = price;
        order.lines = {line};
        EXPECT_EQ(payCentsOf(order, shop.state().shippingRule()), paid) << price;
    }
    std::filesystem::remove_all(folder);
}

// Every goods can be chosen and bought: at least one colour and style of its kind, one of
// them in stock. An old price is shown struck through, so it is given only above the price,
// on goods and on the demo orders' lines.
TEST_F(DemoDataTest, EveryGoodsHasAnOptionInStockAndNoOldPriceAtOrBelowItsPrice) {
    auto& state = server->state();
    GoodsDetailStore details(state.database);
    auto goods = everyGoods();
    ASSERT_EQ(goods.size(), catalogueFile("goods.json").size());
    // Option names of one kind of goods, on no other sub-class.
    const struct {
        const char* name;
        std::set<std::string> subClasses;
    } kindOnly[] = {{"m床", {"床上用品"}}, {"段", {"奶粉"}}, {"盐焗", {"休闲零食"}}, {"36", {"女鞋"}},
                    {"正红色", {"彩妆"}}, {"ml", {"护肤", "香水", "洗护"}}, {"XL", {"女装", "男装"}}};
    auto classes = classesOfGoods();
    auto higher = [](const std::string& oldPrice, const std::string& price) {
        return oldPrice.empty() || centsOf(oldPrice).value_or(0) > centsOf(price).value_or(0);
    };
    for (auto& g : goods) {
        SCOPED_TRACE(g.name);
        auto options = details.options(g.id);
        EXPECT_FALSE(options.empty());
        EXPECT_TRUE(std::any_of(options.begin(), options.end(), [](auto& o) { return o.stock > 0; }));
        for (auto& option : options)
            for (auto& [name, subClasses] : kindOnly)
                if ((option.colorName + " " + option.styleName).find(name) != std::string::npos) {
                    EXPECT_TRUE(subClasses.contains(classes.at(g.id).second)) << option.colorName << " " << option.styleName;
                }
        EXPECT_TRUE(details.detail(g.id)->hasOptions);
        EXPECT_TRUE(higher(g.marketPrice, g.price)) << g.marketPrice << " over " << g.price;
        if (g.marketPrice.empty()) {
            EXPECT_EQ(g.discount, "");
        }
    }
    for (auto cusNo : demoCustomers())
        for (auto& order : state.orders.list(cusNo, false, 0, 1000))
            for (auto& line : order.lines)
                EXPECT_TRUE(higher(line.oldPrice, line.price)) << order.orderNo << " " << line.name << ": " << line.oldPrice;
}

// Shops started at different times of a China day: a demo order made the day before in the
// afternoon went out after the morning's now, and the page then showed steps still to come.
TEST_F(DemoDataTest, LogisticsPagesShowNoStepAfterTheShopsNow) {
    constexpr std::int64_t kHour = 3600;
    for (std::int64_t start : {kStartTime, kStartTime - 15 * kHour, kStartTime + 7 * kHour}) {
        SCOPED_TRACE(chinaDateTime(start));
        TestShopServer shop(demoShopAt(start));
        shop.start();
        httplib::Client client("127.0.0.1", shop.webPort());
        const std::string now = chinaDateTime(start).substr(0, 16);
        const std::regex shown("<div class=\"time\">([0-9: -]+)</div>");
        int pages = 0;
        for (auto cusNo : demoCustomers()) {
            for (auto& order : shop.state().orders.list(cusNo, false, 0, 1000)) {
                if (!order.shipped) continue;
                auto page = client.Get(("/express/" + order.orderNo).c_str());
                ASSERT_TRUE(page && page->status == 200) << order.orderNo;
                ++pages;
                int steps = 0;
                for (std::sregex_iterator time(page->body.begin(), page->body.end(), shown), end; time != end; ++time) {
                    ++steps;
                    EXPECT_LE((*time)[1].str(), now) << order.orderNo << " made " << order.createTime;
                    EXPECT_GE((*time)[1].str(), order.createTime.substr(0, 16)) << order.orderNo;
                }
                EXPECT_GE(steps, 1) << order.orderNo;
            }
        }
        EXPECT_GT(pages, 10);
        shop.stop();
    }
}

// What a review says fits the goods: a phrase of the table only on goods of those top classes
// (the goods' own name, which a review may repeat, aside).
TEST_F(DemoDataTest, ReviewsSpeakOfTheirGoodsKind) {
    const std::set<std::string> worn{"服饰", "鞋包"}, eaten{"母婴", "食品"};
    const std::set<std::string> handled{"服饰", "鞋包", "数码", "家居", "运动户外"};
    const struct {
        const char* phrase;
        std::set<std::string> topClasses;
    } phrases[] = {
        {"孩子", {"母婴"}},
        {"宝宝", {"母婴"}},
        {"好吃", eaten},
        {"爱吃", eaten},
        {"口感", eaten},
        {"味道", {"母婴", "美妆", "食品", "营养保健"}},
        {"尺码", worn},
        {"上身", {"服饰"}},
        {"尺寸", handled},
        {"手感", handled},
        {"色差", {"美妆", "服饰", "鞋包", "数码", "家居", "运动户外"}},
        {"敏感肌", {"美妆", "个护清洁"}},
    };
    auto classes = classesOfGoods();
    GoodsDetailStore details(server->state().database);
    std::size_t reviews = 0;
    for (auto& goods : everyGoods()) {
        const auto& top = classes.at(goods.id).first;
        for (auto& review : details.reviews(goods.id, 0, 100)) {
            ++reviews;
            auto text = review.text;
            for (auto at = text.find(goods.name); at != std::string::npos; at = text.find(goods.name))
                text.erase(at, goods.name.size());
            for (auto& [phrase, topClasses] : phrases)
                if (text.find(phrase) != std::string::npos) {
                    EXPECT_TRUE(topClasses.contains(top)) << goods.name << " (" << top << "): " << review.text;
                }
        }
    }
    EXPECT_GT(reviews, 5000u);
}

}  // namespace
}  // namespace testshop
