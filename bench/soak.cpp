// The app in long use: launched into a headless window against the demo shop (its own
// process, so the figures are the app's alone), signed in as the demo customer, then driven
// through its boards by a seeded random walk of what a person does: tabs, taps on whatever
// rows, buttons and cells are on screen (goods lists, goods pages, the cart, orders,
// addresses, messages, search), typing into the field that has the keyboard, swipes, and
// back again. Every step moves the manual clock, lets the replies and pictures in and draws
// the window, as the screen would.
//
// Resident memory is read every 50 steps (each printed) and reported as counters every 500
// (rss_MB_<step>), with the live views and boards beside them. After the warm-up (the first
// half of the walk, where caches fill to their bounds and the tabs' pages are all made)
// memory must stay flat, from the line fitted through the readings of the rest of the walk:
// the heap in use may grow at most kAllowedHeapGrowthMB, resident memory at most
// kAllowedResidentGrowthMB. Resident memory also holds what the allocator keeps free in its
// arenas, which swings by up to 10 MB from reading to reading over a long walk (40,000
// steps: 206 to 223 MB with the heap in use between 120 and 125 MB), hence its wider bound.
//
// VELMORA_SOAK_STEPS sets the walk's length (default 16000 steps, about six hours of app
// time, some 40 s on two cores: the text layouts and scaled copies reach their bounds
// between steps 4000 and 8000, so a shorter walk's second half still sees them fill); VELMORA_SOAK_SEED another walk; VELMORA_SOAK_TRACE prints
// each step and what the caches hold; VELMORA_SOAK_CLASSES the live views and boards by
// class every 1000 steps.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "AppCore/Account/FKUser.h"
#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/AppDelegate/AppDelegate.h"
#include "AppCore/AppDelegate/MainStoryboard.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Settings/QNSettingModel.h"
#include "AppLaunch.h"
#include "ShopProcess.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kits/textsize/TextMeasure.h"
#include "foundation/Sandbox.h"
#include "host/HeadlessHost.h"
#include "kits/imagecache/ImageDownloadCache.h"
#include "net/HTTPEngine.h"
#include "testing/UIDriver.h"
#include "uikit/LiveCounts.h"
#include "uikit/UIApplication.h"
#include "uikit/UIControl.h"
#include "uikit/UINavigationController.h"
#include "uikit/UITabBar.h"
#include "uikit/UITabBarController.h"
#include "uikit/UIView.h"
#include "uikit/UIViewController.h"
#include "uikit/UIWindow.h"
#include "uikit/alerts/AlertPanel.h"
#include "uikit/graphics/ScaledPictures.h"
#include "uikit/graphics/TextEngine.h"
#include "uikit/graphics/TextLayout.h"
#include "uikit/scroll/UICollectionViewCell.h"
#include "uikit/scroll/UIScrollView.h"
#include "uikit/scroll/UITableViewCell.h"
#include "web/WebImageCache.h"

namespace {

constexpr double kAllowedHeapGrowthMB = 4;
constexpr double kAllowedResidentGrowthMB = 8;
constexpr int kSampleEvery = 50;   // steps between two readings of memory
constexpr std::size_t kMaxDepth = 7;  // boards on a tab before the walk goes back to its root

// What a random tap must not touch: signing out ends the walk's customer, clearing the
// caches would hide their growth.
const std::vector<std::string> kNotTapped = {"退出登录", "清除缓存", "注销账号"};
const std::vector<std::string> kWords = {"面霜", "奶粉", "手机", "口红", "耳机", "a", "12"};

double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The resident pages that are the process's own (heap, stacks) and those mapped from files
// (libraries, fonts), from /proc/self/status.
std::pair<double, double> residentAnonAndFileMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    double anon = 0, file = 0;
    while (status >> key) {
        if (key == "RssAnon:") status >> anon;
        else if (key == "RssFile:") status >> file;
        status.ignore(1 << 10, '\n');
    }
    return {anon / 1024, file / 1024};
}

double heapInUseMB() {
    struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1 << 20);
}

long envNumber(const char* name, long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

using benchapp::settled;

struct Walk {
    explicit Walk(unsigned seed) : random(seed) {
        TextEngine::useFontConfiguration(Sandbox::resourcePath() + "/Fonts/fonts.conf");
        auto& config = VLAppConfig::sharedInstance();
        config.setWebApiBase(shop.web);
        config.setOrderApiBase(shop.order);
        config.setImageHost(shop.web + "images/");
        config.setStaticPageHost(shop.web + "pages/");
        config.setCAFile(shop.ca);
        delegate = benchapp::launchApp(host);
        startedAt = host.clock().now();
        app = UIApplication::sharedApplication();
        for (int i = 0; i < 6; ++i) settle(1);
        signIn();
    }

    // As the silent sign-in at start does it, with the stored phone and password; again
    // whenever the walk has signed out.
    void signIn() {
        auto settings = QNSettingModel::sharedInstance();
        settings->setConsumer(0);
        settings->setUserName(std::string("13800138000"));
        settings->setUserPass(std::string("velmora123"));
        bool done = false;
        FKUserHelper::sharedInstance()->getUserInfo(Value(), [&] { done = true; });
        driver.runUntil([&] { return done; }, 60);
        settle(1);
    }

    // What the bounded stores hold, to tell a cache filling to its bound from growth.
    void traceCaches() {
        auto mb = [](std::size_t bytes) { return double(bytes) / (1 << 20); };
        std::fprintf(stderr,
                     "  pictures %.1f MB, scaled %.1f MB, web pictures %.1f MB (%zu), layouts %.1f MB (%zu), "
                     "measures %.1f MB (%zu), observers %zu, pending %zu, drawn layers %zu\n",
                     mb(ImageDownloadCache::shared().memoryCost()), mb(ScaledPictures::shared().cost()),
                     mb(WebImageCache::shared().cost()), WebImageCache::shared().count(), mb(TextLayout::cacheCost()),
                     TextLayout::cacheSize(), mb(TextMeasure::cacheCost()), TextMeasure::cacheSize(), NotificationCenter::defaultCenter().observerCount(),
                     RunLoop::main().pendingCount(), host.renderer().compositor().cachedContentCount());
        // What the allocator holds beside what is in use: free chunks inside its arenas stay
        // resident (fragmentation); mapped blocks go back to the system when freed.
        struct mallinfo2 info = mallinfo2();
        std::fprintf(stderr, "  allocator: arenas %.1f MB (%.1f MB free in %zu chunks), mapped %.1f MB in %zu blocks\n",
                     mb(info.arena), mb(info.fordblks), info.ordblks, mb(info.hblkhd), info.hblks);
    }

    // The live views and boards by class and by the tree they hang in, to tell what grows.
    static void traceClasses() {
        auto print = [](const char* what, const std::map<std::string, long>& counts) {
            std::vector<std::pair<long, std::string>> sorted;
            for (auto& [name, count] : counts) sorted.emplace_back(count, name);
            std::sort(sorted.rbegin(), sorted.rend());
            for (auto& [count, name] : sorted) std::fprintf(stderr, "  %s %6ld %s\n", what, count, name.c_str());
        };
        print("views", LiveCounts::viewsByClass());
        print("trees", LiveCounts::viewsByTree());
        print("boards", LiveCounts::boardsByClass());
    }

    bool signedIn() const { return FKUser::sharedInstance()->userid() != 0; }

    // The clock on, replies and pictures in, the window drawn.
    void settle(double seconds) {
        host.advance(seconds);
        driver.runUntil(settled, 20);
        host.advance(0.3);
        benchmark::DoNotOptimize(host.renderer().renderScreen(host.size(), {host.window().get()}));
    }

    template <class T>
    const T& pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random); }

    static bool inAlert(const UIView& view) {
        for (auto up = view.superview(); up; up = up->superview())
            if (dynamic_cast<const AlertPanel*>(up.get())) return true;
        return false;
    }
    static bool tappable(const UIView& view) {
        // Lists are swiped, tabs chosen apart.
        if (!view.isUserInteractionEnabled() || dynamic_cast<const UIScrollView*>(&view)) return false;
        for (auto up = view.superview(); up; up = up->superview())
            if (dynamic_cast<const UITabBar*>(up.get())) return false;
        if (auto control = dynamic_cast<const UIControl*>(&view)) return control->isEnabled();
        return dynamic_cast<const UITableViewCell*>(&view) || dynamic_cast<const UICollectionViewCell*>(&view) ||
               !view.gestureRecognizers().empty();
    }

    // The view, or a row holding it, shows a text the walk leaves alone.
    static bool showsUntouchable(const UIView& view) {
        if (std::find(kNotTapped.begin(), kNotTapped.end(), UIDriver::textOf(view)) != kNotTapped.end()) return true;
        for (auto& sub : view.subviews())
            if (showsUntouchable(*sub)) return true;
        return false;
    }

    // A tap on something on screen; an alert on screen is answered first.
    bool tapSomething() {
        auto candidates = driver.findAll(
            [&](const UIView& view) { return tappable(view) && driver.isVisible(view) && !showsUntouchable(view); });
        std::vector<std::shared_ptr<UIView>> alertButtons;
        for (auto& view : candidates)
            if (inAlert(*view)) alertButtons.push_back(view);
        if (!alertButtons.empty()) candidates = alertButtons;
        for (int attempt = 0; attempt < 6 && !candidates.empty(); ++attempt) {
            auto view = pick(candidates);
            lastTapped = view->className() + " \"" + UIDriver::textOf(*view) + "\"";
            if (driver.tap(view)) return true;
        }
        return false;
    }

    void tapTab() {
        auto tabs = delegate->tabBarBoard();
        std::size_t index = std::uniform_int_distribution<std::size_t>(0, tabs->viewControllers().size() - 1)(random);
        if (auto item = tabs->tabBar()->viewForItemAtIndex(index)) driver.tap(item);
    }

    void back() {
        auto top = delegate->topBoard();
        if (top && top->presentedViewController()) {
            top->dismissViewController(true);
            return;
        }
        if (auto navigation = delegate->selectedNavigationController(); navigation && navigation->viewControllers().size() > 1)
            navigation->popViewControllerAnimated(true);
    }

    // Mostly the board's own list, up (a goods page then shows its description below).
    void swipe() {
        auto scrollViews = driver.findAll([&](const UIView& view) {
            return dynamic_cast<const UIScrollView*>(&view) && view.isUserInteractionEnabled() && driver.isVisible(view);
        });
        if (scrollViews.empty()) return;
        auto area = [](const std::shared_ptr<UIView>& view) { return view->bounds().size.width * view->bounds().size.height; };
        auto chosen = chance() < 0.6 ? *std::max_element(scrollViews.begin(), scrollViews.end(),
                                                           [&](auto& a, auto& b) { return area(a) < area(b); })
                                     : pick(scrollViews);
        driver.swipe(chosen, 0, chance() < 0.7 ? -500 : 500);
    }

    void step() {
        double roll = chance();
        std::string done;
        if (roll < 0.12) tapTab(), done = "tab";
        else if (roll < 0.30) back(), done = "back";
        else if (roll < 0.45) swipe(), done = "swipe";
        else if (roll < 0.50) done = driver.type(pick(kWords) + (chance() < 0.6 ? "\n" : "")) ? "type" : "no-type";
        else done = tapSomething() ? "tap " + lastTapped : "no-tap";
        settle(0.5 + chance());
        if (trace) {
            auto top = delegate->topBoard();
            std::fprintf(stderr, "  %s -> %s\n", done.c_str(), top ? top->className().c_str() : "-");
        }
        if (auto navigation = delegate->selectedNavigationController();
            navigation && navigation->viewControllers().size() > kMaxDepth) {
            navigation->popToRootViewControllerAnimated(false);
            settle(0.5);
        }
        if (!signedIn()) signIn();
    }

    benchshop::ShopProcess shop{"soak-bench"};
    HeadlessHost host;
    UIDriver driver{host};
    std::shared_ptr<UIApplication> app;
    std::shared_ptr<AppDelegate> delegate;
    std::mt19937 random;
    double startedAt = 0;
    bool trace = std::getenv("VELMORA_SOAK_TRACE") != nullptr;  // each step's action and the board on top
    bool countClasses = std::getenv("VELMORA_SOAK_CLASSES") != nullptr;  // live views and boards by class
    std::string lastTapped;
};

std::string stepName(const char* what, long step) {
    char name[48];
    std::snprintf(name, sizeof name, "%s_%05ld", what, step);
    return name;
}

// The growth over the samples after the warm-up, from the line fitted through them: single
// readings move by a few MB as the allocator takes and returns pages.
double fittedGrowth(const std::vector<std::pair<double, double>>& samples) {
    if (samples.size() < 2) return 0;
    double n = double(samples.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto [x, y] : samples) sx += x, sy += y, sxx += x * x, sxy += x * y;
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return slope * (samples.back().first - samples.front().first);
}

void BM_Soak(benchmark::State& state) {
    const long steps = std::max(4L * kSampleEvery, envNumber("VELMORA_SOAK_STEPS", 16000)) / kSampleEvery * kSampleEvery;
    const long warmUp = steps / 2 / kSampleEvery * kSampleEvery;
    std::unique_ptr<Walk> walk;
    for (auto _ : state) {
        walk = std::make_unique<Walk>(unsigned(envNumber("VELMORA_SOAK_SEED", 46)));
        if (!walk->shop.ready()) {
            state.SkipWithError("the demo shop did not start");
            return;
        }
        if (!walk->signedIn()) {
            state.SkipWithError("the demo customer could not sign in");
            return;
        }
        std::vector<std::pair<double, double>> afterWarmUp, heapAfterWarmUp;  // step, resident or heap MB
        for (long step = 0; step <= steps; ++step) {
            if (step % kSampleEvery == 0) {
                double resident = residentMB();
                if (step % (kSampleEvery * 10) == 0 || step == steps) {
                    state.counters[stepName("rss_MB", step)] = resident;
                    state.counters[stepName("views", step)] = double(LiveCounts::views());
                    state.counters[stepName("boards", step)] = double(LiveCounts::boards());
                }
                if (step >= warmUp) {
                    afterWarmUp.emplace_back(double(step), resident);
                    heapAfterWarmUp.emplace_back(double(step), heapInUseMB());
                }
                auto [anon, file] = residentAnonAndFileMB();
                std::fprintf(stderr,
                             "soak step %5ld: %.1f MB resident (%.1f own, %.1f from files), %.1f MB heap, %ld views, %ld boards\n",
                             step, resident, anon, file, heapInUseMB(), LiveCounts::views(), LiveCounts::boards());
                if (walk->trace) walk->traceCaches();
                if (walk->countClasses && step % (kSampleEvery * 20) == 0) walk->traceClasses();
            }
            if (step < steps) walk->step();
        }
        double growth = fittedGrowth(afterWarmUp), heapGrowth = fittedGrowth(heapAfterWarmUp);
        state.counters["growth_after_warm_up_MB"] = growth;
        state.counters["heap_growth_after_warm_up_MB"] = heapGrowth;
        state.counters["app_minutes"] = (walk->host.clock().now() - walk->startedAt) / 60;
        for (auto [what, grew, allowed] : {std::tuple{"resident memory", growth, kAllowedResidentGrowthMB},
                                           std::tuple{"the heap in use", heapGrowth, kAllowedHeapGrowthMB}}) {
            if (grew <= allowed) continue;
            char why[160];
            std::snprintf(why, sizeof why, "%s grew %.1f MB after the warm-up (%ld steps), more than %.0f MB", what, grew,
                          warmUp, allowed);
            state.SkipWithError(why);
            break;
        }
    }
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
