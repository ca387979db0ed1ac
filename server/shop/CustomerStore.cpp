/*
 * Keeps customers in the shop's SQLite tables. Lookups by number, phone or social open id read the
 * same six columns through readCustomer, and sign-in compares a password against the stored hash.
 * Every write takes the database mutex, so an insert and the lastInsertId read after it belong
 * together. Password hashing runs before that lock is taken.
 */
#include "CustomerStore.h"

#include "PasswordHash.h"

namespace testshop {

namespace {

// The order matters: readCustomer reads columns 0 to 5 in this order, and signIn appends
// password_hash as column 6.
constexpr const char* kCustomerColumns = "cus_no, phone, nick_name, head_url, email, points";

CustomerRecord readCustomer(const Statement& row) {
    CustomerRecord customer;
    customer.cusNo = row.integer(0);
    customer.phone = row.text(1);
    customer.nickName = row.text(2);
    customer.headUrl = row.text(3);
    customer.email = row.text(4);
    customer.points = row.integer(5);
    return customer;
}

}  // namespace

CustomerStore::CustomerStore(ShopDatabase& database, int hashIterations)
    : database_(database), hashIterations_(hashIterations) {}

std::optional<CustomerRecord> CustomerStore::byCusNo(std::int64_t cusNo) {
    Statement query(database_, (std::string("SELECT ") + kCustomerColumns + " FROM customers WHERE cus_no = ?").c_str());
    query.bind(1, cusNo);
    if (!query.step()) return std::nullopt;
    return readCustomer(query);
}

std::optional<CustomerRecord> CustomerStore::byPhone(const std::string& phone) {
    Statement query(database_, (std::string("SELECT ") + kCustomerColumns + " FROM customers WHERE phone = ?").c_str());
    query.bind(1, phone);
    if (!query.step()) return std::nullopt;
    return readCustomer(query);
}

std::optional<CustomerRecord> CustomerStore::byOpenId(const std::string& openId) {
    // Only customers linked to this open id through social_accounts are found. The column list
    // repeats kCustomerColumns with a c. prefix and must stay in the same order.
    Statement query(database_, "SELECT c.cus_no, c.phone, c.nick_name, c.head_url, c.email, c.points "
                               "FROM social_accounts s JOIN customers c ON c.cus_no = s.cus_no WHERE s.open_id = ?");
    query.bind(1, openId);
    if (!query.step()) return std::nullopt;
    return readCustomer(query);
}

bool CustomerStore::signsInWithPassword(const std::string& phone) {
    // Customers made by social sign-in have a NULL hash, so they answer false here.
    Statement query(database_, "SELECT 1 FROM customers WHERE phone = ? AND password_hash IS NOT NULL");
    query.bind(1, phone);
    return query.step();
}

std::optional<CustomerRecord> CustomerStore::signIn(const std::string& phone, const std::string& password) {
    std::optional<CustomerRecord> customer;
    std::string storedHash;
    {
        // The inner scope ends the query before the slow hash comparison.
        Statement query(database_, (std::string("SELECT ") + kCustomerColumns +
                                   ", password_hash FROM customers WHERE phone = ? AND password_hash IS NOT NULL")
                                      .c_str());
        query.bind(1, phone);
        if (!query.step()) return std::nullopt;
        customer = readCustomer(query);
        storedHash = query.text(6);
    }
    // Hashing is slow on purpose; other requests go on meanwhile.
    if (!passwordMatches(password, storedHash)) return std::nullopt;
    return customer;
}

std::optional<CustomerRecord> CustomerStore::create(const CustomerRecord& customer, const std::string& password) {
    // Hashes outside the lock; createWithHash takes the lock only for the insert.
    return createWithHash(customer, hashPassword(password, hashIterations_));
}

std::optional<CustomerRecord> CustomerStore::createWithHash(const CustomerRecord& customer, const std::string& hash) {
    std::lock_guard lock(database_.mutex());
    Statement insert(database_, "INSERT INTO customers (cus_no, phone, password_hash, nick_name, head_url, email, points) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)");
    // A positive cusNo is stored as given. Zero or less binds NULL, so the database picks the
    // number.
    if (customer.cusNo > 0)
        insert.bind(1, customer.cusNo);
    else
        insert.bindNull(1);
    insert.bind(2, customer.phone).bind(3, hash).bind(4, customer.nickName).bind(5, customer.headUrl);
    insert.bind(6, customer.email).bind(7, customer.points);
    if (!insert.run()) return std::nullopt;
    CustomerRecord created = customer;
    // Read while the mutex is still held, so it is this insert's id even when the database chose
    // it.
    created.cusNo = database_.lastInsertId();
    return created;
}

CustomerRecord CustomerStore::socialCustomer(const std::string& openId, const std::string& accountType,
                                             const std::string& nickName, const std::string& headUrl) {
    std::lock_guard lock(database_.mutex());
    // The lookup and both inserts run under one lock, so a second sign-in with the same open id
    // gets the first one's customer instead of adding another.
    if (auto existing = byOpenId(openId)) return *existing;
    Statement insert(database_, "INSERT INTO customers (phone, password_hash, nick_name, head_url) VALUES (NULL, NULL, ?, ?)");
    insert.bind(1, nickName).bind(2, headUrl);
    if (!insert.run()) database_.fail("cannot add customer");
    CustomerRecord customer;
    // The new number links the social_accounts row below. A customer made here has no phone or
    // password, only a nickname and a picture.
    customer.cusNo = database_.lastInsertId();
    customer.nickName = nickName;
    customer.headUrl = headUrl;
    Statement link(database_, "INSERT INTO social_accounts (open_id, account_type, cus_no) VALUES (?, ?, ?)");
    link.bind(1, openId).bind(2, accountType).bind(3, customer.cusNo);
    if (!link.run()) database_.fail("cannot link social account");
    return customer;
}

bool CustomerStore::setPassword(const std::string& phone, const std::string& password) {
    // Hashed before locking, so the slow work does not hold up other writes.
    auto hash = hashPassword(password, hashIterations_);
    std::lock_guard lock(database_.mutex());
    Statement update(database_, "UPDATE customers SET password_hash = ? WHERE phone = ?");
    update.bind(1, hash).bind(2, phone);
    update.run();
    // False when no customer has this phone. changes() is read under the same lock, so it counts
    // only this update.
    return database_.changes() > 0;
}

bool CustomerStore::updateProfile(std::int64_t cusNo, const std::string& nickName, const std::string& headUrl) {
    std::lock_guard lock(database_.mutex());
    Statement update(database_, "UPDATE customers SET nick_name = ?, head_url = ? WHERE cus_no = ?");
    update.bind(1, nickName).bind(2, headUrl).bind(3, cusNo);
    update.run();
    // False for an unknown cusNo.
    return database_.changes() > 0;
}

}  // namespace testshop
