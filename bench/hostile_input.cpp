// Hostile shapes against the readers, each of which must finish in bounded time:
// decoding an object of 200,000 keys (distinct, or one key repeated), describing a
// value nested 1,000 deep or with 300,000 elements, reading bodies on the shop server
// (the most fields it takes, the most that fit its size limit, and one far past it),
// showing and drawing an alert with a 1,000- or 100,000-character message, splitting
// addresses of 1,000 and 64,000 characters, and refusing a 20 KB PNG that claims
// 12000 x 12000 pixels.
//
// Goals: each well under a second (the time-out of a reply is 15 s, and none of this
// may hold the main thread for seconds); the decode of 200,000 keys within 4 times the
// decode of 50,000 (linear, not quadratic); an address of 64,000 characters within 100
// times one of 1,000 (linear); the picture refused in well under a millisecond, from its
// header, without decoding it.

#include <benchmark/benchmark.h>

#include <string>

#include "RequestFields.h"
#include "../tests/support/PictureBombs.h"
#include "foundation/JSON.h"
#include "foundation/NSURL.h"
#include "foundation/Value.h"
#include "host/HeadlessHost.h"
#include "uikit/alerts/UIAlertView.h"
#include "uikit/graphics/ImageCodec.h"
#include "uikit/graphics/TextLayout.h"

namespace {

std::string wideObject(std::size_t keys, bool sameKey) {
    std::string text = "{";
    for (std::size_t i = 0; i < keys; ++i) {
        text += i ? ",\"k" : "\"k";
        if (!sameKey) text += std::to_string(i);
        text += "\":1";
    }
    text += "}";
    return text;
}

void BM_DecodeWideObject(benchmark::State& state) {
    auto text = wideObject(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(JSONSerialization::decode(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeWideObject)->Args({50000, 0})->Args({200000, 0})->Args({200000, 1})->Unit(benchmark::kMillisecond);

void BM_DescribeDeepValue(benchmark::State& state) {
    Value deep("修复");
    for (int i = 0; i < 1000; ++i) deep = Value::array({deep});
    for (auto _ : state) benchmark::DoNotOptimize(deep.description());
}
BENCHMARK(BM_DescribeDeepValue)->Unit(benchmark::kMillisecond);

void BM_DescribeLongArray(benchmark::State& state) {
    Value many = Value::array(std::vector<Value>(300000, Value(std::string(10, 'x'))));
    for (auto _ : state) benchmark::DoNotOptimize(many.description());
}
BENCHMARK(BM_DescribeLongArray)->Unit(benchmark::kMillisecond);

// 1,000 fields are taken; 90,000 fit in the size limit and are parsed before the
// count refuses them; 200,000 are past the size limit and refused unread.
void BM_ServerReadsWideBody(benchmark::State& state) {
    std::string body = wideObject(static_cast<std::size_t>(state.range(0)), false);
    for (auto _ : state) benchmark::DoNotOptimize(testshop::RequestFields::fromJsonBody(body));
}
BENCHMARK(BM_ServerReadsWideBody)->Arg(1000)->Arg(90000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Shown, laid out and drawn once, with no layout kept from the round before.
void BM_AlertWithLongMessage(benchmark::State& state) {
    HeadlessHost host;
    std::string message;
    while (message.size() < static_cast<std::size_t>(state.range(0))) message += "修复了一些问题 fixes ";
    for (auto _ : state) {
        TextLayout::clearCache();
        auto alert = std::make_shared<UIAlertView>(" 发现新版本,是否升级？", message, std::weak_ptr<UIAlertViewDelegate>(),
                                                   "以后再说", std::vector<std::string>{"立即更新"});
        alert->show();
        host.runPending();
        benchmark::DoNotOptimize(host.screenshot());
        alert->dismissWithClickedButtonIndex(0, false);
        host.runPending();
    }
}
BENCHMARK(BM_AlertWithLongMessage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SplitLongAddress(benchmark::State& state) {
    std::string text = "https://shop.test/" + std::string(std::size_t(state.range(0)), 'a') + "?q=1#f";
    for (auto _ : state) benchmark::DoNotOptimize(NSURL::URLWithString(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_SplitLongAddress)->Arg(1000)->Arg(64000)->Unit(benchmark::kMicrosecond);

void BM_RefusePictureBomb(benchmark::State& state) {
    std::string png = picture_bombs::png(12000, 12000);
    Bytes bytes(png.begin(), png.end());
    std::string why;
    for (auto _ : state) benchmark::DoNotOptimize(ImageCodec::decode(bytes, &why));
    state.counters["file bytes"] = double(bytes.size());
}
BENCHMARK(BM_RefusePictureBomb)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
