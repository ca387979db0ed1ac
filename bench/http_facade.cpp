// 1,000 sequential GETs of a small envelope from a loopback server, through
// ZWNetworkManager (multi handle on the run loop, JSON decode, envelope unwrap) and
// through a bare libcurl easy loop, in the same run. The facade's overhead is the ratio
// of the two; it should stay under 1.3.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include <curl/curl.h>
#include <httplib.h>

#include "AppCore/Network/ZWNetworkManager.h"
#include "foundation/RunLoop.h"

namespace {

constexpr int kRequests = 1000;

class LoopbackShop {
public:
    LoopbackShop() {
        server_.Get("/Version/ios", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"Code":200,"Data":{"Ver":"1.0.0","IsForce":0,"Url":""},"Message":""})",
                            "application/json");
        });
        server_.set_tcp_nodelay(true);  // no Nagle wait between the header and body writes
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackShop() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Version/ios"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

LoopbackShop& shop() {
    static LoopbackShop* s = new LoopbackShop();
    return *s;
}

// Returns false when a request failed, which spoils the measurement.
bool facadeGets(const std::string& url, int count = kRequests) {
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        bool done = false;
        ZWNetworkManager::GET(
            url, Value(),
            [&](const Value& data) {
                done = true;
                benchmark::DoNotOptimize(data);
            },
            [&](const std::shared_ptr<NSError>&) { done = ok = false; });
        RunLoop::main().runUntil([&] { return done || !ok; }, 20);
    }
    return ok;
}

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

bool bareGets(CURL* easy, int count = kRequests) {
    std::string body;
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (int i = 0; i < count; ++i) {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK) return false;
        benchmark::DoNotOptimize(body);
    }
    return true;
}

CURL* bareHandle(const std::string& url) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 15000L);
    return easy;
}

void BM_FacadeGET(benchmark::State& state) {
    std::string url = shop().url();
    for (auto _ : state)
        if (!facadeGets(url)) state.SkipWithError("a request failed");
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_FacadeGET)->Unit(benchmark::kMillisecond);

void BM_BareCurlGET(benchmark::State& state) {
    CURL* easy = bareHandle(shop().url());
    for (auto _ : state)
        if (!bareGets(easy)) state.SkipWithError("a request failed");
    curl_easy_cleanup(easy);
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_BareCurlGET)->Unit(benchmark::kMillisecond);

// Both loops in one benchmark, taking turns every 100 requests, so that the ratio comes
// from the same load even on a busy machine.
void BM_FacadeOverheadRatio(benchmark::State& state) {
    constexpr int kTurn = 100;
    std::string url = shop().url();
    CURL* easy = bareHandle(url);
    double facade = 0, bare = 0;
    for (auto _ : state) {
        for (int done = 0; done < kRequests; done += kTurn) {
            auto t0 = std::chrono::steady_clock::now();
            bool ok = facadeGets(url, kTurn);
            auto t1 = std::chrono::steady_clock::now();
            ok = bareGets(easy, kTurn) && ok;
            auto t2 = std::chrono::steady_clock::now();
            if (!ok) state.SkipWithError("a request failed");
            facade += std::chrono::duration<double>(t1 - t0).count();
            bare += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    curl_easy_cleanup(easy);
    double n = static_cast<double>(state.iterations()) * kRequests;
    state.counters["facade_us_per_GET"] = facade / n * 1e6;
    state.counters["bare_us_per_GET"] = bare / n * 1e6;
    state.counters["overhead_ratio"] = facade / bare;
}
BENCHMARK(BM_FacadeOverheadRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
