// Decoding a shop reply of about 1 MB (an envelope around a page of goods records) into
// Values, against nlohmann-json on the same text in the same run.
//
// Goals: at least 300 MB/s, and at least 5 times nlohmann's speed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JSON.h"

namespace {

std::string goodsRecord(int i) {
    auto number = [](int n) { return std::to_string(n); };
    std::string r;
    r.reserve(512);
    r += R"({"GoodsId":)";
    r += number(i);
    r += R"(,"GoodsNo":"VL2016)";
    r += number(i);
    r += R"(","GoodsName":"夏季新款纯棉短袖T恤 男士圆领 )";
    r += number(i);
    r += R"(号","Price":)";
    r += number(59 + i % 300);
    r += R"(.9,"MarketPrice":)";
    r += number(129 + i % 500);
    r += R"(.0,"SalesCount":)";
    r += number(i * 7 % 10000);
    r += R"(,"Stock":)";
    r += number(i % 999);
    r += R"(,"IsHot":)";
    r += i % 3 == 0 ? "true" : "false";
    r += R"(,"IsNew":)";
    r += i % 5 == 0 ? "1" : "0";
    r += R"(,"ImgUrl":"http://img.example.com/goods/2016/05/)";
    r += number(i);
    r += R"(_400x400.jpg","ShopId":)";
    r += number(i % 40);
    r += R"(,"Discount":null,"CreateTime":"2016-05-01 08:00:00","Tags":["包邮","新品",")";
    r += number(i);
    r += R"("],"Colors":[{"ColorId":1,"ColorName":"白色"},{"ColorId":2,"ColorName":"黑色"}],"Remark":""})";
    return r;
}

const std::string& shopReply() {
    static const std::string reply = [] {
        std::string list;
        int i = 0;
        while (list.size() < 1000000) {
            if (i) list += ',';
            list += goodsRecord(i++);
        }
        std::string reply = R"({"Code":200,"Message":"成功","Data":{"Total":)";
        reply += std::to_string(i);
        reply += R"(,"List":[)";
        reply += list;
        reply += "]}}";
        return reply;
    }();
    return reply;
}

void BM_DecodeIntoValues(benchmark::State& state) {
    const auto& text = shopReply();
    for (auto _ : state) {
        Value v = JSONSerialization::decode(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeIntoValues)->Unit(benchmark::kMillisecond);

void BM_DecodeWithNlohmann(benchmark::State& state) {
    const auto& text = shopReply();
    for (auto _ : state) {
        auto tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeWithNlohmann)->Unit(benchmark::kMillisecond);

// Both decoders in the same run, so that the ratio comes from the same machine load.
// Each takes a run of consecutive replies in turn, as an app decodes one reply after
// another; alternating reply by reply would measure each decoder in the heap the other
// just left behind.
void BM_DecodeRatio(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRun = 5;
    const auto& text = shopReply();
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kRun; ++i) {
            Value v = JSONSerialization::decode(text);
            benchmark::DoNotOptimize(v);
        }
        auto t1 = Clock::now();
        for (int i = 0; i < kRun; ++i) {
            auto tree = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(tree);
        }
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
    }
    double megabytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations()) * kRun / 1e6;
    state.counters["value_MBps"] = megabytes / ours;
    state.counters["nlohmann_MBps"] = megabytes / theirs;
    state.counters["speedup"] = theirs / ours;
    state.counters["reply_MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_DecodeRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
