// The router's table: each kind of content record opens its board; records that make no
// model, foreign models and boards outside a navigation controller open nothing.

#include "Catalogue/Goods/VLShopping.h"
#include "Catalogue/GoodsList/VLSearchShopBoard.h"
#include "Catalogue/Router/VLAlbumModel.h"
#include "Catalogue/Router/VLCellFinder.h"
#include "Catalogue/Web/VLWebUrlModel.h"
#include "CatalogueFixture.h"
#include "QXControls/Utils/QXWebBoard/QXWebBrowser.h"
#include "foundation/JSON.h"
#include "foundation/Log.h"
#include "uikit/scroll/UITableView.h"
#include "uikit/scroll/UITableViewCell.h"

namespace {

// Each open() call starts again from the root board, so the cases in one test never stack their
// boards on top of each other.
class ContentRouterTest : public CatalogueTest {
protected:
    // Opens the record from the root board; answers the class of the board now on top
    // ("" when nothing was pushed).
    std::string open(const std::string& json) {
        // Popping without animation and then running pending work leaves root on top before each
        // case, so a case that opens nothing reads as root and not as the previous case's board.
        nav->popToRootViewControllerAnimated(false);
        host.runPending();
        // The JSON text is decoded, modelFromDic turns it into a model, and that model is clicked
        // with root as the board it came from.
        VLCellFinder::modelClick(VLCellFinder::modelFromDic(JSONSerialization::decode(json)), root);
        // Advancing the host by half a second lets a push settle before the top controller is
        // read.
        host.advance(0.5);
        auto top = nav->topViewController();
        // A list's first page is in before the next case (and the next test) begins.
        if (auto list = std::dynamic_pointer_cast<VLSearchShopBoard>(top)) {
            EXPECT_TRUE(waitFor([&] { return !list->goods().empty(); }));
        }
        // Comparing with root maps "nothing pushed" to the empty string, which is what the tables
        // write as the board for records that open nothing.
        return top == root ? "" : top->className();
    }
};

TEST_F(ContentRouterTest, EachActionTypeOpensItsBoard) {
    // Each case gives a record, the class expected on top, and the title that board should carry.
    struct Case {
        const char* record;
        const char* board;
        const char* title;
    };
    // The cases expect ActionType as either a number or the text "20", and ids as either text or
    // numbers. The type 30 case expects ActionData's Title to win over ShowData's "x". Type 70, a
    // record without ActionData, ActionData given as a text, a top-level array and a bare string
    // are all expected to open nothing.
    for (auto c : {
             Case{R"({"ActionData":{"ActionType":10,"TopClassID":"1"},"ShowData":{"Title":"母婴"}})", "VLSearchShopBoard", "母婴"},
             Case{R"({"ActionData":{"ActionType":"20","SubClassID":101},"ShowData":{"Title":"奶粉"}})", "VLSearchShopBoard", "奶粉"},
             Case{R"({"ActionData":{"ActionType":30,"TailClassID":"10101","Title":"婴儿奶粉"},"ShowData":{"Title":"x"}})",
                  "VLSearchShopBoard", "婴儿奶粉"},
             Case{R"({"ActionData":{"ActionType":50,"BrandID":"3"},"ShowData":{"Title":"澄美"}})", "VLSearchShopBoard", "澄美"},
             Case{R"({"ActionData":{"ActionType":90,"CollectionID":"2"},"ShowData":{"Title":"冬季暖心好物"}})",
                  "VLSearchShopBoard", "冬季暖心好物"},
             Case{R"({"ActionData":{"ActionType":40,"GoodsID":"1001","ProductID":1001},"ShowData":{"Title":"奶粉一罐"}})",
                  "VLShopDetailsBoard", ""},
             Case{R"({"ActionData":{"ActionType":60,"Url":"about:blank"},"ShowData":{"Title":"活动"}})", "VLWebViewBoard", "活动"},
             Case{R"({"ActionData":{"ActionType":70,"Url":"x"},"ShowData":{"Title":"活动"}})", "", ""},
             Case{R"({"ShowData":{"Title":"A"}})", "", ""},
             Case{R"({"ActionData":"40"})", "", ""},
             Case{R"([{"ActionData":{"ActionType":40}}])", "", ""},
             Case{R"("vlm://")", "", ""},
         }) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(open(c.record), c.board);
        // A title is checked only where a board is expected; the goods detail case expects an
        // empty title.
        if (*c.board) {
            EXPECT_EQ(nav->topViewController()->title(), c.title);
        }
    }
}

// Three clicks must push nothing: a plain NSObject model, a null model, and a goods model whose
// source board sits in no navigation controller.
TEST_F(ContentRouterTest, ForeignModelsAndBoardsOutsideANavigationControllerOpenNothing) {
    std::vector<std::string> logged;
    // The sink collects lines only during the three clicks. It is cleared before time advances, so
    // logging from later work is not counted.
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    VLCellFinder::modelClick(std::make_shared<NSObject>(), root);
    VLCellFinder::modelClick(nullptr, root);
    auto loose = std::make_shared<VLBaseBoard>();
    VLCellFinder::modelClick(std::make_shared<VLShopping>(), loose);
    setLogSink(nullptr);
    host.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // With exactly one line, and that line naming NSObject, the null model and the loose board are
    // shown to log nothing.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("no board opens a NSObject"), std::string::npos) << logged[0];
}

TEST_F(ContentRouterTest, FeedCellsAndHeightsForModelsWithoutACell) {
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 600));
    auto album = std::make_shared<VLAlbumModel>();
    album->type = 30;
    // The album of type 30 has no feed cell, so a fallback cell with reuse id "unknow" and no
    // selection style is expected back.
    auto cell = VLCellFinder::cellFromModel(album, *table, nullptr);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "unknow");
    EXPECT_EQ(cell->selectionStyle(), UITableViewCellSelectionStyle::None);
    struct Case {
        std::uint64_t type;
        double height;
    };
    // Type 50 expects (375 - 30) / 2.26, about 152.65 points; types 90 and 10 expect zero.
    for (auto c : {Case{50, (375 - 30) / 2.26}, Case{90, 0}, Case{10, 0}}) {
        album->type = c.type;
        EXPECT_DOUBLE_EQ(VLCellFinder::cellHeightFromModel(album), c.height) << c.type;
    }
    // A web link model expects the same height as type 50, and a goods model expects zero.
    EXPECT_DOUBLE_EQ(VLCellFinder::cellHeightFromModel(std::make_shared<VLWebUrlModel>()), (375 - 30) / 2.26);
    EXPECT_DOUBLE_EQ(VLCellFinder::cellHeightFromModel(std::make_shared<VLShopping>()), 0);
}

}  // namespace
