/*
 * Serves test payment-provider endpoints over a gated HTTP server. Each POST route turns its body
 * into text fields, runs one Impl handler and answers with the shop's envelope {Code, Data,
 * Message}. Opening handlers check the merchant-key signature and ask the merchant's server what
 * the attempt is for before ProviderTrades opens a trade; pay handlers notify the merchant and
 * mark the trade charged only once it answers. start runs the accept loop on its own thread.
 */
#include "PaymentProviders.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>

#include "GatedHttpServer.h"
#include "MerchantClient.h"
#include "PaymentSigning.h"
#include "ProviderTrades.h"

namespace testpay {

namespace {

// An order string and its envelope, with room to spare.
constexpr std::size_t kMaxBody = 2 * kLongestOrderString;

// What the gate refuses before a worker reads it: the envelope, for a person to read.
std::string refusalBody(int status, const std::string&) {
    // The reason string is dropped: each refusal the gate makes carries its status as Code, null
    // Data and one fixed message.
    return nlohmann::json{{"Code", status}, {"Data", nullptr}, {"Message", "请求无效"}}.dump();
}

struct Reply {
    int code = 200;
    nlohmann::json data = nlohmann::json::object();
    std::string message;
};

// Refusals carry null Data, where a 200 reply defaults to an empty object.
Reply refused(int code, std::string message) { return {code, nullptr, std::move(message)}; }

// The text fields of a JSON object or a form body; nothing else is taken.
Fields fieldsOf(const httplib::Request& request) {
    Fields fields;
    // Parsed without exceptions: a body that is no JSON object falls through to the request's
    // params. Within an object, strings are kept, numbers become their JSON text, and any other
    // value is dropped.
    auto json = nlohmann::json::parse(request.body, nullptr, false);
    if (json.is_object()) {
        for (auto& [name, value] : json.items())
            if (value.is_string()) fields[name] = value.get<std::string>();
            else if (value.is_number()) fields[name] = value.dump();
        return fields;
    }
    for (auto& [name, value] : request.params) fields[name] = value;
    return fields;
}

nlohmann::json tradeData(const Trade& trade) {
    return {{"trade_no", trade.tradeNo},
            {"subject", trade.subject},
            {"total_fee", trade.amount},
            {"out_trade_no", trade.outTradeNo}};
}

// A refusal says whose limit it is: the buyer's own trades awaiting payment, or the service's room.
Reply opened(const OpenedTrade& opened) {
    // 429 is for the buyer's own limit; any other refusal, or no trade, becomes 503.
    if (opened.refusal == OpenedTrade::Refusal::BuyerAtShare) return refused(429, "您待支付的交易过多，请先完成已有支付或稍后再试");
    if (!opened) return refused(503, "支付服务繁忙，请稍后再试");
    return {200, tradeData(opened.value()), ""};
}

std::string textOf(const nlohmann::json& data, const char* name) {
    // Empty unless data is an object whose field is a JSON string: a total_fee sent as the number
    // 10 reads as "", which then fails the comparison with the order string's "10".
    auto found = data.is_object() ? data.find(name) : data.end();
    return found != data.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

struct PaymentProviders::Impl {
    ProviderOptions options;
    ProviderTrades trades;
    MerchantClient merchant;
    testgate::GatedHttpServer server;  // after what its workers use, so that it ends first
    std::thread thread;
    int port = 0;

    explicit Impl(ProviderOptions o)
        : options(std::move(o)), trades(options.clock, options.tradeWaitSeconds), merchant(options.caFile),
          server(options.limits, nullptr, refusalBody) {}

    // An order string the shop signed with the merchant key opens a trade, for the amount
    // the shop says the order's current attempt is for.
    Reply alipayOrder(const Fields& request) {
        auto it = request.find("order_string");
        auto parsed = orderStringFields(it == request.end() ? "" : it->second);
        if (!parsed) return refused(400, "订单信息无效");
        auto field = [&](const char* name) {
            auto found = parsed->find(name);
            return found == parsed->end() ? std::string() : found->second;
        };
        bool complete = !field("out_trade_no").empty() && !field("total_fee").empty() &&
                        !field("notify_url").empty() && !field("passback_params").empty();
        if (!complete || field("sign_type") != "HMAC-SHA256" ||
            !hmacSignatureMatches(*parsed, field("sign"), options.merchantKey))
            return refused(400, "订单信息无效");
        // Signed with alipayKey, not the merchant key; the merchant's Data must repeat
        // out_trade_no and total_fee exactly as the order string has them, or the request gets
        // 400.
        auto attempt = merchant.post(options.merchantBaseURL + "Pay/AlipayTradeInfo",
                                     {{"passback_params", field("passback_params")}}, options.alipayKey);
        // No answer or no envelope also reads as not taken, giving 404.
        if (!attempt.taken) return refused(404, "订单已失效");
        if (textOf(attempt.data, "out_trade_no") != field("out_trade_no") ||
            textOf(attempt.data, "total_fee") != field("total_fee"))
            return refused(400, "订单信息无效");
        Trade trade;
        trade.provider = "alipay";
        trade.outTradeNo = field("out_trade_no");
        trade.attemptId = field("passback_params");
        trade.subject = field("subject");
        trade.amount = field("total_fee");
        trade.notifyURL = field("notify_url");
        // The order string is kept whole, as received, for alipayPay to echo back.
        trade.orderString = it->second;
        trade.buyer = textOf(attempt.data, "buyer");
        return opened(trades.open(trade));
    }

    // The person confirmed: Alipay charges and tells the shop; the same trade never
    // charges twice, and asking again only sends the same notice again.
    Reply alipayPay(const Fields& request) {
        auto trade = findTrade(request, "alipay");
        if (!trade) return refused(404, "交易不存在");
        Fields notice{{"out_trade_no", trade->outTradeNo}, {"trade_no", trade->tradeNo},
                      {"total_fee", trade->amount},        {"trade_status", "TRADE_SUCCESS"},
                      {"passback_params", trade->attemptId}, {"sign_type", "HMAC-SHA256"}};
        // markCharged runs only after the merchant takes the notice, so a failed notice leaves the
        // trade uncharged and the person may ask again.
        auto answer = merchant.post(trade->notifyURL, notice, options.alipayKey);
        if (!answer.taken) return refused(500, "支付失败");
        trades.markCharged(trade->tradeNo);
        // Example: the order string a=1 gives the result a=1&success="true".
        return {200, {{"result", trade->orderString + "&success=\"true\""}}, ""};
    }

    // A WeChat Pay request signed with the merchant key opens a trade for what the shop
    // says its prepayment is.
    Reply weChatRequest(const Fields& request) {
        Fields signedFields;
        // A field the request lacks is signed as an empty string, so all six always take part in
        // the check.
        for (auto* name : {"appid", "partnerid", "prepayid", "noncestr", "timestamp", "package"}) {
            auto it = request.find(name);
            signedFields[name] = it == request.end() ? "" : it->second;
        }
        auto sign = request.find("sign");
        if (sign == request.end() || !weChatPaySignatureMatches(signedFields, sign->second, options.merchantKey))
            return refused(400, "支付请求签名错误");
        // The prepayment's Data, not the request, supplies the order number, amount, notify
        // address and buyer.
        auto prepayment = askPrepayment(signedFields["prepayid"]);
        if (!prepayment.taken) return refused(404, "订单已失效");
        Trade trade;
        trade.provider = "wxpay";
        trade.outTradeNo = textOf(prepayment.data, "out_trade_no");
        trade.attemptId = signedFields["prepayid"];
        trade.subject = textOf(prepayment.data, "subject");
        trade.amount = textOf(prepayment.data, "total_fee");
        trade.notifyURL = textOf(prepayment.data, "notify_url");
        trade.buyer = textOf(prepayment.data, "buyer");
        return opened(trades.open(trade));
    }

    // The person confirmed: WeChat Pay makes sure the prepayment still stands (a later one
    // voids it), charges and tells the shop.
    Reply weChatPay(const Fields& request) {
        auto trade = findTrade(request, "wxpay");
        if (!trade) return refused(404, "交易不存在");
        // A trade already charged skips this check, so asking again only re-sends the notice.
        if (!trade->charged && !askPrepayment(trade->attemptId).taken) return refused(404, "订单已失效");
        Fields notice{{"prepay_id", trade->attemptId}, {"transaction_id", trade->tradeNo},
                      {"out_trade_no", trade->outTradeNo}, {"total_fee", trade->amount}, {"result_code", "SUCCESS"}};
        auto answer = merchant.post(trade->notifyURL, notice, options.weChatPayKey);
        if (!answer.taken) return refused(500, "支付失败");
        trades.markCharged(trade->tradeNo);
        return {200, nlohmann::json::object(), ""};
    }

    MerchantAnswer askPrepayment(const std::string& prepayId) {
        return merchant.post(options.merchantBaseURL + "Pay/WxPrepayInfo", {{"prepay_id", prepayId}},
                             options.weChatPayKey);
    }

    // A trade opened under one provider is not found through the other's routes; a missing
    // trade_no also gives nothing.
    std::optional<Trade> findTrade(const Fields& request, const char* provider) {
        auto it = request.find("trade_no");
        auto trade = it == request.end() ? std::nullopt : trades.find(it->second);
        if (!trade || trade->provider != provider) return std::nullopt;
        return trade;
    }

    void route(const char* path, Reply (Impl::*handle)(const Fields&)) {
        server.Post(path, [this, handle](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            try {
                // Any std::exception from parsing or a handler is logged with the path and
                // answered as Code 500; no HTTP status is set here, so the outcome lies in the
                // body's Code.
                reply = (this->*handle)(fieldsOf(request));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "velmora-payments: %s failed: %s\n", request.path.c_str(), error.what());
                reply = refused(500, "支付服务出错");
            }
            nlohmann::json body{{"Code", reply.code}, {"Data", reply.data}, {"Message", reply.message}};
            response.set_content(body.dump(), "application/json; charset=utf-8");
        });
    }
};

PaymentProviders::PaymentProviders(ProviderOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
    impl_->route("/alipay/order", &Impl::alipayOrder);
    impl_->route("/alipay/pay", &Impl::alipayPay);
    impl_->route("/wxpay/request", &Impl::weChatRequest);
    impl_->route("/wxpay/pay", &Impl::weChatPay);
}

PaymentProviders::~PaymentProviders() { stop(); }

int PaymentProviders::start() {
    if (impl_->thread.joinable()) return impl_->port;
    auto& options = impl_->options;
    // Port 0 lets the library pick a free port (negative on failure); a given port is kept only if
    // bind_to_port succeeds.
    impl_->port = options.port == 0 ? impl_->server.bind_to_any_port(options.host)
                                    : (impl_->server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (impl_->port <= 0)
        throw std::runtime_error("the payment providers cannot listen on " + options.host + ":" +
                                 std::to_string(options.port));
    impl_->server.widenBacklog();
    // Shared with the thread, so the wait below also ends when listen_after_bind returns without
    // the server ever running.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    impl_->thread = std::thread([this, ended] {
        impl_->server.listen_after_bind();
        *ended = true;
    });
    // A stop before the server runs would be lost and leave the thread listening for good.
    while (!impl_->server.is_running() && !*ended) std::this_thread::yield();
    return impl_->port;
}

void PaymentProviders::stop() {
    if (!impl_->thread.joinable()) return;
    // The accept loop is stopped and its thread joined before stopGate closes the connections and
    // ends the gate's threads, as GatedHttpServer requires.
    impl_->server.stop();
    impl_->thread.join();
    impl_->server.stopGate();
}

testgate::GateLimits ProviderOptions::defaultLimits() {
    testgate::GateLimits limits;
    limits.workers = 8;
    limits.maxBodyBytes = kMaxBody;
    limits.maxConnections = 200;
    limits.maxConnectionsPerClient = 16;
    return limits;
}

std::string PaymentProviders::baseURL() const {
    auto host = impl_->options.host;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return "http://" + host + ":" + std::to_string(impl_->port) + "/";
}

}  // namespace testpay
