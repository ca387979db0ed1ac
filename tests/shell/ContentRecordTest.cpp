// What a notification's content record opens: the reader's kinds and its title rule.

#include <gtest/gtest.h>

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "foundation/JSON.h"

namespace {

// Decodes the JSON text and hands the result to VLCellFinder::modelFromDic, whose result may be
// null.
std::shared_ptr<NSObject> read(const char* json) { return VLCellFinder::modelFromDic(JSONSerialization::decode(json)); }

TEST(ContentRecord, KindsByActionType) {
    struct Case {
        const char* record;
        const char* kind;  // "" for none
        const char* title;
    };
    // ActionType 20 and 30 give an album, and 40 gives goods even when written as a string. 60
    // gives a web page. An unknown type, a missing ActionData, an ActionData that is an array, or
    // a record that is itself an array give no model.
    for (auto c : {
             // The title comes from ShowData, though in the next case a null Title in ActionData
             // leaves the album's title empty.
             Case{R"({"ActionData":{"ActionType":20,"SubClassID":7},"ShowData":{"Title":"A"}})", "VLAlbumModel", "A"},
             Case{R"({"ActionData":{"ActionType":30,"Title":null},"ShowData":{"Title":"A"}})", "VLAlbumModel", ""},
             Case{R"({"ActionData":{"ActionType":"40","ProductID":1234},"ShowData":{"Title":"围巾"}})", "VLShopping",
                  "围巾"},
             Case{R"({"ActionData":{"ActionType":60,"Url":"http://x/"},"ShowData":{"Title":"活动"}})", "VLWebUrlModel",
                  "活动"},
             Case{R"({"ActionData":{"ActionType":70}})", "", ""},
             Case{R"({"ShowData":{"Title":"A"}})", "", ""},
             Case{R"({"ActionData":[40]})", "", ""},
             Case{R"([{"ActionData":{"ActionType":40}}])", "", ""},
         }) {
        SCOPED_TRACE(c.record);
        auto model = read(c.record);
        EXPECT_EQ(model ? model->className() : "", c.kind);
        std::string title;
        // The title is read from whichever of the three kinds the model is, and stays empty for
        // none.
        if (auto album = std::dynamic_pointer_cast<VLAlbumModel>(model)) title = album->title;
        if (auto goods = std::dynamic_pointer_cast<VLShopping>(model)) title = goods->name;
        if (auto page = std::dynamic_pointer_cast<VLWebUrlModel>(model)) title = page->titleStr.value_or("");
        EXPECT_EQ(title, c.title);
    }
    // Ids come from ActionData as strings: SubClassID 7 becomes album id "7", and ProductID 1234
    // becomes product id "1234".
    auto album = std::dynamic_pointer_cast<VLAlbumModel>(read(R"({"ActionData":{"ActionType":20,"SubClassID":7}})"));
    ASSERT_TRUE(album);
    EXPECT_EQ(album->type, 20u);
    EXPECT_EQ(album->albumId, "7");
    auto goods = std::dynamic_pointer_cast<VLShopping>(read(R"({"ActionData":{"ActionType":40,"ProductID":1234}})"));
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->product_ID, "1234");
}

}  // namespace
