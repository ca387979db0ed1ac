#pragma once
// A row of the message centre: the message's icon (customer service, a system or a
// discount message), its title, time and content, over a thin line.

#include <memory>

#include "AppCore/News/VLNewsRowCell.h"

class VLNewsModel;

class VLNewsCell : public VLNewsRowCell {
public:
    static constexpr const char* kReuseIdentifier = "index_news";
    explicit VLNewsCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLNewsCell"; }

    void fillSetDataNews(const VLNewsModel& news);
};
