#pragma once
// The four levels of regions an address names (province, city, area, street), read once
// from a file of "id<TAB>parent id<TAB>name" lines and never changed afterwards, so one
// table serves every server of the process from any thread.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace testshop {

struct Region {
    std::int64_t id = 0;
    std::int64_t parentId = 0;  // 0 for a province
    std::string name;
};

class RegionTable {
public:
    // The table of the file, read on the first call for that path. Throws std::runtime_error
    // naming the file and the line of a fault.
    static std::shared_ptr<const RegionTable> load(const std::string& path);

    bool empty() const { return regions_.empty(); }
    std::size_t size() const { return regions_.size(); }
    // The regions under a parent in file order; the provinces under 0; none for an unknown id.
    std::vector<Region> children(std::int64_t parentId) const;
    const Region* find(std::int64_t id) const;
    // The ids go down the tree from a province: each names a region under the one before.
    bool isChain(std::initializer_list<std::int64_t> ids) const;

private:
    std::vector<Region> regions_;
    std::unordered_map<std::int64_t, std::size_t> byId_;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> byParent_;
};

}  // namespace testshop
