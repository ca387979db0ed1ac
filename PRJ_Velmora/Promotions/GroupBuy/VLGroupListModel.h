#pragma once
// One group buy as the shop last reported it: a goods at a group price that opens at a set
// time, collects assists until enough users take part, and is then formed for buying.
// Nothing on the device advances TStatus or Seconds; screens that count down keep their own
// elapsed count and fetch a fresh record when it runs out.

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class VLGroupListModel : public NSObject {
public:
    // A new model from a group-buy record; nothing for anything but a dictionary.
    static std::shared_ptr<VLGroupListModel> modelGroupListDic(const Value& record);
    std::string className() const override { return "VLGroupListModel"; }

    // Sets every record field; a key the record lacks clears its field. insertGroupClick stays.
    void modelGroupListDicFill(const Value& record);

    // The hour and minute ("HH:mm") of beginTime, when it is long enough to hold them.
    std::optional<std::string> beginHourAndMinute() const;

    std::optional<std::string> goodsName;    // Name
    std::optional<std::string> needNum;      // NeedNum
    std::optional<std::string> joinNum;      // JoinNum
    std::optional<std::string> marketPrice;  // MarketPrice
    std::optional<std::string> groupPrice;   // GroupPrice
    std::optional<std::string> product_ID;   // Product_ID
    int TStatus = 0;                         // 0 not open, 1 collecting assists, 2 and above formed
    std::optional<std::string> imgUrl;       // ImgUrl
    std::optional<std::string> beginTime;    // BeginTime, "yyyy-MM-dd HH:mm:ss"
    std::optional<std::string> endTime;      // EndTime
    double Seconds = 0;                      // whole seconds to the next change of state
    std::optional<std::string> groupID;      // GroupID
    bool insertGroupClick = false;           // the user has tried to assist on the detail board
};
