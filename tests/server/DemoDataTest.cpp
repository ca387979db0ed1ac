// The demo shop as a person meets it: every tail class's goods show pictures of that kind of
// thing, neighbours in a list look different, every tail class's list pages three times,
// and the demo's dates are set from the shop's clock when it starts: behind it for orders,
// messages and reviews, ahead of it for the sales of brands and collections.

#include <fstream>
#include <map>
#include <set>

#include "GoodsDetailStore.h"
#include "GroupBuyStore.h"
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

// "/images/goods/baby-bottle-3.jpg" (one colouring of an icon) -> "baby-bottle".
std::string iconOf(const std::string& picture) {
    auto name = picture.substr(picture.rfind('/') + 1);
    return name.substr(0, name.rfind('-'));
}

nlohmann::json catalogueFile(const char* name) {
    std::ifstream in(ServerOptions::demoDataDir() + "/catalogue/" + name);
    return nlohmann::json::parse(in);
}

class DemoDataTest : public ShopServerFixture {};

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
        ServerOptions options;
        options.dataDir = ServerOptions::demoDataDir();
        options.passwordHashIterations = 1000;
        options.clock = [start] { return start; };
        TestShopServer shop(options);
        auto& state = shop.state();
        const auto now = chinaDateTime(start), yearAgo = chinaDateTime(start - 365 * kDay);
        auto behind = [&](const std::string& when) { return when < now && when > yearAgo; };

        auto orders = state.orders.list(10004, false, 0, 100);
        ASSERT_EQ(orders.size(), 25u);
        for (auto& order : orders) EXPECT_TRUE(behind(order.createTime)) << order.orderNo << " " << order.createTime;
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

}  // namespace
}  // namespace testshop
