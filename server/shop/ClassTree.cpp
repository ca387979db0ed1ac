/*
 * Reads the catalogue's class tree, brands and hot words from the database; each function runs one
 * prepared statement and collects every row it yields, in the query's order.
 */
#include "ClassTree.h"

#include <mutex>

namespace testshop {

std::vector<ClassEntry> childClasses(ShopDatabase& database, std::int64_t parentId) {
    // Rows come in position order with id breaking ties, so classes sharing a position still list
    // the same way on every call.
    Statement select(database,
                     "SELECT id, name, img_url, banner, banner_class_id FROM classes WHERE parent_id = ? "
                     "ORDER BY position, id");
    select.bind(1, parentId);
    std::vector<ClassEntry> entries;
    while (select.step())
        entries.push_back({select.integer(0), select.text(1), select.text(2), select.text(3), select.integer(4)});
    return entries;
}

bool classExists(ShopDatabase& database, std::int64_t id, int level) {
    Statement select(database, "SELECT 1 FROM classes WHERE id = ? AND level = ?");
    // Matches only when the id sits at exactly that level, so a sub class's id asked for as a top
    // class gives false.
    select.bind(1, id).bind(2, std::int64_t(level));
    return select.step();
}

std::vector<std::int64_t> brandsOfTopClass(ShopDatabase& database, std::int64_t topClassId) {
    Statement select(database, "SELECT id FROM brands WHERE top_class_id = ? ORDER BY id");
    select.bind(1, topClassId);
    std::vector<std::int64_t> ids;
    while (select.step()) ids.push_back(select.integer(0));
    return ids;
}

std::vector<std::string> hotWords(ShopDatabase& database) {
    Statement select(database, "SELECT word FROM hot_words ORDER BY position");
    std::vector<std::string> words;
    while (select.step()) words.push_back(select.text(0));
    return words;
}

}  // namespace testshop
