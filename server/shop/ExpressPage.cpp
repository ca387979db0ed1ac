#include "ExpressPage.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "GroupBuyStore.h"

namespace testshop {

namespace {

constexpr std::int64_t kHour = 3600;

const char* const kHead = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>物流信息</title>
<style>
body { font-family: sans-serif; margin: 0; padding: 12px 15px; color: #353535; background: #f5f6f7; }
h1 { font-size: 16px; margin: 4px 0 6px; }
.number { color: #999; font-size: 12px; margin-bottom: 12px; }
.step { background: #fff; padding: 10px 12px; margin-bottom: 1px; font-size: 14px; }
.step.now { color: #ef2e2a; }
.time { color: #999; font-size: 12px; margin-top: 4px; }
</style>
</head>
<body>
)";

struct Step {
    std::int64_t at;
    const char* text;
};

// China time to the minute, as the shop writes every time it shows.
std::string shownTime(std::int64_t at) { return chinaDateTime(at).substr(0, 16); }

// A demo order went out the day after it was made (its creation time is China time), or at
// the shop's now when that day has not ended yet.
std::int64_t demoShippingTime(const std::string& createTime, std::int64_t now) {
    std::tm china{};
    if (!strptime(createTime.c_str(), "%Y-%m-%d %H:%M:%S", &china)) return now;
    const std::int64_t created = static_cast<std::int64_t>(timegm(&china)) - 8 * kHour;
    return std::min(created + 24 * kHour, now);
}

std::string withoutSteps(const char* heading) {
    return std::string(kHead) + "<h1>" + heading + "</h1>\n</body>\n</html>\n";
}

}  // namespace

std::string expressPage(const std::optional<ExpressPageFacts>& facts) {
    if (!facts || !facts->shipped) return withoutSteps("暂无物流信息");
    const auto& delivery = facts->delivery;
    const std::int64_t shippedAt = delivery.shippedAt.value_or(demoShippingTime(facts->createTime, facts->now));
    // The carrier's steps so far on the shop's clock; none after the arrival.
    const std::int64_t now = delivery.receivedAt ? std::min(*delivery.receivedAt, facts->now) : facts->now;
    std::vector<Step> steps{{shippedAt, "商家已发货"},
                            {shippedAt + 4 * kHour, "快件已从发货仓发出"},
                            {shippedAt + 11 * kHour, "快件已到达转运中心"},
                            {shippedAt + 20 * kHour, "快件已到达派送站点，快递员正在派送"}};
    if (delivery.receivedAt) steps.push_back({*delivery.receivedAt, "快件已签收，感谢使用尔莫快递"});

    std::string page = kHead;
    page += std::string("<h1>尔莫快递 · ") + (delivery.receivedAt ? "已签收" : "运输中") + "</h1>\n";
    // The order number is letters and digits only (the route takes nothing else).
    page += "<div class=\"number\">订单编号: " + facts->orderNo + "</div>\n";
    bool newest = true;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->at > now) continue;
        page += std::string("<div class=\"step") + (newest ? " now" : "") + "\">" + step->text +
                "<div class=\"time\">" + shownTime(step->at) + "</div></div>\n";
        newest = false;
    }
    return page + "</body>\n</html>\n";
}

}  // namespace testshop
