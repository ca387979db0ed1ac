/*
 * Checks how a group-buy record is read from a decoded dictionary. Numbers and texts are converted
 * in either direction, and Seconds is truncated. The begin hour and minute need a full time. A
 * refill clears keys it lacks, except the detail board's click flag, and anything that is not a
 * dictionary gives no record.
 */
#include <gtest/gtest.h>

#include "Promotions/GroupBuy/VLGroupListModel.h"
#include "foundation/JSON.h"

namespace {

Value json(const char* text) { return JSONSerialization::decode(text); }

TEST(GroupBuyRecord, ReadsEveryKeyAndConvertsNumbersAndTexts) {
    // Kinds are mixed on purpose: counts, prices and IDs arrive as numbers or texts, and each is
    // read as text.
    auto model = VLGroupListModel::modelGroupListDic(json(R"({"Name":"奶粉","NeedNum":5,"JoinNum":"2",
        "MarketPrice":"89.00","GroupPrice":50.9,"Product_ID":1017,"TStatus":"1","ImgUrl":null,
        "BeginTime":"2027-01-15 15:00:00","EndTime":"2027-01-15 17:00:00","Seconds":3600.7,"GroupID":"GB001"})"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->goodsName, "奶粉");
    EXPECT_EQ(model->needNum, "5");
    EXPECT_EQ(model->joinNum, "2");
    EXPECT_EQ(model->groupPrice, "50.9");
    EXPECT_EQ(model->product_ID, "1017");
    EXPECT_EQ(model->TStatus, 1);
    EXPECT_EQ(model->imgUrl, "") << "null reads as the empty text";
    // 3600.7 is truncated to whole seconds, 3600.
    EXPECT_EQ(model->Seconds, 3600.0);
    EXPECT_EQ(model->groupID, "GB001");
    EXPECT_EQ(model->beginHourAndMinute(), "15:00");
    EXPECT_FALSE(model->insertGroupClick);
}

TEST(GroupBuyRecord, MissingKeysClearTheirFieldsAndNonObjectsGiveNothing) {
    // Refilling an existing record with a dictionary that lacks these keys resets them to zero or
    // nothing.
    auto model = VLGroupListModel::modelGroupListDic(json(R"({"TStatus":2,"Seconds":"90","GroupID":"G"})"));
    ASSERT_TRUE(model);
    model->insertGroupClick = true;
    model->modelGroupListDicFill(json(R"({"BeginTime":"2027-01-15 15:00"})"));
    EXPECT_EQ(model->TStatus, 0);
    EXPECT_EQ(model->Seconds, 0.0);
    EXPECT_FALSE(model->groupID);
    // Without seconds, the time has 16 characters, so no hour and minute are read.
    EXPECT_FALSE(model->beginHourAndMinute()) << "16 characters hold no full time";
    EXPECT_TRUE(model->insertGroupClick) << "only the detail board changes it";
    // Seconds given as the text "90" still reads as 90.
    EXPECT_EQ(VLGroupListModel::modelGroupListDic(json(R"({"Seconds":"90"})"))->Seconds, 90.0);
    // An array, a string, a number or null each give no record.
    for (auto text : {"[]", "\"GB001\"", "3", "null"})
        EXPECT_FALSE(VLGroupListModel::modelGroupListDic(json(text))) << text;
}

}  // namespace
