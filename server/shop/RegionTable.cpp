/*
 * Loads a tab-separated region list into a table indexed by id and by parent, cached per path.
 * children, find and isChain answer from that table, which stays unchanged after load.
 */
#include "RegionTable.h"

#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>

namespace testshop {

namespace {

bool readNumber(std::string_view text, std::int64_t& number) {
    auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be the number: "12a", " 12" and "" all fail.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

std::shared_ptr<const RegionTable> RegionTable::load(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const RegionTable>> loaded;
    std::lock_guard lock(mutex);
    // A path loaded before returns the same table, even if the file has changed since.
    if (auto found = loaded.find(path); found != loaded.end()) return found->second;

    std::ifstream in(path);
    if (!in) throw std::runtime_error("regions: cannot read " + path);
    auto table = std::make_shared<RegionTable>();
    std::string line;
    // Blank lines are skipped but still counted, so line numbers in errors match the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        auto fail = [&](const char* what) {
            throw std::runtime_error("regions: " + path + " line " + std::to_string(number) + ": " + what);
        };
        auto firstTab = line.find('\t');
        auto secondTab = firstTab == std::string::npos ? firstTab : line.find('\t', firstTab + 1);
        if (secondTab == std::string::npos) fail("needs id, parent id and name");
        Region region;
        std::string_view view(line);
        if (!readNumber(view.substr(0, firstTab), region.id) || region.id <= 0) fail("bad id");
        if (!readNumber(view.substr(firstTab + 1, secondTab - firstTab - 1), region.parentId) || region.parentId < 0)
            fail("bad parent id");
        region.name = line.substr(secondTab + 1);
        if (region.name.empty()) fail("no name");
        if (table->byId_.count(region.id)) fail("id used twice");
        // Parent 0 marks a top region; any other parent must come earlier in the file, which rules
        // out cycles.
        if (region.parentId != 0 && !table->byId_.count(region.parentId)) fail("parent not listed before it");
        table->byId_[region.id] = table->regions_.size();
        table->byParent_[region.parentId].push_back(table->regions_.size());
        table->regions_.push_back(std::move(region));
    }
    loaded[path] = table;
    return table;
}

std::vector<Region> RegionTable::children(std::int64_t parentId) const {
    std::vector<Region> found;
    if (auto list = byParent_.find(parentId); list != byParent_.end())
        for (auto index : list->second) found.push_back(regions_[index]);
    return found;
}

const Region* RegionTable::find(std::int64_t id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : &regions_[found->second];
}

bool RegionTable::isChain(std::initializer_list<std::int64_t> ids) const {
    std::int64_t parent = 0;
    for (auto id : ids) {
        auto* region = find(id);
        // Ids run from the top down: {1, 3} holds when region 1 has parent 0 and region 3 has
        // parent 1. An empty list holds.
        if (!region || region->parentId != parent) return false;
        parent = id;
    }
    return true;
}

}  // namespace testshop
