/*
 * Finds the first registered endpoint whose path fits a request and passes the request through the
 * shared checks in a fixed order: a scripted reply first, then unknown path, method, body,
 * signature, staleness and single use of a signed change, and only then the handler. A handler of
 * a change that is not slow work runs inside the writer's transaction, which is committed before
 * the reply is returned, and any exception becomes a ServerFault refusal. A scripted rewrite may
 * then edit the body, and the request is logged with its signature status, its token's customer
 * and the envelope code.
 */
#include "ShopRouter.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "SignedInCustomer.h"

namespace testshop {

bool isLoopbackAddress(const std::string& address) {
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

namespace {

bool pathMatches(const Endpoint& endpoint, const std::string& path) {
    if (!endpoint.idInPath && !endpoint.nameInPath) return endpoint.path == path;
    // The part after the prefix must be non-empty and at most 18 characters for an id path, or 40
    // otherwise; for example, with prefix "/Order/" an id path matches "/Order/123" but not
    // "/Order/" or "/Order/12a".
    const std::size_t longest = endpoint.idInPath ? 18 : 40;
    if (path.size() <= endpoint.path.size() || path.size() > endpoint.path.size() + longest) return false;
    if (path.compare(0, endpoint.path.size(), endpoint.path) != 0) return false;
    return std::all_of(path.begin() + long(endpoint.path.size()), path.end(), [&](char c) {
        bool digit = c >= '0' && c <= '9';
        return digit || (endpoint.nameInPath && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')));
    });
}

}  // namespace

void ShopRouter::add(Endpoint endpoint) { endpoints_.push_back(std::move(endpoint)); }

void ShopRouter::add(std::string path, Signing signing,
                     std::function<ShopReply(const ShopRequest&, ShopState&)> handle, Effect effect) {
    // Reach stays Web, signedUnder stays empty and the other flags keep their defaults.
    Endpoint endpoint;
    endpoint.effect = effect;
    endpoint.path = std::move(path);
    endpoint.signing = signing;
    endpoint.handle = std::move(handle);
    add(std::move(endpoint));
}

const Endpoint* ShopRouter::find(const ShopRequest& request) const {
    // Only the first endpoint whose path fits is considered: if it is not reachable from this
    // listener, or it is loopback-only and the peer is not, the request finds nothing, even when a
    // later endpoint with the same path would fit.
    for (auto& endpoint : endpoints_) {
        if (!pathMatches(endpoint, request.functionPath)) continue;
        // A Web endpoint answers only the Web listener and an Order endpoint only the Order
        // listener, because each side of the equality is true only for Web.
        bool reachable = endpoint.reach == Reach::Both ||
                         (endpoint.reach == Reach::Web) == (request.listener == Listener::Web);
        if (!reachable) return nullptr;
        if (endpoint.loopbackOnly && !isLoopbackAddress(request.remoteAddress)) return nullptr;
        return &endpoint;
    }
    return nullptr;
}

ShopReply ShopRouter::dispatch(const ShopRequest& request, ShopState& state) const {
    auto* endpoint = find(request);
    // Paths the shop does not know yet are still checked when they carry a signature, so a
    // test can sign any path and script its reply.
    auto signing = endpoint ? endpoint->signing : Signing::IfPresent;
    // The signature is checked under signedUnder when the endpoint names one, and under the
    // request's own path otherwise, which includes the id or name of a path that carries one.
    auto signedUnder = endpoint && !endpoint->signedUnder.empty() ? endpoint->signedUnder : request.functionPath;
    auto signature = signing == Signing::None
                         ? SignatureStatus::Unsigned
                         : checkSignature(request.fields, signedUnder, state.signing, state.now());
    // Looked up before the endpoint runs, which may replace the token.
    bool logged = !endpoint || endpoint->logged;
    // This is 0 when the request is not logged, carries no Authorization header, or its token
    // names no current session.
    std::int64_t tokenCusNo = logged && !request.authorization.empty() ? tokenCustomer(request, state).value_or(0) : 0;

    // Test routes skip both scripted replies and rewrites, so a script cannot hide the routes that
    // set scripts.
    bool testRoute = endpoint && endpoint->signing == Signing::None;
    // The rewrite is taken before the reply is built, so it is used up even when the request is
    // then refused.
    auto rewrite = testRoute ? nullptr : state.scripts.takeRewrite(request.functionPath);
    ShopReply reply = [&] {
        // A scripted reply stands in for everything after it, including the signature checks and
        // the handler, and it also works for paths no endpoint knows.
        if (!testRoute)
            if (auto scripted = state.scripts.take(request.functionPath)) return *scripted;
        if (!endpoint) return ShopReply::refusal(ShopCode::UnknownPath);
        bool knownMethod = request.method == "GET" || request.method == "POST";
        if (!knownMethod) return ShopReply::refusal(ShopCode::BadRequest);
        if (!request.bodyProblem.empty())
            return ShopReply::refusal(ShopCode::BadRequest,
                                      std::string(refusalMessage(ShopCode::BadRequest)) + ": " + request.bodyProblem);
        if (signing != Signing::None) {
            if (signature == SignatureStatus::Invalid ||
                (signature == SignatureStatus::Unsigned && signing == Signing::Required))
                return ShopReply::refusal(ShopCode::BadSignature);
            if (signature == SignatureStatus::Stale) return ShopReply::refusal(ShopCode::StaleRequest);
            // A signed change is taken once: the same signature again within its window
            // is a replay or a double submission. Only a request its customer may send is
            // remembered, so nobody fills the memory with changes that are refused anyway.
            if (signature == SignatureStatus::Valid && endpoint->effect == Effect::Changes) {
                AttemptLimits::Signer signer;
                if (endpoint->forCustomer) {
                    auto customer = signedInCustomer(request, state);
                    // The token and CusNo are checked before the signature is remembered, so a
                    // request refused here takes no room in the customer's share.
                    if (!customer) return *customer.refusal;
                    signer = AttemptLimits::Signer::customer(customer.cusNo);
                } else {
                    signer = AttemptLimits::Signer::client(request.remoteAddress);
                }
                // If T is missing or is not a number, it parses to 0. For example, with T=1000 and
                // maxSkewSeconds=120, useSignature receives 1120. The key joins signedUnder and
                // val, so the same val under another path is a different entry.
                auto signedAt = std::strtoll(request.fields.text("T").value_or("0").c_str(), nullptr, 10);
                auto key = signedUnder + " " + request.fields.text("val").value_or("");
                switch (state.limits.useSignature(key, signer, signedAt + state.signing.maxSkewSeconds, state.now())) {
                    case AttemptLimits::SignatureUse::First: break;
                    case AttemptLimits::SignatureUse::Seen: return ShopReply::refusal(ShopCode::ReplayedRequest);
                    case AttemptLimits::SignatureUse::TooMany:
                        return ShopReply::refusal(ShopCode::TooManyTries, "请求过于频繁，请稍后再试");
                }
            }
        }
        try {
            // Reads, and changes marked slowWork, run without the writer; a slowWork handler's
            // stores then open their own transactions.
            if (endpoint->effect != Effect::Changes || endpoint->slowWork) return endpoint->handle(request, state);
            // Taking the lock begins the transaction; if the handler throws, the guard's release
            // while unwinding rolls it back.
            std::lock_guard change(state.database.mutex());
            auto reply = endpoint->handle(request, state);
            // Committing here, inside the try, means that a failure to store reaches the catch
            // below and is answered as ServerFault instead of being lost at the guard's release.
            state.database.mutex().commit();
            return reply;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "velmora-server: %s failed: %s\n", request.functionPath.c_str(), error.what());
            return ShopReply::refusal(ShopCode::ServerFault);
        }
    }();
    // The rewrite applies to every reply that reaches this point, including refusals and scripted
    // replies.
    if (rewrite) reply.body = rewrite(reply.body);

    if (logged) state.log.record(request, signature, tokenCusNo, reply.code);
    return reply;
}

}  // namespace testshop
