// The coupon centre's four lists: opening the centre (the scroll view, four child lists and
// the tab strip built, laid out and drawn), and each list taking a full page of coupons and
// being drawn again. Goal: each within a 16 ms frame in a release build. Read the medians.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AppCore/Base/VLScreen.h"
#include "AppCore/Config/VLAppConfig.h"
#include "Promotions/Coupon/VLDiscountBoard.h"
#include "Promotions/Coupon/VLDiscountListBoard.h"
#include "Promotions/Coupon/VLDiscountModel.h"
#include "ScrollRatio.h"
#include "foundation/RunLoop.h"
#include "render/Renderer.h"
#include "uikit/UINavigationController.h"
#include "uikit/UIWindow.h"

namespace {

// A page of coupon records as the shop sends them.
std::vector<Value> couponPage() {
    std::vector<Value> page;
    for (int i = 0; i < 10; ++i)
        page.push_back(Value::dictionary({{"TicketNo", Value("T" + std::to_string(1000 + i))},
                                          {"TicketRuleID", Value(std::to_string(i + 1))},
                                          {"Title", Value("满" + std::to_string(99 + i * 50) + "减" + std::to_string(10 + i * 5))},
                                          {"Amount", Value(std::to_string(10 + i * 5))},
                                          {"Limit", Value(std::to_string(99 + i * 50))},
                                          {"TicketType", Value("全场商品可用")},
                                          {"TicketBeginTime", Value("2026-12-01")},
                                          {"TicketEndTime", Value("2027-01-01")},
                                          {"IsReceived", Value::boolean(false)}}));
    return page;
}

struct Screen {
    Screen() {
        RunLoop::main().setClock(std::make_shared<ManualClock>());
        VLScreen::share().setWidth(375);
        VLScreen::share().setHeight(667);
        VLAppConfig::sharedInstance().setWebApiBase("http://127.0.0.1:9/");  // the lists' own loads never arrive
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    std::shared_ptr<VLDiscountBoard> open() {
        auto centre = std::make_shared<VLDiscountBoard>();
        window->setRootViewController(UINavigationController::initWithRootViewController(centre));
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.renderScreen({375, 667}, {window.get()}));
        return centre;
    }
    void fill(VLDiscountBoard& centre, const std::vector<Value>& records) {
        for (auto& child : centre.childViewControllers()) {
            auto list = std::dynamic_pointer_cast<VLDiscountListBoard>(child);
            std::vector<std::shared_ptr<VLDiscountModel>> coupons;
            for (auto& record : records) coupons.push_back(VLDiscountModel::modelDiscountDic(record));
            list->setDiscountArray(std::move(coupons));
            list->reloadData();
        }
        window->layoutIfNeeded();
        benchmark::DoNotOptimize(renderer.renderScreen({375, 667}, {window.get()}));
    }
    Renderer renderer{2};
    std::shared_ptr<UIWindow> window;
};

template <class Step>
double milliseconds(Step step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Medians of 31 openings, and of filling the four lists of each with a page of 10.
void BM_CouponCentre(benchmark::State& state) {
    Screen screen;
    auto records = couponPage();
    std::vector<double> opening, filling;
    for (auto _ : state)
        for (int round = 0; round < 31; ++round) {
            std::shared_ptr<VLDiscountBoard> centre;
            opening.push_back(milliseconds([&] { centre = screen.open(); }));
            filling.push_back(milliseconds([&] { screen.fill(*centre, records); }));
            RunLoop::main().runPending();  // the failed loads answer and go
        }
    state.counters["ms_open"] = scrollbench::median(opening);
    state.counters["ms_fill_four_lists"] = scrollbench::median(filling);
}
BENCHMARK(BM_CouponCentre)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
