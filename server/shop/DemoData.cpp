#include "DemoData.h"

#include "PasswordHash.h"

#include "GoodsDetailStore.h"
#include "GroupBuyStore.h"
#include "MessageEndpoints.h"
#include "RegionTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace testshop {

namespace {

// The file as JSON; null when the folder has no such file.
nlohmann::json readJsonFile(const std::filesystem::path& path) {
    if (!std::filesystem::exists(path)) return nullptr;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || parsed.is_discarded()) throw std::runtime_error("demo data: " + path.string() + " is not valid JSON");
    return parsed;
}

std::string textOf(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

std::int64_t numberOf(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

AddressRecord readDemoAddress(const nlohmann::json& object, const std::filesystem::path& path, ShopState& state) {
    AddressRecord address;
    address.name = textOf(object, "Name");
    address.phone = textOf(object, "Phone");
    address.provinceId = numberOf(object, "ProvinceId");
    address.province = textOf(object, "Province");
    address.cityId = numberOf(object, "CityId");
    address.city = textOf(object, "City");
    address.areaId = numberOf(object, "AreaId");
    address.area = textOf(object, "Area");
    address.streetId = numberOf(object, "StreetId");
    address.street = textOf(object, "Street");
    address.detail = textOf(object, "DetailAddr");
    auto flag = object.find("IsDefault");
    address.isDefault = flag != object.end() && flag->is_boolean() && flag->get<bool>();
    auto regions = state.regions();
    if (!regions->empty() && !regions->isChain({address.provinceId, address.cityId, address.areaId, address.streetId}))
        throw std::runtime_error("demo data: " + path.string() + ": the address of " + address.name +
                                 " names no province, city, area and street of the region list");
    return address;
}

// The customers made in this run; a kept database keeps what it held.
std::vector<std::int64_t> loadCustomers(const std::filesystem::path& path, ShopState& state) {
    std::vector<std::int64_t> made;
    auto list = readJsonFile(path);
    if (list.is_null()) return made;
    if (!list.is_array()) throw std::runtime_error("demo data: " + path.string() + " must hold a list of customers");
    for (auto& entry : list) {
        if (!entry.is_object() || textOf(entry, "Phone").empty() || textOf(entry, "Password").empty())
            throw std::runtime_error("demo data: " + path.string() + ": every customer needs Phone and Password");
        CustomerRecord customer;
        customer.cusNo = numberOf(entry, "CusNo");
        customer.phone = textOf(entry, "Phone");
        customer.nickName = textOf(entry, "NickName");
        customer.headUrl = textOf(entry, "HeadUrl");
        customer.email = textOf(entry, "email");
        customer.points = numberOf(entry, "Points");
        // A kept database already has the demo customers; they are not loaded twice.
        if (state.customers.byPhone(customer.phone)) continue;
        // A hash kept in the data saves the start the slow hashing, when it was made the way
        // this shop hashes; a shop set to hash otherwise (the tests' cheaper one) hashes afresh.
        auto storedHash = textOf(entry, "PasswordHash");
        auto created = hashIterationsOf(storedHash) == state.customers.hashIterations()
                           ? state.customers.createWithHash(customer, storedHash)
                           : state.customers.create(customer, textOf(entry, "Password"));
        if (!created) throw std::runtime_error("demo data: customer " + customer.phone + " clashes with a stored one");
        made.push_back(created->cusNo);
        // "Address" is the one default address; "Addresses" a list, each flagged by IsDefault.
        if (entry.contains("Address") && entry["Address"].is_object()) {
            auto address = readDemoAddress(entry["Address"], path, state);
            address.isDefault = true;
            state.addresses.add(created->cusNo, address);
        }
        // "Favourites": goods ids, the newest first.
        if (entry.contains("Favourites")) {
            auto& favourites = entry["Favourites"];
            if (!favourites.is_array())
                throw std::runtime_error("demo data: " + path.string() + ": Favourites must be a list of goods ids");
            for (auto id = favourites.rbegin(); id != favourites.rend(); ++id) {
                if (!id->is_number_integer())
                    throw std::runtime_error("demo data: " + path.string() + ": Favourites must be a list of goods ids");
                state.favourites.add(created->cusNo, id->get<std::int64_t>());
            }
        }
        if (entry.contains("Addresses")) {
            if (!entry["Addresses"].is_array())
                throw std::runtime_error("demo data: " + path.string() + ": Addresses must be a list");
            for (auto& address : entry["Addresses"]) {
                if (!address.is_object())
                    throw std::runtime_error("demo data: " + path.string() + ": every address must be an object");
                state.addresses.add(created->cusNo, readDemoAddress(address, path, state));
            }
        }
    }
    return made;
}

// Demo times are given as whole days before the shop's start ("DaysAgo", 1 or more) and a
// time of day ("Time"), so that what happened always lies in the past: "yyyy-MM-dd <Time>",
// China time. Answers "" when the entry gives no "DaysAgo".
std::string pastTime(const nlohmann::json& entry, std::int64_t now, const std::function<void(const std::string&)>& fail) {
    if (!entry.contains("DaysAgo")) return "";
    auto days = numberOf(entry, "DaysAgo");
    auto time = textOf(entry, "Time");
    if (days < 1 || time.empty()) fail("DaysAgo must be 1 or more and Time a time of day: " + entry.dump());
    return chinaDateTime(now - days * 24 * 3600).substr(0, 10) + " " + time;
}

bool flagOf(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return false;
    if (found->is_boolean()) return found->get<bool>();
    return found->is_number_integer() && found->get<std::int64_t>() != 0;
}

OrderLine readOrderLine(const nlohmann::json& object) {
    OrderLine line;
    line.productId = textOf(object, "Product_ID");
    line.name = textOf(object, "Name");
    line.imgUrl = textOf(object, "ImgUrl");
    line.colorId = textOf(object, "Color_id");
    line.colorName = textOf(object, "Color_Nm");
    line.styleId = textOf(object, "Style_id");
    line.styleName = textOf(object, "Style_Nm");
    line.count = numberOf(object, "OrderNum");
    line.price = textOf(object, "OrderPrice");
    line.oldPrice = textOf(object, "OrderOldPrice");
    line.canReview = flagOf(object, "CanReview");
    return line;
}

// "VL", the creation date's digits and the four-digit serial, as the shop numbers orders.
std::string demoOrderNo(const std::string& createTime, const std::string& serial,
                        const std::function<void(const std::string&)>& fail) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (serial.size() != 4 || !std::all_of(serial.begin(), serial.end(), digit))
        fail("OrderSerial must be four digits: \"" + serial + "\"");
    std::string date;
    for (char c : createTime.substr(0, 10))
        if (digit(c)) date += c;
    if (date.size() != 8) fail("an order needs DaysAgo and Time, or CreateTime: \"" + createTime + "\"");
    return "VL" + date + serial;
}

// Demo orders, one object each in the form the order list answers, with the customer's CusNo,
// dated by "DaysAgo" and "Time" and numbered from that date and "OrderSerial". A shipped one
// has its logistics page. Only the customers made in this run get theirs: a kept database
// has them already, under the numbers of the day they were loaded.
void loadOrders(const std::filesystem::path& path, const std::vector<std::int64_t>& made, ShopState& state) {
    auto list = readJsonFile(path);
    if (list.is_null()) return;
    auto fail = [&](const std::string& what) { throw std::runtime_error("demo data: " + path.string() + ": " + what); };
    if (!list.is_array()) fail("must hold a list of orders");
    for (auto& entry : list) {
        if (!entry.is_object()) fail("every order must be an object");
        OrderRecord order;
        if (entry.contains("OrderNo")) fail("give OrderSerial, not OrderNo: the number is made from the creation date");
        order.createTime = pastTime(entry, state.now(), fail);
        if (order.createTime.empty()) order.createTime = textOf(entry, "CreateTime");
        order.orderNo = demoOrderNo(order.createTime, textOf(entry, "OrderSerial"), fail);
        order.cusNo = numberOf(entry, "CusNo");
        order.state = static_cast<int>(numberOf(entry, "OrderCate"));
        if (!state.customers.byCusNo(order.cusNo)) fail("order " + order.orderNo + " needs a known CusNo");
        if (order.state < OrderPaid || order.state > OrderAwaitingPayment) fail("order " + order.orderNo + " has no known state");
        if (std::find(made.begin(), made.end(), order.cusNo) == made.end()) continue;
        order.shipped = flagOf(entry, "Issend");
        order.expressUrl = order.shipped ? expressPath(order.orderNo) : "";
        order.ticketFee = textOf(entry, "TicketFee");
        order.ticket = entry.contains("TicketInfo") && entry["TicketInfo"].is_object() ? entry["TicketInfo"] : nullptr;
        auto& a = order.address;
        a.name = textOf(entry, "ReceiveMan");
        a.phone = textOf(entry, "Phone");
        a.provinceId = numberOf(entry, "ProvinceId");
        a.province = textOf(entry, "Province");
        a.cityId = numberOf(entry, "CityId");
        a.city = textOf(entry, "City");
        a.areaId = numberOf(entry, "AreaId");
        a.area = textOf(entry, "Area");
        a.streetId = numberOf(entry, "StreetId");
        a.street = textOf(entry, "Street");
        a.detail = textOf(entry, "DetailAddress");
        if (!entry.contains("OrderDetail") || !entry["OrderDetail"].is_array()) fail("order " + order.orderNo + " has no lines");
        for (auto& line : entry["OrderDetail"]) {
            if (!line.is_object()) fail("order " + order.orderNo + ": every line must be an object");
            order.lines.push_back(readOrderLine(line));
        }
        state.orders.add(order);
    }
}

// Demo messages, one object each in the form the message centre answers, with the customer's CusNo,
// dated by "DaysAgo" and "Time".
void loadMessages(const std::filesystem::path& path, ShopState& state) {
    auto list = readJsonFile(path);
    if (list.is_null()) return;
    auto fail = [&](const std::string& what) { throw std::runtime_error("demo data: " + path.string() + ": " + what); };
    if (!list.is_array()) fail("must hold a list of messages");
    for (auto& entry : list) {
        if (!entry.is_object()) fail("every message must be an object");
        if (auto shown = pastTime(entry, state.now(), fail); !shown.empty()) entry["CreateTimeStr"] = shown;
        auto message = readMessage(entry);
        if (message.id <= 0 || !state.customers.byCusNo(message.cusNo)) fail("a message needs an ID and a known CusNo");
        if (message.title.empty()) fail("message " + std::to_string(message.id) + " has no Title");
        // A kept database already has them.
        state.messages.add(message);
    }
}

}  // namespace

// held-promotions.json: per customer (CusNo), the coupons held, each "TicketRuleID" collected
// "CollectedDaysAgo" days before the shop's clock and maybe "Used", and the points bill, each
// line "DaysAgo", "Point" and "Memo", oldest first. The bill is the history of the customer's
// "Points", so it does not move the total.
void loadHeldPromotions(const std::filesystem::path& path, const std::vector<std::int64_t>& made, ShopState& state) {
    auto list = readJsonFile(path);
    if (list.is_null()) return;
    auto fail = [&](const std::string& what) { throw std::runtime_error("demo data: " + path.string() + ": " + what); };
    if (!list.is_array()) fail("must hold a list of customers");
    constexpr std::int64_t kDay = 24 * 3600;
    auto now = state.now();
    GoodsDetailStore rules(state.database);
    for (auto& entry : list) {
        if (!entry.is_object()) fail("every entry must be an object");
        auto cusNo = numberOf(entry, "CusNo");
        if (std::find(made.begin(), made.end(), cusNo) == made.end()) continue;
        auto tickets = entry.value("Tickets", nlohmann::json::array());
        auto bill = entry.value("PointBill", nlohmann::json::array());
        if (!tickets.is_array() || !bill.is_array()) fail("Tickets and PointBill must be lists");
        for (auto& ticket : tickets) {
            if (!ticket.is_object()) fail("every ticket must be an object");
            auto rule = rules.ticketRule(textOf(ticket, "TicketRuleID"));
            if (!rule) fail("a ticket names no coupon rule: " + ticket.dump());
            auto number = state.tickets.add(cusNo, rule->id, now - numberOf(ticket, "CollectedDaysAgo") * kDay,
                                            rule->validDays);
            if (flagOf(ticket, "Used")) state.tickets.setUsed(number, true);
        }
        for (auto& line : bill) {
            if (!line.is_object()) fail("every points line must be an object");
            state.points.addHistory(cusNo, {chinaDate(now - numberOf(line, "DaysAgo") * kDay), numberOf(line, "Point"),
                                            textOf(line, "Memo")});
        }
    }
}

void loadDemoData(const std::string& folder, ShopState& state) {
    std::filesystem::path root(folder);
    if (!std::filesystem::is_directory(root)) throw std::runtime_error("demo data: no folder " + folder);
    auto version = readJsonFile(root / "version.json");
    if (!version.is_null()) {
        if (!version.is_object()) throw std::runtime_error("demo data: version.json must hold one record");
        state.setVersionRecord(version);
    }
    auto shipping = readJsonFile(root / "shipping.json");
    if (!shipping.is_null()) {
        try {
            state.setShippingRule(ShippingRule::fromJson(shipping));
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(std::string("demo data: shipping.json: ") + error.what());
        }
    }
    auto regions = root / "regions" / "regions.tsv";
    if (std::filesystem::exists(regions)) state.setRegions(RegionTable::load(regions.string()));
    state.catalogue.load(root / "catalogue", state.now());
    // The rest is one transaction: one write of the log instead of one per row.
    std::lock_guard loading(state.database.mutex());
    auto made = loadCustomers(root / "customers.json", state);
    state.groupBuys.load(root / "groupbuys.json", state.now());
    loadOrders(root / "orders.json", made, state);
    state.orders.keepMissingShippingTimes(state.now());
    loadHeldPromotions(root / "held-promotions.json", made, state);
    loadMessages(root / "messages.json", state);
    auto agent = readJsonFile(root / "chat" / "agent.json");
    if (!agent.is_null()) {
        try {
            state.chatAgent.load(agent);
        } catch (const std::runtime_error& error) {
            throw std::runtime_error(std::string("demo data: chat/agent.json: ") + error.what());
        }
    }
}

}  // namespace testshop
