/*
 * Exercises the shop server's address endpoints over HTTP, signed in as the demo customer. It
 * covers the region lookup from provinces down to streets, and adding, updating, defaulting and
 * deleting addresses. It also covers refusals for another customer's address and for malformed
 * fields, and the per-customer cap on addresses. Helpers build the add body, list addresses in the
 * right session, and pick addresses by name or by default flag. Requests as the second customer go
 * through asOther, which swaps the session token and puts it back, so each test goes on as the
 * demo customer.
 */
#include <algorithm>

#include "CustomerLimits.h"
#include "ShopServerFixture.h"

namespace testshop {
namespace {

class AddressEndpoints : public ShopServerFixture {
protected:
    // The second demo customer, whose sign-in asOther performs; list runs in that session when
    // given this number.
    static constexpr std::int64_t kOtherCusNo = 10002;

    void SetUp() override {
        // The base SetUp runs first so the server and client that signIn posts through exist;
        // signing in then leaves every postJson of a test running as the demo customer.
        ShopServerFixture::SetUp();
        signIn(kDemoPhone, kDemoPassword);
    }
    // Runs the requests as the other demo customer.
    template <class Body>
    auto asOther(Body body) {
        // signIn replaces sessionToken, so the demo customer's token is kept here and restored
        // after body, before the result is returned.
        auto mine = sessionToken;
        signIn("13900139000", "shop2026");
        auto result = body();
        sessionToken = mine;
        return result;
    }

    nlohmann::json regions(const std::string& parent) {
        // The parent's code goes in the query; "0" asks for the top level, as the first test
        // shows.
        return envelopeOf(web->Get(("/Common/Addr?value=" + parent).c_str()));
    }
    // The customer's addresses, asked in the customer's own session.
    nlohmann::json list(std::int64_t cusNo = kDemoCusNo) {
        // Captures cusNo by reference, which is fine because the lambda runs before list returns.
        auto request = [&] {
            auto reply = postJson("/Account/CusAddressList", {{"CusNo", std::to_string(cusNo)}});
            EXPECT_EQ(reply["Code"], 200) << reply.dump();
            return reply["Data"];
        };
        // The list endpoint refuses a CusNo other than the session's customer (421 in the third
        // test), so another customer's list is asked in that customer's own session.
        return cusNo == kDemoCusNo ? request() : asOther(request);
    }
    // The add body as the app sends it: every value as text.
    static nlohmann::json newAddress() {
        // IsDefault "0" keeps a plain add from taking the default flag unless a test sets "1".
        return {{"CusNo", std::to_string(kDemoCusNo)}, {"Name", "赵新"}, {"Phone", "13712345678"},
                {"ProvinceId", "11"}, {"Province", "北京市"}, {"CityId", "1101"}, {"City", "北京市"},
                {"AreaId", "110101"}, {"Area", "东城区"}, {"StreetId", "110101001"}, {"Street", "东华门街道"},
                {"DetailAddr", "王府井大街 1 号"}, {"IsDefault", "0"}};
    }
    // The pointer points into addresses, so it is valid only while that json lives unchanged;
    // after addresses is reassigned the test looks the name up again. It is null when no address
    // has the name.
    static const nlohmann::json* byName(const nlohmann::json& addresses, const std::string& name) {
        for (auto& address : addresses)
            if (address["Name"] == name) return &address;
        return nullptr;
    }
    // The list returns IsDefault as a JSON boolean, while the add body sends "0" or "1" as text.
    static std::vector<std::string> defaults(const nlohmann::json& addresses) {
        std::vector<std::string> names;
        for (auto& address : addresses)
            if (address["IsDefault"] == true) names.push_back(address["Name"]);
        return names;
    }
};

TEST_F(AddressEndpoints, RegionsGoDownFromProvincesToStreets) {
    auto provinces = regions("0");
    ASSERT_EQ(provinces["Code"], 200) << provinces.dump();
    // 31 entries are expected at the top level.
    EXPECT_EQ(provinces["Data"].size(), 31u);
    EXPECT_EQ(provinces["Data"][0], (nlohmann::json{{"Value", 11}, {"Name", "北京市"}}));
    // A municipality's one city carries its name; each level lists real divisions.
    EXPECT_EQ(regions("31")["Data"], (nlohmann::json{{{"Value", 3101}, {"Name", "上海市"}}}));
    auto areas = regions("3101")["Data"];
    EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [](auto& a) { return a["Name"] == "徐汇区"; }));
    auto streets = regions("310104")["Data"];
    EXPECT_TRUE(std::any_of(streets.begin(), streets.end(),
                            [](auto& s) { return s["Value"] == 310104003 && s["Name"] == "天平路街道"; }));
    EXPECT_EQ(regions("310104003")["Data"], nlohmann::json::array());  // streets have nothing under them
    EXPECT_EQ(regions("99")["Data"], nlohmann::json::array());
    // A parent that is not a number is a malformed request, unlike an unknown numeric code, which
    // gives an empty list.
    EXPECT_EQ(regions("abc")["Code"], 400);
}

TEST_F(AddressEndpoints, AddUpdateDefaultAndDeleteChangeOnlyTheCustomersList) {
    auto start = list();
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(defaults(start), std::vector<std::string>{"王小维"});
    // This snapshot is compared whole at the end, to show the demo customer's changes never
    // touched the other list.
    const auto otherBefore = list(kOtherCusNo);

    // Added as the default, the new address takes the flag; its region names are the list's own.
    auto body = newAddress();
    body["IsDefault"] = "1";
    // The stored Area must still read as the list names area 110101, so the posted name text is
    // not kept.
    body["Area"] = "not what the list calls it";
    auto added = postJson("/Account/CusAddrAdd", body);
    ASSERT_EQ(added["Code"], 200) << added.dump();
    auto addresses = list();
    ASSERT_EQ(addresses.size(), 4u);
    // Adding with the flag moves the default: exactly one address is flagged, and it is the new
    // one.
    EXPECT_EQ(defaults(addresses), std::vector<std::string>{"赵新"});
    auto* stored = byName(addresses, "赵新");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["Area"], "东城区");
    // StreetId was posted as text and comes back as a number.
    EXPECT_EQ((*stored)["StreetId"], 110101001);
    // The list names the key AutoId, while the update and delete bodies send AutoID.
    const std::int64_t id = (*stored)["AutoId"];

    // The update sends ids as numbers; unflagged, the address gives the default up.
    auto update = newAddress();
    update["CusNo"] = kDemoCusNo;
    update["AutoID"] = id;
    update["Name"] = "赵新新";
    // Only ids change; the check below expects Province and Street to be filled from these ids.
    update["ProvinceId"] = 31, update["CityId"] = 3101, update["AreaId"] = 310104, update["StreetId"] = 310104003;
    ASSERT_EQ(postJson("/Account/CusAddrUpdate", update)["Code"], 200);
    addresses = list();
    stored = byName(addresses, "赵新新");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["Province"], "上海市");
    EXPECT_EQ((*stored)["Street"], "天平路街道");
    // The update body carries IsDefault "0", so the address loses the flag and no other address is
    // made default in its place.
    EXPECT_TRUE(defaults(addresses).empty());

    const std::int64_t other = (*byName(addresses, "李小莫"))["AutoId"];
    auto setDefault = postJson("/Account/CusAddrDefault", {{"CusNo", std::to_string(kDemoCusNo)}, {"AutoID", std::to_string(other)}});
    EXPECT_EQ(setDefault["Code"], 200);
    EXPECT_EQ(setDefault["Message"], "设置成功");
    EXPECT_EQ(defaults(list()), std::vector<std::string>{"李小莫"});

    auto removed = postJson("/Account/CusAddrDelete", {{"AutoID", std::to_string(id)}});  // the session names the customer
    EXPECT_EQ(removed["Code"], 200);
    EXPECT_EQ(removed["Message"], "删除成功");
    EXPECT_EQ(list().size(), 3u);
    EXPECT_EQ(list(kOtherCusNo), otherBefore);
}

TEST_F(AddressEndpoints, AnotherCustomersAddressIsNeitherChangedNorRemoved) {
    auto theirs = list(kOtherCusNo);
    ASSERT_EQ(theirs.size(), 1u);
    const std::string id = std::to_string(theirs[0]["AutoId"].get<std::int64_t>());
    const auto mine = std::to_string(kDemoCusNo);
    auto update = newAddress();
    update["AutoID"] = id;
    // Each mutating endpoint gets the demo session with an id owned by the other customer, and
    // each must answer 430 with the not-found message.
    for (auto& [path, body] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"/Account/CusAddrUpdate", update},
             {"/Account/CusAddrDefault", {{"CusNo", mine}, {"AutoID", id}}},
             {"/Account/CusAddrDelete", {{"CusNo", mine}, {"AutoID", id}}}}) {
        auto reply = postJson(path, body);
        EXPECT_EQ(reply["Code"], 430) << path;
        EXPECT_EQ(reply["Message"], "地址不存在");
    }
    EXPECT_EQ(list(kOtherCusNo), theirs);
    // Naming another customer, or no session, is refused; so is a request without its signature.
    EXPECT_EQ(postJson("/Account/CusAddressList", {{"CusNo", "10002"}})["Code"], 421);
    auto token = sessionToken;
    sessionToken.clear();
    EXPECT_EQ(postJson("/Account/CusAddrDelete", {{"AutoID", id}})["Code"], 420);
    sessionToken = token;
    // The false argument sends the request without its signature, which is answered 401.
    EXPECT_EQ(postJson("/Account/CusAddressList", {{"CusNo", mine}}, false)["Code"], 401);
    EXPECT_EQ(list(kOtherCusNo), theirs);
}

TEST_F(AddressEndpoints, WrongFieldsAreRefusedWithWhatToMend) {
    struct Case {
        const char* field;
        nlohmann::json value;
        int code;
        const char* message;
    } cases[] = {
        {"Name", "  ", 431, "请填写收货人"},
        {"Name", "收货人的名字写得实在太长了一共有二十一个字啊", 431, "收货人不能超过20个字"},
        {"Phone", "", 431, "请填写联系电话"},
        {"Phone", "1371234567", 417, "请输入正确的手机号码"},
        {"Phone", "137-1234-5678", 417, "请输入正确的手机号码"},
        {"AreaId", "310104", 431, "请选择所在地区"},   // an area of another city
        {"CityId", "0", 431, "请选择所在地区"},
        {"StreetId", "310104003", 431, "请选择街道"},  // a street of another area
        {"StreetId", nullptr, 431, "请选择街道"},
        {"DetailAddr", "", 431, "请填写详细地址"},
        {"DetailAddr", std::string(101, 'x'), 431, "详细地址不能超过100个字"},
        {"IsDefault", "yes", 400, "请求参数错误"},
        {"Name", nlohmann::json::array({"赵新"}), 400, "请求参数错误"},
    };
    for (auto& c : cases) {
        auto body = newAddress();
        body[c.field] = c.value;
        auto reply = postJson("/Account/CusAddrAdd", body);
        EXPECT_EQ(reply["Code"], c.code) << c.field << " " << c.value.dump();
        EXPECT_EQ(reply["Message"], c.message) << c.field << " " << c.value.dump();
    }
    // None of the refused adds was stored; the demo's three addresses remain.
    EXPECT_EQ(list().size(), 3u);
    auto longest = newAddress();
    // These are twenty CJK characters, 60 bytes in UTF-8. The name is accepted while the
    // 21-character one is refused, so the limit counts characters.
    longest["Name"] = "二十个字的名字二十个字的名字二十个字的名";
    longest["DetailAddr"] = std::string(100, 'x');
    EXPECT_EQ(postJson("/Account/CusAddrAdd", longest)["Code"], 200);
}

// Anyone can be a customer, so a customer keeps only so many addresses; beyond them an add
// is refused with the figure, the list stays as it was and may still be changed, and a
// removal makes room. Another customer adds as before.
TEST_F(AddressEndpoints, ACustomerKeepsOnlySoManyAddressesAndARemovalMakesRoom) {
    // The refusal message must carry this figure, taken from a default CustomerLimits.
    const auto most = CustomerLimits().addressesPerCustomer;
    const auto tooMany = "收货地址最多" + std::to_string(most) + "个";
    auto add = [&](const std::string& name) {
        auto body = newAddress();
        body["Name"] = name;
        return postJson("/Account/CusAddrAdd", body);
    };
    // Starts from the current count (three demo addresses) and adds until the cap, naming each by
    // the count it was added at.
    for (auto held = list().size(); held < most; ++held) ASSERT_EQ(add("收货人" + std::to_string(held))["Code"], 200) << held;
    const auto full = list();
    ASSERT_EQ(full.size(), most);

    // Both flags are refused at the cap, so asking for the default does not get round it.
    for (auto* flag : {"0", "1"}) {
        auto body = newAddress();
        body["IsDefault"] = flag;
        auto refused = postJson("/Account/CusAddrAdd", body);
        EXPECT_EQ(refused["Code"], 431) << flag << ": " << refused.dump();
        EXPECT_EQ(refused["Message"], tooMany) << flag;
    }
    // Equality of the whole list shows the refusals changed neither entries nor default flags.
    EXPECT_EQ(list(), full);
    auto update = newAddress();
    update["AutoID"] = full.back()["AutoId"];
    update["Name"] = "改过的名字";
    EXPECT_EQ(postJson("/Account/CusAddrUpdate", update)["Code"], 200);

    // The cap is per customer, so the second customer's add succeeds while the first is full.
    auto other = asOther([&] {
        auto body = newAddress();
        body["CusNo"] = std::to_string(kOtherCusNo);
        return postJson("/Account/CusAddrAdd", body);
    });
    EXPECT_EQ(other["Code"], 200) << other.dump();

    ASSERT_EQ(postJson("/Account/CusAddrDelete", {{"AutoID", std::to_string(full[1]["AutoId"].get<std::int64_t>())}})["Code"],
              200);
    // Deleting one entry frees exactly one slot: one add succeeds and the next is refused again.
    EXPECT_EQ(add("腾出的位置")["Code"], 200);
    EXPECT_EQ(add("再多一个")["Code"], 431);
    auto after = list();
    ASSERT_EQ(after.size(), most);
    // The new address is expected last in the list.
    EXPECT_EQ(after.back()["Name"], "腾出的位置");
}

}  // namespace
}  // namespace testshop
