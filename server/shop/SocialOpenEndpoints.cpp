// The social networks' open platforms as the test shop plays them, answered as the networks
// answer (plain JSON, errors as errcode or error_code, never the shop's envelope): WeChat's
// OAuth code-for-token exchange and its user information, and Weibo's user-show service.
// A loopback route registers an account there and, for WeChat, hands out the authorisation
// code its app would give the app after the person agreed.

#include <openssl/crypto.h>

#include "FieldRules.h"
#include "ShopRouter.h"
#include "SocialProof.h"

namespace testshop {

namespace {

ShopReply plainJson(const nlohmann::json& body) {
    ShopReply reply;
    reply.body = body.dump();
    reply.code = body.contains("errcode") || body.contains("error_code") ? 400 : 200;
    return reply;
}

ShopReply weChatError(int code, const char* message) { return plainJson({{"errcode", code}, {"errmsg", message}}); }

bool sameSecret(const std::string& given, const std::string& kept) {
    return !kept.empty() && given.size() == kept.size() && CRYPTO_memcmp(given.data(), kept.data(), kept.size()) == 0;
}

ShopReply weChatAccessToken(const ShopRequest& request, ShopState& state) {
    auto& open = state.socialOpen;
    if (request.fields.text("appid").value_or("") != open.weChat().appId) return weChatError(40013, "invalid appid");
    if (!sameSecret(request.fields.text("secret").value_or(""), open.weChat().appSecret))
        return weChatError(40125, "invalid appsecret");
    if (request.fields.text("grant_type").value_or("") != "authorization_code")
        return weChatError(40002, "invalid grant_type");
    auto openId = open.takeCode(request.fields.text("code").value_or(""), state.now());
    if (!openId) return weChatError(40029, "invalid code");
    return plainJson({{"access_token", open.issueToken(*openId, state.now())},
                      {"expires_in", SocialOpenStore::kTokenLifetimeSeconds},
                      {"openid", *openId},
                      {"scope", "snsapi_userinfo"}});
}

ShopReply weChatUserInfo(const ShopRequest& request, ShopState& state) {
    auto owner = state.socialOpen.tokenOwner(request.fields.text("access_token").value_or(""), state.now());
    if (!owner) return weChatError(40001, "invalid credential, access_token is invalid or not latest");
    if (request.fields.text("openid").value_or("") != *owner) return weChatError(40003, "invalid openid");
    auto account = state.socialOpen.account("wechat", *owner);
    if (!account) return weChatError(46004, "invalid user");
    return plainJson({{"openid", account->openId},
                      {"nickname", account->nickname},
                      {"sex", 0},
                      {"headimgurl", account->headImageURL},
                      {"privilege", nlohmann::json::array()}});
}

ShopReply weiboError(int code, const char* message) {
    return plainJson({{"error", message}, {"error_code", code}, {"request", "/2/users/show.json"}});
}

// The token is the one Weibo handed the app with the person's authorisation: signed by the
// network, for this user.
ShopReply weiboUserShow(const ShopRequest& request, ShopState& state) {
    auto uid = request.fields.nonEmptyText("uid");
    if (!uid) return weiboError(10016, "miss required parameter (uid)");
    if (!socialTokenProves(request.fields.text("access_token").value_or(""), "weibo", *uid, state.now(),
                           state.socialPublicKey))
        return weiboError(21332, "invalid_access_token");
    auto account = state.socialOpen.account("weibo", *uid);
    if (!account) return weiboError(20003, "User does not exists!");
    return plainJson({{"idstr", account->openId},
                      {"screen_name", account->nickname},
                      {"name", account->nickname},
                      {"avatar_hd", account->headImageURL}});
}

// Network ("wechat", "weibo", "qq"), OpenID, Nickname, HeadImgUrl; a WeChat account's answer
// carries the authorisation code its app would hand over.
ShopReply registerSocialAccount(const ShopRequest& request, ShopState& state) {
    auto network = request.fields.nonEmptyText("Network");
    auto openId = request.fields.nonEmptyText("OpenID");
    if (!network || !openId || (*network != "wechat" && *network != "weibo" && *network != "qq"))
        return ShopReply::refusal(ShopCode::BadRequest);
    state.socialOpen.addAccount({*network, *openId, request.fields.text("Nickname").value_or(""),
                                 request.fields.text("HeadImgUrl").value_or("")});
    nlohmann::json data = {{"OpenID", *openId}};
    if (*network == "wechat") data["Code"] = state.socialOpen.issueCode(*openId, state.now());
    return ShopReply::success(data);
}

void addRead(ShopRouter& router, const char* path, ShopReply (*handle)(const ShopRequest&, ShopState&)) {
    Endpoint endpoint;
    endpoint.path = path;
    endpoint.signing = Signing::None;
    endpoint.handle = handle;
    router.add(std::move(endpoint));
}

}  // namespace

void addSocialOpenEndpoints(ShopRouter& router) {
    addRead(router, "/sns/oauth2/access_token", weChatAccessToken);
    addRead(router, "/sns/userinfo", weChatUserInfo);
    addRead(router, "/2/users/show.json", weiboUserShow);
}

void addSocialOpenTestRoutes(ShopRouter& router) {
    Endpoint endpoint;
    endpoint.path = "/_test/social/account";
    endpoint.signing = Signing::None;
    endpoint.handle = registerSocialAccount;
    endpoint.loopbackOnly = true;
    endpoint.logged = false;
    router.add(std::move(endpoint));
}

}  // namespace testshop
