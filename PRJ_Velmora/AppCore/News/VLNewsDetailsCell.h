#pragma once
// The one row of a message's detail: icon, title, time and the whole content.

#include <memory>

#include "AppCore/News/VLNewsRowCell.h"

class VLNewsModel;

class VLNewsDetailsCell : public VLNewsRowCell {
public:
    static constexpr const char* kReuseIdentifier = "index_newsDetails";
    explicit VLNewsDetailsCell(const std::string& reuseIdentifier);
    std::string className() const override { return "VLNewsDetailsCell"; }

    void setDataNewsDetails(const VLNewsModel& news);
};
