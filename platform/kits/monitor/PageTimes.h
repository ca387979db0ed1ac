#pragma once
// Open page views by name, so that a page's end can say how long it was shown. The same
// name may be open more than once (two boards with one title on a navigation stack);
// an end closes the latest.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <map>
#include <optional>
#include <string>
#include <vector>

class PageTimes {
public:
    void begin(const std::string& page, double now) { open_[page].push_back(now); }
    // Seconds since the matching begin, or nothing for a page that was never begun.
    std::optional<double> end(const std::string& page, double now) {
        auto it = open_.find(page);
        if (it == open_.end() || it->second.empty()) return std::nullopt;
        double began = it->second.back();
        it->second.pop_back();
        if (it->second.empty()) open_.erase(it);
        return now - began;
    }
    void clear() { open_.clear(); }

private:
    std::map<std::string, std::vector<double>> open_;
};

VELMORA_PLATFORM_EXPORT_END
