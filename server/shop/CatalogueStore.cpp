/*
 * Builds the demo catalogue from JSON files into SQLite and answers the catalogue's queries. The
 * constructor drops and recreates every catalogue table. load() then either records only the start
 * time or copies every table from a prebuilt database. readyCatalogue names that database by an
 * MD5 of the schema and the files, builds it once with the Loader, and reuses it after that. The
 * Loader reads the files in a fixed order, because later files refer to classes and brands read
 * earlier. Queries are built only from fixed SQL fragments and bind the caller's values, and goods
 * summaries are read through one shared column list.
 */
#include "CatalogueStore.h"

#include "HexText.h"

#include <openssl/evp.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace testshop {

namespace {

// Each run drops and recreates every table it names, so catalogue rows never survive a load. price
// is kept as text for display, and price_cents is the integer that the price orderings and indexes
// use. search_text holds the words that keyword search matches.
const char* const kCatalogueSchema = R"SQL(
DROP TABLE IF EXISTS classes; DROP TABLE IF EXISTS brands; DROP TABLE IF EXISTS goods;
DROP TABLE IF EXISTS goods_images; DROP TABLE IF EXISTS goods_options; DROP TABLE IF EXISTS goods_params;
DROP TABLE IF EXISTS goods_desc_items; DROP TABLE IF EXISTS goods_gifts; DROP TABLE IF EXISTS albums;
DROP TABLE IF EXISTS album_goods; DROP TABLE IF EXISTS hot_words; DROP TABLE IF EXISTS feeds;
DROP TABLE IF EXISTS ticket_rules; DROP TABLE IF EXISTS reviews; DROP TABLE IF EXISTS catalogue_start;
CREATE TABLE classes (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL, level INTEGER NOT NULL,
    name TEXT NOT NULL, img_url TEXT NOT NULL, banner TEXT NOT NULL, banner_class_id INTEGER NOT NULL,
    position INTEGER NOT NULL);
CREATE TABLE brands (id INTEGER PRIMARY KEY, name TEXT NOT NULL, img_url TEXT NOT NULL, top_class_id INTEGER NOT NULL,
    ends_after_hours INTEGER NOT NULL);
CREATE TABLE goods (id INTEGER PRIMARY KEY, name TEXT NOT NULL, class_id INTEGER NOT NULL,
    sub_class_id INTEGER NOT NULL, top_class_id INTEGER NOT NULL, brand_id INTEGER NOT NULL,
    price TEXT NOT NULL, price_cents INTEGER NOT NULL, market_price TEXT NOT NULL, discount TEXT NOT NULL,
    img_url TEXT NOT NULL, postage TEXT NOT NULL, points INTEGER NOT NULL, sell_count INTEGER NOT NULL,
    fav_count INTEGER NOT NULL, on_sale TEXT NOT NULL, purchase_limit INTEGER NOT NULL,
    have_ticket INTEGER NOT NULL, desc_html TEXT NOT NULL, search_text TEXT NOT NULL);
CREATE INDEX goods_by_class ON goods(class_id);
CREATE INDEX goods_by_sub_class ON goods(sub_class_id);
CREATE INDEX goods_by_top_class ON goods(top_class_id);
CREATE INDEX goods_by_brand ON goods(brand_id, price_cents);
CREATE INDEX goods_newest ON goods(on_sale DESC, id);
CREATE INDEX goods_best_selling ON goods(sell_count DESC, id);
CREATE INDEX goods_by_price ON goods(price_cents, id);
CREATE INDEX goods_dearest ON goods(price_cents DESC, id);
CREATE TABLE goods_images (goods_id INTEGER NOT NULL, position INTEGER NOT NULL, url TEXT NOT NULL,
    PRIMARY KEY (goods_id, position));
CREATE TABLE goods_options (goods_id INTEGER NOT NULL, color_id TEXT NOT NULL, color_name TEXT NOT NULL,
    style_id TEXT NOT NULL, style_name TEXT NOT NULL, stock INTEGER NOT NULL,
    PRIMARY KEY (goods_id, color_id, style_id));
CREATE TABLE goods_params (goods_id INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
    value TEXT NOT NULL, PRIMARY KEY (goods_id, position));
CREATE TABLE goods_desc_items (goods_id INTEGER NOT NULL, position INTEGER NOT NULL, type INTEGER NOT NULL,
    content TEXT NOT NULL, img_width INTEGER NOT NULL, img_height INTEGER NOT NULL, PRIMARY KEY (goods_id, position));
CREATE TABLE goods_gifts (goods_id INTEGER NOT NULL, position INTEGER NOT NULL, gift_id INTEGER NOT NULL,
    PRIMARY KEY (goods_id, position));
CREATE TABLE albums (id INTEGER PRIMARY KEY, title TEXT NOT NULL, img_url TEXT NOT NULL,
    ends_after_hours INTEGER NOT NULL);
CREATE TABLE album_goods (album_id INTEGER NOT NULL, position INTEGER NOT NULL, goods_id INTEGER NOT NULL,
    PRIMARY KEY (album_id, position));
CREATE TABLE hot_words (position INTEGER PRIMARY KEY, word TEXT NOT NULL);
CREATE TABLE feeds (name TEXT PRIMARY KEY, body TEXT NOT NULL);
CREATE TABLE ticket_rules (id TEXT PRIMARY KEY, title TEXT NOT NULL, amount TEXT NOT NULL,
    spend_limit TEXT NOT NULL, ticket_type TEXT NOT NULL, valid_days INTEGER NOT NULL, position INTEGER NOT NULL,
    new_customers_only INTEGER NOT NULL);
CREATE TABLE reviews (goods_id INTEGER NOT NULL, position INTEGER NOT NULL, nick_name TEXT NOT NULL,
    head_url TEXT NOT NULL, days_ago INTEGER NOT NULL, review_text TEXT NOT NULL, imgs TEXT NOT NULL,
    PRIMARY KEY (goods_id, position));
CREATE TABLE catalogue_start (seconds INTEGER NOT NULL);
)SQL";

// Can run a script of several statements. An error message from SQLite is freed and thrown as a
// DatabaseError beginning "catalogue: ".
void executeCatalogueSql(ShopDatabase& database, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(database.handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(std::string("catalogue: ") + message);
    }
}

// Several shops in one process (one per test) read the same files: each is parsed once.
const nlohmann::json& parsedFile(const std::filesystem::path& path) {
    // The cache is keyed by the path's text and guarded by its own mutex. Entries are never
    // removed, so the returned reference stays valid for the rest of the process.
    static std::mutex mutex;
    static std::map<std::string, nlohmann::json> parsed;
    std::lock_guard lock(mutex);
    auto found = parsed.find(path.string());
    if (found != parsed.end()) return found->second;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing.
    auto value = nlohmann::json::parse(text.str(), nullptr, false);
    // A failed read is also stored as discarded, so readFile reports it the same way as bad JSON.
    if (!in) value = nlohmann::json(nlohmann::json::value_t::discarded);
    return parsed.emplace(path.string(), std::move(value)).first->second;
}

const nlohmann::json& readFile(const std::filesystem::path& path, nlohmann::json::value_t kind) {
    static const nlohmann::json noList = nlohmann::json::array(), noObject = nlohmann::json::object();
    // A file that does not exist counts as an empty list or object, so a folder may leave files
    // out. A file that exists must parse, and must be of the expected kind.
    if (!std::filesystem::exists(path)) return kind == nlohmann::json::value_t::array ? noList : noObject;
    const auto& parsed = parsedFile(path);
    if (parsed.is_discarded() || parsed.type() != kind)
        throw std::runtime_error("demo data: " + path.string() + " is not the JSON " +
                                 (kind == nlohmann::json::value_t::array ? "list" : "object") + " it should be");
    return parsed;
}

// Accepts a string as it is, and gives a number as its JSON text, so 12 gives "12" and 1.5 gives
// "1.5". A missing key or any other kind gives "".
std::string text(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return "";
}

// A string is read as leading base-10 digits by strtoll: "42abc" gives 42 and "abc" gives 0. A
// missing key or any other kind gives 0.
std::int64_t number(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end()) return 0;
    if (found->is_number()) return found->get<std::int64_t>();
    if (found->is_string()) return std::strtoll(found->get<std::string>().c_str(), nullptr, 10);
    return 0;
}

// A member without copying it; an empty list or object when it is missing or of another kind.
const nlohmann::json& listAt(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none = nlohmann::json::array();
    auto found = object.find(key);
    return found != object.end() && found->is_array() ? *found : none;
}

// The object counterpart of listAt, used for a goods' Desc.
const nlohmann::json& objectAt(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none = nlohmann::json::object();
    auto found = object.find(key);
    return found != object.end() && found->is_object() ? *found : none;
}

// Only a real JSON true counts. The string "true" or the number 1 gives false.
bool flag(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

// Rounds to whole cents: "19.99" gives 1999. Text that is not a number gives 0.
std::int64_t cents(const std::string& price) { return std::llround(std::strtod(price.c_str(), nullptr) * 100); }

// Made only for tail, that is third-level, classes. A goods must name one of these, and the goods
// takes its sub and top class ids from here.
struct ClassPath {
    std::int64_t top = 0, sub = 0;
    std::string names;  // the tail's, sub's and top's names, for keyword search
};

class Loader {
public:
    Loader(ShopDatabase& database, const std::filesystem::path& folder) : db_(database), folder_(folder) {}

    // The order is needed. loadBrands finds top classes by name in the classes table. loadGoods
    // needs paths_ from loadClasses and brandNames_ from loadBrands.
    void run() {
        loadClasses();
        loadBrands();
        loadGoods();
        loadAlbums();
        loadHotWords();
        loadFeeds();
        loadTicketRules();
        loadReviews();
    }

private:
    const nlohmann::json& file(const char* name, nlohmann::json::value_t kind) { return readFile(folder_ / name, kind); }
    [[noreturn]] void fault(const char* name, const std::string& what) {
        throw std::runtime_error("demo data: " + (folder_ / name).string() + ": " + what);
    }

    void loadClasses() {
        Statement insert(db_, "INSERT INTO classes VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        // Every class needs a positive ID and a Name. A repeated ID breaks the primary key, and
        // the failed insert becomes a fault naming that ID. reset() clears the statement so it can
        // be bound again for the next class.
        auto add = [&](const nlohmann::json& entry, std::int64_t parent, int level, int position) {
            if (!entry.is_object() || number(entry, "ID") <= 0 || text(entry, "Name").empty())
                fault("classes.json", "every class needs an ID and a Name");
            insert.bind(1, number(entry, "ID")).bind(2, parent).bind(3, std::int64_t(level));
            insert.bind(4, text(entry, "Name")).bind(5, text(entry, "ImgUrl")).bind(6, text(entry, "Banner"));
            insert.bind(7, number(entry, "BannerClass")).bind(8, std::int64_t(position));
            if (!insert.run()) fault("classes.json", "class " + text(entry, "ID") + " appears twice");
            insert.reset();
        };
        // One counter runs over all levels in file order. A class's position is therefore unique
        // and keeps siblings in the order the file gives.
        int position = 0;
        for (auto& top : file("classes.json", nlohmann::json::value_t::array)) {
            add(top, 0, 1, position++);
            for (auto& sub : listAt(top, "Subs")) {
                add(sub, number(top, "ID"), 2, position++);
                for (auto& tail : listAt(sub, "Tails")) {
                    add(tail, number(sub, "ID"), 3, position++);
                    // Only tail classes get a path. For example, tail "Shirts" in sub "Men" in top
                    // "Clothes" gives the names "Shirts Men Clothes".
                    paths_[number(tail, "ID")] = {number(top, "ID"), number(sub, "ID"),
                                                  text(tail, "Name") + " " + text(sub, "Name") + " " + text(top, "Name")};
                }
            }
        }
    }

    void loadBrands() {
        // The top class is looked up by name among level-1 classes. An unknown name gives NULL,
        // which the NOT NULL column rejects, so the insert fails and becomes a fault.
        Statement insert(db_, "INSERT INTO brands VALUES (?, ?, ?, (SELECT id FROM classes WHERE level = 1 AND name = ?), ?)");
        for (auto& brand : file("brands.json", nlohmann::json::value_t::array)) {
            insert.bind(1, number(brand, "ID")).bind(2, text(brand, "Name")).bind(3, text(brand, "ImgUrl"));
            insert.bind(4, text(brand, "TopClass")).bind(5, number(brand, "EndsAfterHours"));
            if (!insert.run()) fault("brands.json", "brand " + text(brand, "ID") + " is not a brand of a known class");
            insert.reset();
            // Reached only after a successful insert, because fault throws.
            brandNames_[number(brand, "ID")] = text(brand, "Name");
        }
    }

    void loadGoods() {
        Statement goods(db_, "INSERT INTO goods VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Statement image(db_, "INSERT INTO goods_images VALUES (?, ?, ?)");
        Statement option(db_, "INSERT INTO goods_options VALUES (?, ?, ?, ?, ?, ?)");
        Statement param(db_, "INSERT INTO goods_params VALUES (?, ?, ?, ?)");
        Statement item(db_, "INSERT INTO goods_desc_items VALUES (?, ?, ?, ?, ?, ?)");
        Statement gift(db_, "INSERT INTO goods_gifts VALUES (?, ?, ?)");
        for (auto& entry : file("goods.json", nlohmann::json::value_t::array)) {
            auto id = number(entry, "ID");
            // paths_ holds only tail classes, so a goods filed under a sub or top class id is
            // refused.
            auto path = paths_.find(number(entry, "ClassID"));
            if (id <= 0 || text(entry, "Name").empty() || path == paths_.end())
                fault("goods.json", "goods " + text(entry, "ID") + " needs an ID, a Name and a known tail ClassID");
            auto brand = brandNames_.find(number(entry, "BrandID"));
            // An unknown BrandID is still stored as it is, but adds no brand name to the search
            // text.
            std::string brandName = brand != brandNames_.end() ? brand->second : "";
            auto price = text(entry, "Price");
            const auto& desc = objectAt(entry, "Desc");
            goods.bind(1, id).bind(2, text(entry, "Name")).bind(3, number(entry, "ClassID"));
            goods.bind(4, path->second.sub).bind(5, path->second.top).bind(6, number(entry, "BrandID"));
            goods.bind(7, price).bind(8, cents(price)).bind(9, text(entry, "MarketPrice"));
            goods.bind(10, text(entry, "Discount")).bind(11, text(entry, "ImgUrl")).bind(12, text(entry, "Postage"));
            goods.bind(13, number(entry, "Points")).bind(14, number(entry, "SellCount"));
            goods.bind(15, number(entry, "FavCount")).bind(16, text(entry, "OnSale")).bind(17, number(entry, "Limit"));
            goods.bind(18, std::int64_t(flag(entry, "HaveTicket"))).bind(19, text(desc, "Html"));
            // The search text is the goods' name, then its class names from tail to top, then the
            // brand name, separated by spaces.
            goods.bind(20, text(entry, "Name") + " " + path->second.names + " " + brandName);
            if (!goods.run()) fault("goods.json", "goods " + std::to_string(id) + " appears twice");
            goods.reset();
            int position = 0;
            for (auto& url : listAt(entry, "Imgs")) {
                if (!url.is_string()) continue;
                // Entries that are not strings are skipped without using up a position, so
                // positions stay 0, 1, 2 and so on. The result of run is not checked.
                image.bind(1, id).bind(2, std::int64_t(position++)).bind(3, url.get<std::string>()).run();
                image.reset();
            }
            // Options have no position. A repeated colour and style pair breaks the primary key
            // and becomes a fault.
            for (auto& o : listAt(entry, "Options")) {
                option.bind(1, id).bind(2, text(o, "Color_ID")).bind(3, text(o, "Color_Nm"));
                option.bind(4, text(o, "Style_ID")).bind(5, text(o, "Style_Nm")).bind(6, number(o, "Stock"));
                if (!option.run()) fault("goods.json", "goods " + std::to_string(id) + " repeats an option");
                option.reset();
            }
            position = 0;
            for (auto& p : listAt(entry, "Params")) {
                param.bind(1, id).bind(2, std::int64_t(position++)).bind(3, text(p, "Name")).bind(4, text(p, "Value")).run();
                param.reset();
            }
            position = 0;
            for (auto& d : listAt(desc, "Items")) {
                item.bind(1, id).bind(2, std::int64_t(position++)).bind(3, number(d, "Type")).bind(4, text(d, "Content"));
                item.bind(5, number(d, "ImgWidth")).bind(6, number(d, "ImgHeight")).run();
                item.reset();
            }
            position = 0;
            for (auto& g : listAt(entry, "Gifts")) {
                // Only integer ids are kept as gifts. They are not checked against the goods
                // table.
                if (!g.is_number_integer()) continue;
                gift.bind(1, id).bind(2, std::int64_t(position++)).bind(3, g.get<std::int64_t>()).run();
                gift.reset();
            }
        }
    }

    void loadAlbums() {
        Statement album(db_, "INSERT INTO albums VALUES (?, ?, ?, ?)");
        Statement member(db_, "INSERT INTO album_goods VALUES (?, ?, ?)");
        for (auto& entry : file("albums.json", nlohmann::json::value_t::array)) {
            auto id = number(entry, "ID");
            album.bind(1, id).bind(2, text(entry, "Title")).bind(3, text(entry, "ImgUrl"));
            album.bind(4, number(entry, "EndsAfterHours"));
            // Because of short-circuiting, an ID of zero or less faults before the insert runs. A
            // repeated ID fails the insert and gives the same fault.
            if (id <= 0 || !album.run()) fault("albums.json", "album " + text(entry, "ID") + " needs an ID of its own");
            album.reset();
            std::int64_t position = 0;
            for (auto& goodsId : listAt(entry, "Goods")) {
                if (!goodsId.is_number_integer()) continue;
                // An album's goods ids are not checked against the goods table, so an unknown id
                // simply joins nothing in goodsSql.
                member.bind(1, id).bind(2, position++).bind(3, goodsId.get<std::int64_t>()).run();
                member.reset();
            }
        }
    }

    void loadHotWords() {
        Statement insert(db_, "INSERT INTO hot_words VALUES (?, ?)");
        std::int64_t position = 0;
        for (auto& word : file("hotwords.json", nlohmann::json::value_t::array)) {
            if (!word.is_string()) continue;
            insert.bind(1, position++).bind(2, word.get<std::string>()).run();
            insert.reset();
        }
    }

    void loadFeeds() {
        const auto& home = file("home.json", nlohmann::json::value_t::object);
        // The whole home.json is stored as its dumped text under the name 'home', and document()
        // returns it. A missing file stores "{}".
        Statement insert(db_, "INSERT INTO feeds VALUES ('home', ?)");
        insert.bind(1, home.dump()).run();
    }

    void loadTicketRules() {
        Statement rule(db_, "INSERT INTO ticket_rules VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        std::int64_t position = 0;
        for (auto& r : file("tickets.json", nlohmann::json::value_t::array)) {
            rule.bind(1, text(r, "TicketRuleID")).bind(2, text(r, "Title")).bind(3, text(r, "Amount"));
            rule.bind(4, text(r, "Limit")).bind(5, text(r, "TicketType")).bind(6, number(r, "ValidDays"));
            // The position keeps the file's order of the rules. The flag is stored as 0 or 1.
            rule.bind(7, position++).bind(8, std::int64_t(flag(r, "NewCustomersOnly")));
            if (!rule.run()) fault("tickets.json", "ticket rule " + text(r, "TicketRuleID") + " appears twice");
            rule.reset();
        }
    }

    // Each entry {ProductID, Reviews: [{NickName, HeadUrl, DaysAgo, ReviewText, Imgs}]}, newest first; a
    // review is dated DaysAgo days before the shop's start.
    void loadReviews() {
        Statement insert(db_, "INSERT INTO reviews VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (auto& entry : file("reviews.json", nlohmann::json::value_t::array)) {
            auto goodsId = number(entry, "ProductID");
            std::int64_t position = 0;
            for (auto& r : listAt(entry, "Reviews")) {
                // Only the string entries of Imgs are kept, stored as the text of a JSON list.
                nlohmann::json pictures = nlohmann::json::array();
                for (auto& url : listAt(r, "Imgs"))
                    if (url.is_string()) pictures.push_back(url);
                insert.bind(1, goodsId).bind(2, position++).bind(3, text(r, "NickName")).bind(4, text(r, "HeadUrl"));
                insert.bind(5, number(r, "DaysAgo")).bind(6, text(r, "ReviewText")).bind(7, pictures.dump());
                // The position restarts at 0 for each entry. The primary key can therefore clash
                // only when a goods appears in two entries.
                if (!insert.run()) fault("reviews.json", "goods " + std::to_string(goodsId) + " is listed twice");
                insert.reset();
            }
        }
    }

    ShopDatabase& db_;
    std::filesystem::path folder_;
    std::map<std::int64_t, ClassPath> paths_;
    std::map<std::int64_t, std::string> brandNames_;
};

// The column indexes follow kSummaryColumns: id, name, price, market price, discount, image, and
// whether the goods has parameters.
GoodsSummary readSummary(const Statement& row) {
    GoodsSummary goods;
    goods.id = row.integer(0);
    goods.name = row.text(1);
    goods.price = row.text(2);
    goods.marketPrice = row.text(3);
    goods.discount = row.text(4);
    goods.imgUrl = row.text(5);
    goods.haveParam = row.integer(6) != 0;
    return goods;
}

// g is the goods alias that every query using this list must give. The EXISTS gives 1 when the
// goods has at least one parameter row.
constexpr const char* kSummaryColumns =
    "g.id, g.name, g.price, g.market_price, g.discount, g.img_url, "
    "EXISTS (SELECT 1 FROM goods_params p WHERE p.goods_id = g.id)";

// Fixed texts only: the order never comes from the request's own words.
const char* orderClause(GoodsOrder order) {
    // Newest falls to the default after the switch, and so does any value outside the enum. Every
    // ordering ends with g.id, which gives pages a stable order.
    switch (order) {
        case GoodsOrder::SellCount: return " ORDER BY g.sell_count DESC, g.id";
        case GoodsOrder::PriceAscending: return " ORDER BY g.price_cents ASC, g.id";
        case GoodsOrder::PriceDescending: return " ORDER BY g.price_cents DESC, g.id";
        case GoodsOrder::Newest: break;
    }
    return " ORDER BY g.on_sale DESC, g.id";
}

// These tables are copied in this order by load(). catalogue_start is left out because load()
// writes this shop's own start instead of the builder's.
const char* const kTables[] = {"classes",      "brands",      "goods",    "goods_images",
                               "goods_options", "goods_params", "goods_desc_items", "goods_gifts",
                               "albums",       "album_goods", "hot_words", "feeds",
                               "ticket_rules", "reviews"};

// The MD5 of the schema and the catalogue files, read a block at a time.
std::string catalogueDigest(const std::filesystem::path& folder) {
    // The unique_ptr frees the EVP context on every path, including the throw.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!md5 || !EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr)) throw std::runtime_error("no MD5");
    auto add = [&](const char* data, std::size_t size) { EVP_DigestUpdate(md5.get(), data, size); };
    add(kCatalogueSchema, std::strlen(kCatalogueSchema));
    std::vector<char> block(1 << 16);
    for (auto* name : {"classes.json", "brands.json", "goods.json", "albums.json", "hotwords.json", "home.json",
                       "tickets.json", "reviews.json"}) {
        // Hashing the name with its '\0', and one more '\0' after each file, keeps file boundaries
        // fixed. Moving bytes from the end of one file to the start of the next therefore changes
        // the digest. A missing file adds only its name and the separators.
        add(name, std::strlen(name) + 1);  // the name and a '\0' between it and the file
        std::ifstream in(folder / name, std::ios::binary);
        // read returns false on the last, partial block, but gcount() is still above zero, so
        // those bytes are added. The loop ends when a read yields nothing.
        while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
            add(block.data(), static_cast<std::size_t>(in.gcount()));
        add("", 1);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(md5.get(), digest, &length);
    return toHex(digest, length);
}

// A database of the catalogue files, kept in the temporary folder under a name made from
// the files' contents and the schema, so every shop of the machine reads them once.
std::filesystem::path readyCatalogue(const std::filesystem::path& folder) {
    // The same schema and files give the same name, so an existing file is returned without being
    // built again.
    auto path = std::filesystem::temp_directory_path() / ("velmora-catalogue-" + catalogueDigest(folder) + ".sqlite");
    if (std::filesystem::exists(path)) return path;
    // Each process builds under its own pid-suffixed name, so builders running at once never write
    // the same file.
    auto building = path.string() + ".building-" + std::to_string(::getpid());
    try {
        ShopDatabase ready(building);
        {
            // The Loader's statements run while holding the new database's mutex.
            std::lock_guard filling(ready.mutex());
            executeCatalogueSql(ready, kCatalogueSchema);
            Loader(ready, folder).run();
        }
        // Other shops attach it, read only: a plain file without a log beside it.
        ready.executeOutsideTransaction("PRAGMA journal_mode = DELETE");
    } catch (...) {
        // On any failure the partial file is removed, any error from removing it is ignored, and
        // the original error is rethrown. Nothing is left at the final path.
        std::error_code ignored;
        std::filesystem::remove(building, ignored);
        throw;
    }
    // Whoever finishes last puts the same file in place.
    std::filesystem::rename(building, path);
    return path;
}

}  // namespace

// Drops and recreates every catalogue table at construction, under the database mutex.
CatalogueStore::CatalogueStore(ShopDatabase& database) : database_(database) {
    std::lock_guard lock(database_.mutex());
    executeCatalogueSql(database_, kCatalogueSchema);
}

void CatalogueStore::load(const std::filesystem::path& folder, std::int64_t start) {
    // Empty tables, and the shop's start that the catalogue's dates count from.
    auto startEmpty = [&] {
        // Rebuilding the schema empties every catalogue table. The start is then stored in
        // catalogue_start, which endText counts sale ends from.
        executeCatalogueSql(database_, kCatalogueSchema);
        Statement started(database_, "INSERT INTO catalogue_start VALUES (?)");
        started.bind(1, start).run();
    };
    // With no folder the catalogue stays empty, but it still has a start.
    if (!std::filesystem::is_directory(folder)) {
        std::lock_guard lock(database_.mutex());
        startEmpty();
        return;
    }
    // Reading the files row by row is slow; a ready database of the same files is copied,
    // in one transaction with the emptying of the tables. It is attached read-only and
    // unlocked: shops starting together copy it at once instead of queueing for its lock
    // (a write transaction would otherwise take one on every attached file).
    auto ready = readyCatalogue(folder);
    // Attached before the mutex is taken, and detached on both the success and the failure path.
    database_.attachUnchanging(ready.string(), "ready");
    try {
        std::lock_guard lock(database_.mutex());
        startEmpty();
        // SELECT * works because both databases were made by kCatalogueSchema. The digest covers
        // the schema, so a changed schema names a new ready file instead of reusing an old one.
        for (auto* table : kTables)
            executeCatalogueSql(database_, ("INSERT INTO main." + std::string(table) + " SELECT * FROM ready." + table).c_str());
    } catch (...) {
        database_.detach("ready");
        throw;
    }
    database_.detach("ready");
}

namespace {

// The goods list's query with only the filters asked, so SQLite can walk an index: the
// order's for a whole list (stopping after the page), the class's or brand's for a part.
std::string goodsSql(const GoodsQuery& query) {
    // Placeholders have fixed numbers, so each value binds at the same index whether or not its
    // filter is present. The ?4 limit and the ?6 offset are always present.
    std::string sql = std::string("SELECT ") + kSummaryColumns + " FROM goods g";
    if (query.collectionId) sql += " JOIN album_goods a ON a.goods_id = g.id AND a.album_id = ?5";
    sql += " WHERE 1";
    // A class id matches goods at any of the three levels. For example, a top class id lists every
    // goods beneath it.
    if (query.classId) sql += " AND (g.class_id = ?1 OR g.sub_class_id = ?1 OR g.top_class_id = ?1)";
    if (query.brandId) sql += " AND g.brand_id = ?2";
    // instr is a case-sensitive substring test on search_text, so part of a word also matches.
    if (!query.keyword.empty()) sql += " AND instr(g.search_text, ?3) > 0";
    sql += orderClause(query.order);
    sql += " LIMIT ?4 OFFSET ?6";
    return sql;
}

}  // namespace

std::vector<GoodsSummary> CatalogueStore::goods(const GoodsQuery& query) {
    // Only the filters present in the SQL are bound, so their numbered placeholders always exist
    // when they are bound.
    Statement select(database_, goodsSql(query).c_str());
    if (query.classId) select.bind(1, query.classId);
    if (query.brandId) select.bind(2, query.brandId);
    if (!query.keyword.empty()) select.bind(3, query.keyword);
    select.bind(4, query.take);
    if (query.collectionId) select.bind(5, query.collectionId);
    select.bind(6, query.skip);
    std::vector<GoodsSummary> list;
    while (select.step()) list.push_back(readSummary(select));
    return list;
}

// Column 3 of EXPLAIN QUERY PLAN is the detail text of each step, one line per step. No values are
// bound, which does not change the plan SQLite chooses.
std::string CatalogueStore::goodsQueryPlan(const GoodsQuery& query) {
    Statement explain(database_, ("EXPLAIN QUERY PLAN " + goodsSql(query)).c_str());
    std::string plan;
    while (explain.step()) plan += explain.text(3) + "\n";
    return plan;
}

std::optional<GoodsSummary> CatalogueStore::goodsById(std::int64_t id) {
    // Uses the same columns as the list queries, so a single goods reads like a list entry.
    Statement select(database_, (std::string("SELECT ") + kSummaryColumns + " FROM goods g WHERE g.id = ?").c_str());
    select.bind(1, id);
    if (!select.step()) return std::nullopt;
    return readSummary(select);
}

// The China time a brand's or collection's sale ends, hours after the shop's start; '' without an end.
std::string endText(const std::string& table) {
    // The start plus the hours in seconds, shown eight hours ahead of UTC. For example, 2 hours
    // adds 7200 seconds. An hours value of zero or less gives ''.
    return "CASE WHEN " + table + ".ends_after_hours > 0 THEN strftime('%Y-%m-%d %H:%M:%S', (SELECT seconds FROM " +
           "catalogue_start) + " + table + ".ends_after_hours * 3600, 'unixepoch', '+8 hours') ELSE '' END";
}

std::optional<ListSummary> CatalogueStore::list(ListKind kind, std::int64_t id) {
    // The lowest price is the price text of the cheapest goods in the list.
    std::string sql;
    switch (kind) {
        case ListKind::Class:
            // Only a class has a level. Brands and collections report 0 and have no end time. The
            // lowest price comes from the cheapest goods by price_cents, ties unordered.
            sql = "SELECT c.id, c.level, c.name, c.img_url, '', (SELECT g.price FROM goods g WHERE g.class_id = c.id "
                  "OR g.sub_class_id = c.id OR g.top_class_id = c.id ORDER BY g.price_cents LIMIT 1) FROM classes c WHERE c.id = ?";
            break;
        case ListKind::Brand:
            sql = "SELECT b.id, 0, b.name, b.img_url, " + endText("b") + ", (SELECT g.price FROM goods g WHERE g.brand_id = b.id "
                  "ORDER BY g.price_cents LIMIT 1) FROM brands b WHERE b.id = ?";
            break;
        case ListKind::Collection:
            sql = "SELECT a.id, 0, a.title, a.img_url, " + endText("a") + ", (SELECT g.price FROM goods g JOIN album_goods m "
                  "ON m.goods_id = g.id WHERE m.album_id = a.id ORDER BY g.price_cents LIMIT 1) FROM albums a WHERE a.id = ?";
            break;
    }
    Statement select(database_, sql.c_str());
    select.bind(1, id);
    // No class, brand or album with this id gives nothing.
    if (!select.step()) return std::nullopt;
    ListSummary summary;
    summary.id = select.integer(0);
    summary.level = static_cast<int>(select.integer(1));
    summary.title = select.text(2);
    summary.imgUrl = select.text(3);
    summary.endTime = select.text(4);
    summary.lowestPrice = select.text(5);
    return summary;
}

std::optional<std::string> CatalogueStore::document(const std::string& name) {
    // The names are those in the feeds table. load() stores only 'home'.
    Statement select(database_, "SELECT body FROM feeds WHERE name = ?");
    select.bind(1, name);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

std::int64_t CatalogueStore::goodsCount() {
    // Counts every goods row, whether or not it is in a class, brand or album.
    Statement select(database_, "SELECT count(*) FROM goods");
    return select.step() ? select.integer(0) : 0;
}

}  // namespace testshop
