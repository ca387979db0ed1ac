// The goods lists walk an index instead of reading and sorting every goods: a whole list
// stops after its page in the order's index, a class or brand reads only its own goods.

#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

using CatalogueQueryPlan = ShopServerFixture;

TEST_F(CatalogueQueryPlan, GoodsListsUseTheIndexOfTheirOrderOrFilter) {
    auto query = [](GoodsOrder order, std::int64_t classId = 0, std::int64_t brandId = 0) {
        GoodsQuery q;
        q.order = order;
        q.classId = classId;
        q.brandId = brandId;
        return q;
    };
    struct Case {
        const char* what;
        GoodsQuery query;
        const char* index;  // that the plan names; a sorted whole list needs no sort of its own
    } cases[] = {
        {"newest", query(GoodsOrder::Newest), "goods_newest"},
        {"best sellers", query(GoodsOrder::SellCount), "goods_best_selling"},
        {"cheapest", query(GoodsOrder::PriceAscending), "goods_by_price"},
        {"dearest", query(GoodsOrder::PriceDescending), "goods_dearest"},
        {"a top class", query(GoodsOrder::Newest, 1), "INDEX"},
        {"a tail class", query(GoodsOrder::PriceAscending, 10101), "INDEX"},
        {"a brand", query(GoodsOrder::SellCount, 0, 3), "INDEX"},
    };
    for (auto& c : cases) {
        auto plan = server->state().catalogue.goodsQueryPlan(c.query);
        EXPECT_NE(plan.find(c.index), std::string::npos) << c.what << ":\n" << plan;
        EXPECT_EQ(("\n" + plan).find("\nSCAN g\n"), std::string::npos) << c.what << " reads every goods:\n" << plan;
        if (!c.query.classId && !c.query.brandId) {
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << c.what << " sorts:\n" << plan;
        }
    }
}

}  // namespace
}  // namespace testshop
