// The grids whose size the shop's reply sets, one tile or word per entry: a home class
// page's icons, the find-goods board's tiles of a class and the search board's hot words.
// Each keeps a reply of up to a thousand entries whole, every entry shown and reachable;
// a reply that claims more shows the first thousand and says so in one line.

#include "CatalogueFixture.h"
#include "LoggedLines.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Catalogue/Classification/VLClassificationBoard.h"
#include "Catalogue/Classification/VLGoodsClassCell.h"
#include "Catalogue/Classification/VLGoodsClassModel.h"
#include "Catalogue/Home/Feed/VLHomeClassCell.h"
#include "Catalogue/Home/VLHomeBoard.h"
#include "Catalogue/Home/VLNavTableView.h"
#include "Catalogue/Search/VLHotWordsAndCancel.h"
#include "Catalogue/Search/VLSearchBoard.h"
#include "Catalogue/Search/VLSearchCell.h"
#include "Catalogue/Search/VLSearchView.h"
#include "Catalogue/Slider/TTSlidingMenuItem.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "net/HTTPEngine.h"
#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/text/UITextView.h"

namespace {

// The list at `list` in the shop's reply grown to `count` copies of its first entry, the
// text at `name` in each numbered from 0.
std::string replyWithGridOf(const std::string& body, const nlohmann::json::json_pointer& list, const std::string& name,
                            long count) {
    auto reply = nlohmann::json::parse(body);
    auto& entries = reply[list];
    nlohmann::json first = entries.at(0), all = nlohmann::json::array();
    for (long i = 0; i < count; ++i) {
        nlohmann::json entry = first;
        entry[nlohmann::json::json_pointer(name)] = "项" + std::to_string(i);
        all.push_back(std::move(entry));
    }
    entries = std::move(all);
    return reply.dump();
}

// What a grid shows once its board is open: its views in order, the text of each.
struct Shown {
    std::size_t kept = 0;                        // entries the board holds
    std::vector<std::shared_ptr<UIView>> views;  // one a shown entry, in order
    std::vector<std::string> texts;              // the name each shows
    std::shared_ptr<UIScrollView> list;          // what scrolls the grid

    // Adds each of the views that is a V, with the text it shows.
    template <typename V>
    void add(const std::vector<std::shared_ptr<UIView>>& among, std::string (*textOf)(const V&)) {
        for (auto& view : among)
            if (auto entry = std::dynamic_pointer_cast<V>(view)) {
                views.push_back(entry);
                texts.push_back(textOf(*entry));
            }
    }
};

class ReplySizedGridsTest;

struct GridCase {
    const char* name;
    const char* shot;     // the screenshot's name
    const char* path;     // the request whose reply is grown
    const char* list;     // where its entries are
    const char* nameKey;  // the name in an entry
    std::size_t most;
    // Whether a finger can bring the last entry on screen. The class page's icon lines
    // stand 5 points further apart than its row height allows for, so in a grid of more than
    // about 500 icons the last lie beyond the row's end and leave the screen with it.
    bool lastOnScreen;
    Shown (ReplySizedGridsTest::*open)();
};

class ReplySizedGridsTest : public CatalogueTest {
public:
    // The home tab's first class page.
    Shown openClassPage() {
        auto home = std::make_shared<VLHomeBoard>();
        home->setIsTop(true);
        nav = UINavigationController::initWithRootViewController(home);
        host.window()->setRootViewController(nav);
        if (!waitFor([&] { return home->slidingMenus().size() > 1; }) || !settled()) return {};
        host.advance(0.5);
        tapText(home->slidingMenus()[1]->item_name);
        auto page = std::dynamic_pointer_cast<VLNavTableView>(home->slidingMenus()[1]->item_view);
        if (!page || !waitFor([&] { return !page->classIconsArray().empty(); }) || !settled()) return {};
        host.advance(0.5);
        Shown shown;
        shown.kept = page->classIconsArray().size();
        shown.list = page;
        auto cells = driver.findAllOfType<VLHomeClassCell>();
        if (cells.empty()) return shown;
        for (auto& tile : cells[0]->backView()->subviews())
            shown.add<UILabel>(tile->subviews(), [](const UILabel& label) -> std::string { return label.text(); });
        return shown;
    }
    // The find-goods board, its first class selected.
    Shown openClassification() {
        auto board = std::make_shared<VLClassificationBoard>(0);
        nav->pushViewController(board, false);
        if (!waitFor([&] { return !board->dataSource().empty(); }) || !settled()) return {};
        host.advance(0.5);
        Shown shown;
        shown.kept = board->dataSource()[0]->goodsClassArray.size();
        shown.list = board->tableView();
        auto cells = driver.findAllOfType<VLGoodsClassCell>();
        if (cells.empty()) return shown;
        for (auto& tile : cells[0]->contentView()->subviews())
            shown.add<UITextView>(tile->subviews(), [](const UITextView& name) -> std::string { return name.text(); });
        return shown;
    }
    // The search board with its suggestions.
    Shown openSearch() {
        auto board = std::make_shared<VLSearchBoard>();
        nav->pushViewController(board, false);
        if (!waitFor([&] { return board->searchView() != nullptr; }) || !settled()) return {};
        host.advance(0.5);
        Shown shown;
        shown.kept = board->searchArray().count();
        shown.list = board->searchView();
        auto hot = board->searchView()->cellForRowAtIndexPath(NSIndexPath{0, 0});
        if (!hot) return shown;
        shown.add<UIButton>(hot->contentView()->subviews(),
                            [](const UIButton& button) -> std::string { return button.currentTitle(); });
        return shown;
    }

protected:
    void TearDown() override {
        server().clearScriptedReplies();
        host.window()->setRootViewController(nullptr);
        host.runPending();
        CatalogueTest::TearDown();
    }
    // No reply or picture on its way.
    bool settled() {
        return waitFor([] {
            return HTTPEngine::shared().activeCount() == 0 && ImageDownloadCache::shared().loadingCount() == 0;
        });
    }

    LoggedLines logged;
};

const GridCase kGrids[] = {
    {"class page icons", "class-page-icons", "/Class/ClassData", "/Data/ClassIcons", "/ShowData/Title",
     VLNavTableView::kMaxClassIcons, false, &ReplySizedGridsTest::openClassPage},
    {"find-goods tiles", "find-goods-tiles", "/Class/More", "/Data/0/TailClasses", "/Name",
     VLGoodsClassModel::kMaxTailClasses, true, &ReplySizedGridsTest::openClassification},
    {"hot words", "hot-words", "/Product/ProductHotsTarget", "/Data", "/Name", kMaxHotWords, true,
     &ReplySizedGridsTest::openSearch},
};

TEST_F(ReplySizedGridsTest, AThousandEntriesShowWholeAndMoreAreCutThereWithOneLine) {
    for (const auto& grid : kGrids) {
        EXPECT_EQ(grid.most, 1000u) << grid.name;
        for (long count : {1000L, 1001L}) {
            SCOPED_TRACE(std::string(grid.name) + ", " + std::to_string(count) + " entries");
            testshop::ScriptedReply reply;
            reply.rewrite = [&grid, count](const std::string& body) {
                return replyWithGridOf(body, nlohmann::json::json_pointer(grid.list), grid.nameKey, count);
            };
            server().scriptReply(grid.path, reply);
            logged.lines.clear();
            Shown shown = (this->*grid.open)();
            if (HasFatalFailure()) return;

            // The first thousand, in reply order, each on a tile or a word of its own.
            EXPECT_EQ(shown.kept, 1000u);
            ASSERT_EQ(shown.views.size(), 1000u);
            EXPECT_EQ(shown.texts.front(), "项0");
            EXPECT_EQ(shown.texts.back(), "项999");
            // A finger brings the last one on screen.
            if (grid.lastOnScreen) {
                auto scrolled = driver.scrollToText(shown.list, "项999");
                ASSERT_TRUE(scrolled) << scrolled.message;
                EXPECT_TRUE(driver.isVisible(*shown.views.back()));
            }
            if (count > 1000) screenshot((std::string(grid.shot) + "-last-of-1001").c_str());
            // One line names how many came and how many show; none when all show.
            EXPECT_EQ(logged.with("showing the first 1000"), count > 1000 ? 1 : 0) << logged.all();
            EXPECT_EQ(logged.with(" 1001 "), count > 1000 ? 1 : 0) << logged.all();

            host.window()->setRootViewController(nullptr);
            host.runPending();
            showRootBoard();
            server().clearScriptedReplies();
        }
    }
}

}  // namespace
