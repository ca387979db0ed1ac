/*
 * Stores customers' delivery addresses in the addresses table, each row keyed by auto_id and tied
 * to its customer by cus_no. Every statement filters on cus_no, so an id belonging to another
 * customer reads as absent. The writing calls hold the database mutex and keep a single default by
 * clearing the flag on all of the customer's rows before they set it on one. list and clearDefault
 * also run inside those locked calls, and reads and binds share one column order.
 */
#include "AddressStore.h"

namespace testshop {

namespace {

// This order fixes the indexes addressFromRow reads, from 0 for auto_id to 12 for is_default.
constexpr const char* kAddressColumns =
    "auto_id, name, phone, province_id, province, city_id, city, area_id, area, street_id, street, detail, is_default";

AddressRecord addressFromRow(const Statement& row) {
    AddressRecord address;
    address.autoId = row.integer(0);
    address.name = row.text(1);
    address.phone = row.text(2);
    address.provinceId = row.integer(3);
    address.province = row.text(4);
    address.cityId = row.integer(5);
    address.city = row.text(6);
    address.areaId = row.integer(7);
    address.area = row.text(8);
    address.streetId = row.integer(9);
    address.street = row.text(10);
    address.detail = row.text(11);
    // Any non-zero is_default counts as the default.
    address.isDefault = row.integer(12) != 0;
    return address;
}

// Binds the eleven fields from name to is_default, starting at the index given.
void bindFields(Statement& statement, int first, const AddressRecord& address) {
    // With first = 2, as add uses, name goes to parameter 2 and is_default to 13; with first = 1,
    // as update uses, is_default lands at 12, which leaves 13 and 14 for the WHERE clause.
    statement.bind(first, address.name).bind(first + 1, address.phone).bind(first + 2, address.provinceId);
    statement.bind(first + 3, address.province).bind(first + 4, address.cityId).bind(first + 5, address.city);
    statement.bind(first + 6, address.areaId).bind(first + 7, address.area).bind(first + 8, address.streetId);
    statement.bind(first + 9, address.street).bind(first + 10, address.detail);
    statement.bind(first + 11, std::int64_t{address.isDefault ? 1 : 0});
}

}  // namespace

AddressStore::AddressStore(ShopDatabase& database) : database_(database) {}

std::vector<AddressRecord> AddressStore::list(std::int64_t cusNo) {
    Statement query(database_,
                    (std::string("SELECT ") + kAddressColumns + " FROM addresses WHERE cus_no = ? ORDER BY auto_id").c_str());
    query.bind(1, cusNo);
    std::vector<AddressRecord> addresses;
    while (query.step()) addresses.push_back(addressFromRow(query));
    return addresses;
}

// When several rows carry the flag, ORDER BY auto_id LIMIT 1 picks the oldest of them.
std::optional<AddressRecord> AddressStore::defaultAddress(std::int64_t cusNo) {
    Statement query(database_, (std::string("SELECT ") + kAddressColumns +
                                " FROM addresses WHERE cus_no = ? AND is_default = 1 ORDER BY auto_id LIMIT 1")
                                   .c_str());
    query.bind(1, cusNo);
    if (!query.step()) return std::nullopt;
    return addressFromRow(query);
}

std::size_t AddressStore::count(std::int64_t cusNo) {
    Statement count(database_, "SELECT COUNT(*) FROM addresses WHERE cus_no = ?");
    count.bind(1, cusNo);
    // COUNT(*) yields a row even when the customer has no addresses and then answers 0; the
    // fallback 0 covers a step that gives no row.
    return count.step() ? static_cast<std::size_t>(count.integer(0)) : 0;
}

void AddressStore::clearDefault(std::int64_t cusNo) {
    Statement clear(database_, "UPDATE addresses SET is_default = 0 WHERE cus_no = ?");
    clear.bind(1, cusNo);
    clear.run();
}

std::int64_t AddressStore::add(std::int64_t cusNo, const AddressRecord& address) {
    // The lock is held across the emptiness check, clearDefault and the insert, so these run as
    // one step against other calls that take the same mutex.
    std::lock_guard lock(database_.mutex());
    AddressRecord stored = address;
    // list is used only to ask whether the customer has any address; the first one becomes the
    // default whatever the request said.
    if (list(cusNo).empty()) stored.isDefault = true;
    if (stored.isDefault) clearDefault(cusNo);
    Statement insert(database_, "INSERT INTO addresses (cus_no, name, phone, province_id, province, city_id, city, "
                                "area_id, area, street_id, street, detail, is_default) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, cusNo);
    bindFields(insert, 2, stored);
    if (!insert.run()) database_.fail("cannot add address");
    // lastInsertId is the auto_id of the row just inserted, and it becomes the new address's id.
    return database_.lastInsertId();
}

bool AddressStore::update(std::int64_t cusNo, const AddressRecord& address) {
    std::lock_guard lock(database_.mutex());
    // Ownership is checked before clearDefault, so an id of another customer's address neither
    // changes nor clears anything and answers false.
    Statement owned(database_, "SELECT 1 FROM addresses WHERE auto_id = ? AND cus_no = ?");
    owned.bind(1, address.autoId).bind(2, cusNo);
    if (!owned.step()) return false;
    if (address.isDefault) clearDefault(cusNo);
    Statement update(database_, "UPDATE addresses SET name = ?, phone = ?, province_id = ?, province = ?, "
                                "city_id = ?, city = ?, area_id = ?, area = ?, street_id = ?, street = ?, "
                                "detail = ?, is_default = ? WHERE auto_id = ? AND cus_no = ?");
    bindFields(update, 1, address);
    update.bind(13, address.autoId).bind(14, cusNo);
    update.run();
    return true;
}

bool AddressStore::remove(std::int64_t cusNo, std::int64_t autoId) {
    std::lock_guard lock(database_.mutex());
    Statement remove(database_, "DELETE FROM addresses WHERE auto_id = ? AND cus_no = ?");
    remove.bind(1, autoId).bind(2, cusNo);
    remove.run();
    // changes() counts the rows the DELETE removed, so 0 means the id is unknown or belongs to
    // another customer. Removing the default address leaves the customer with no flagged address.
    return database_.changes() > 0;
}

bool AddressStore::setDefault(std::int64_t cusNo, std::int64_t autoId) {
    std::lock_guard lock(database_.mutex());
    Statement owned(database_, "SELECT 1 FROM addresses WHERE auto_id = ? AND cus_no = ?");
    owned.bind(1, autoId).bind(2, cusNo);
    if (!owned.step()) return false;
    // Clearing every flag and then setting one leaves exactly this address flagged; calling it for
    // the current default keeps it the default.
    clearDefault(cusNo);
    Statement flag(database_, "UPDATE addresses SET is_default = 1 WHERE auto_id = ? AND cus_no = ?");
    flag.bind(1, autoId).bind(2, cusNo);
    flag.run();
    return true;
}

}  // namespace testshop
