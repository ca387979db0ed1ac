// Sign-in, registration, password reset and profile changes.

#include <mutex>

#include "FieldRules.h"
#include "UploadedPictures.h"
#include "ShopRouter.h"
#include "SignedInCustomer.h"
#include "SocialProof.h"
#include "UserRecord.h"

namespace testshop {

namespace {

// A signed-in customer's record with the session token that the app sends back from now on.
nlohmann::json withSessionToken(nlohmann::json record, std::int64_t cusNo, ShopState& state) {
    record["Token"] = state.sessions.issue(cusNo, state.now());
    return record;
}

// A field that must be text (numbers read as their decimal text) and not empty.
std::optional<std::string> requiredText(const ShopRequest& request, const char* name) {
    return request.fields.nonEmptyText(name);
}

ShopReply login(const ShopRequest& request, ShopState& state) {
    auto phone = requiredText(request, "Loginname");
    auto password = request.fields.text("Pwd");
    if (!phone || !password || password->empty()) return ShopReply::refusal(ShopCode::BadRequest);
    // A name no account has is answered as a wrong password before anything is remembered
    // of it: tries at made-up names, of any length, take no room.
    if (!state.customers.signsInWithPassword(*phone)) return ShopReply::refusal(ShopCode::WrongPassword);
    // Wrong passwords for a number make it wait, longer with each miss, before the next
    // try is even checked; tries at the same moment count as they are checked.
    auto attempt = state.limits.trySignIn(*phone, state.now());
    if (!attempt) return ShopReply::refusal(ShopCode::TooManyTries);
    auto customer = state.customers.signIn(*phone, *password);
    if (!customer) {
        attempt.failed(state.now());
        return ShopReply::refusal(ShopCode::WrongPassword);
    }
    attempt.succeeded();
    return ShopReply::success(withSessionToken(userRecord(*customer, state), customer->cusNo, state), "登录成功");
}

ShopReply renewSocialSession(const ShopRequest& request, const std::string& openId, ShopState& state) {
    auto owner = tokenCustomer(request, state);
    if (!owner) return ShopReply::refusal(ShopCode::SignInRequired);
    auto known = state.customers.byOpenId(openId);
    if (!known) return ShopReply::refusal(ShopCode::UnknownCustomer);
    if (known->cusNo != *owner) return ShopReply::refusal(ShopCode::WrongCustomer);
    // The fresh token replaces the one presented.
    state.sessions.revoke(*bearerToken(request.authorization));
    return ShopReply::success(withSessionToken(socialUserRecord(*known, state), known->cusNo, state), "登录成功");
}

ShopReply jointLogin(const ShopRequest& request, ShopState& state) {
    auto openId = requiredText(request, "Openid");
    auto accountType = request.fields.text("AccountType").value_or("");
    if (!openId || !(accountType.empty() || accountType == "10" || accountType == "20" || accountType == "30"))
        return ShopReply::refusal(ShopCode::BadRequest);
    // The silent sign-in at start-up sends no account type: it renews the session that the
    // app still holds for that social account, and cannot make a new account.
    if (accountType.empty()) return renewSocialSession(request, *openId, state);
    // Anyone can send an open id; only the network's signed access token proves the account.
    auto accessToken = request.fields.text("AccessToken").value_or("");
    // A WeChat access token from the OAuth exchange is checked with WeChat, which issued it.
    const bool issuedByWeChat = accountType == "10" && state.socialOpen.tokenOwner(accessToken, state.now()) == *openId;
    if (!issuedByWeChat && !socialTokenProves(accessToken, socialNetworkOfAccountType(accountType), *openId,
                                              state.now(), state.socialPublicKey))
        return ShopReply::refusal(ShopCode::SocialProofFailed);
    const auto& limits = state.customerLimits;
    // The network's nickname, not one the person typed: cut to the limit rather than refuse the sign-in.
    auto nickName = request.fields.text("NickName").value_or("");
    nickName.resize(leadingCharactersSize(nickName, limits.longestNickname));
    // A cut address leads nowhere, so a longer one is not kept at all.
    auto headUrl = request.fields.text("HeadUrl").value_or("");
    if (headUrl.size() > limits.longestHeadAddress) headUrl.clear();
    // The look for the open id, the count and the new customer are one change: racing sign-ins
    // of one new open id make one customer and count once.
    std::lock_guard change(state.database.mutex());
    if (!state.customers.byOpenId(*openId) && !state.socialCustomersMade.take(request.remoteAddress, state.now()))
        return ShopReply::refusal(ShopCode::TooManyTries, "该网络今日新注册的账号过多，请明天再试");
    auto customer = state.customers.socialCustomer(*openId, accountType, nickName, headUrl);
    return ShopReply::success(withSessionToken(socialUserRecord(customer, state), customer.cusNo, state), "登录成功");
}

ShopReply checkUser(const ShopRequest& request, ShopState& state) {
    auto phone = requiredText(request, "Phone");
    if (!phone || !isPhoneNumber(*phone)) return ShopReply::refusal(ShopCode::BadPhone);
    if (state.customers.byPhone(*phone)) return ShopReply::refusal(ShopCode::PhoneTaken);
    return ShopReply::success("", "该号码可以注册");
}

// The form of registration and password reset: phone, password and SMS code.
struct AccountForm {
    std::string phone, password, smsCode;
};

std::optional<ShopReply> readAccountForm(const ShopRequest& request, AccountForm& form) {
    auto phone = requiredText(request, "Loginname");
    auto password = request.fields.text("Pwd");
    auto smsCode = requiredText(request, "SmsCode");
    if (!phone || !password || !smsCode) return ShopReply::refusal(ShopCode::BadRequest);
    if (!isPhoneNumber(*phone)) return ShopReply::refusal(ShopCode::BadPhone);
    if (!isPasswordLengthValid(*password)) return ShopReply::refusal(ShopCode::BadPasswordLength);
    form = {*phone, *password, *smsCode};
    return std::nullopt;
}

std::optional<ShopReply> useSmsCode(ShopState& state, const AccountForm& form, SmsAction action) {
    switch (state.sms.consume(form.phone, action, form.smsCode, state.now())) {
        case SmsCheck::Accepted: return std::nullopt;
        case SmsCheck::Expired: return ShopReply::refusal(ShopCode::SmsCodeExpired);
        case SmsCheck::Wrong: return ShopReply::refusal(ShopCode::WrongSmsCode);
    }
    return ShopReply::refusal(ShopCode::WrongSmsCode);
}

ShopReply registerCustomer(const ShopRequest& request, ShopState& state) {
    AccountForm form;
    if (auto refusal = readAccountForm(request, form)) return *refusal;
    if (state.customers.byPhone(form.phone)) return ShopReply::refusal(ShopCode::PhoneTaken);
    if (auto refusal = useSmsCode(state, form, SmsAction::Register)) return *refusal;
    CustomerRecord customer;
    customer.phone = form.phone;
    customer.nickName = maskedPhone(form.phone);
    auto created = state.customers.create(customer, form.password);
    if (!created) return ShopReply::refusal(ShopCode::PhoneTaken);
    return ShopReply::success(withSessionToken(userRecord(*created, state), created->cusNo, state), "注册成功");
}

ShopReply changePassword(const ShopRequest& request, ShopState& state) {
    AccountForm form;
    if (auto refusal = readAccountForm(request, form)) return *refusal;
    if (!state.customers.byPhone(form.phone)) return ShopReply::refusal(ShopCode::PhoneUnknown);
    if (auto refusal = useSmsCode(state, form, SmsAction::ResetPassword)) return *refusal;
    if (!state.customers.setPassword(form.phone, form.password)) return ShopReply::refusal(ShopCode::PhoneUnknown);
    return ShopReply::success("", "密码修改成功");
}

bool isCurrentAvatar(const std::string& sent, const CustomerRecord& customer, const ShopState& state) {
    return sent == customer.headUrl || sent == state.link(customer.headUrl);
}

// What is stored for an avatar address the app sends: the customer's current picture
// stays as it is; a new one must be a picture uploaded to this shop, stored by its path.
// Nothing for any other address, so a profile cannot point others' apps at a foreign host.
std::optional<std::string> avatarAddress(const std::string& sent, const CustomerRecord& customer, ShopState& state) {
    if (isCurrentAvatar(sent, customer, state)) return customer.headUrl;
    return uploadedPicturePath(sent, state);
}

// A new nickname or avatar address beyond its limit. What is stored already, kept from before
// the limits, may come back as it is: the avatar form sends the current nickname, and the
// nickname form the current avatar.
std::optional<ShopReply> beyondLimits(const std::optional<std::string>& nickName,
                                      const std::optional<std::string>& headUrl, const CustomerRecord& customer,
                                      const ShopState& state) {
    const auto& limits = state.customerLimits;
    if (nickName && *nickName != customer.nickName &&
        leadingCharactersSize(*nickName, limits.longestNickname) < nickName->size())
        return ShopReply::refusal(ShopCode::TextTooLong,
                                  "昵称不能超过" + std::to_string(limits.longestNickname) + "个字");
    if (headUrl && !isCurrentAvatar(*headUrl, customer, state) && headUrl->size() > limits.longestHeadAddress)
        return ShopReply::refusal(ShopCode::TextTooLong,
                                  "头像地址不能超过" + std::to_string(limits.longestHeadAddress) + "字节");
    return std::nullopt;
}

ShopReply setUserInfo(const ShopRequest& request, ShopState& state) {
    auto signedIn = signedInCustomer(request, state);
    if (!signedIn) return *signedIn.refusal;
    // The profile form always names its customer.
    if (!request.fields.has("CusNo")) return ShopReply::refusal(ShopCode::BadRequest);
    auto customer = state.customers.byCusNo(signedIn.cusNo);
    if (!customer) return ShopReply::refusal(ShopCode::UnknownCustomer);
    // A missing or empty value keeps what is stored; a list or an object is no value at all.
    for (auto* name : {"NickName", "HeadUrl"}) {
        auto* value = request.fields.find(name);
        if (value && !scalarText(*value)) return ShopReply::refusal(ShopCode::BadRequest);
    }
    auto sentNickName = request.fields.nonEmptyText("NickName");
    auto sentHeadUrl = request.fields.nonEmptyText("HeadUrl");
    if (auto refusal = beyondLimits(sentNickName, sentHeadUrl, *customer, state)) return *refusal;
    auto nickName = sentNickName.value_or(customer->nickName);
    auto headUrl = customer->headUrl;
    if (sentHeadUrl) {
        auto kept = avatarAddress(*sentHeadUrl, *customer, state);
        if (!kept) return ShopReply::refusal(ShopCode::ForeignPicture);
        headUrl = *kept;
    }
    state.customers.updateProfile(signedIn.cusNo, nickName, headUrl);
    customer->nickName = nickName;
    customer->headUrl = headUrl;
    // The changed profile; the points total comes with a sign-in only.
    auto record = userRecord(*customer, state);
    record.erase("Points");
    return ShopReply::success(std::move(record), "修改成功");
}

// A change that hashes a password, slow on purpose: other changes do not wait for it, as
// its stores' steps each hold the writer only for themselves.
Endpoint hashingPasswords(const char* path, Signing signing, ShopReply (*handle)(const ShopRequest&, ShopState&)) {
    Endpoint endpoint;
    endpoint.path = path;
    endpoint.signing = signing;
    endpoint.handle = handle;
    endpoint.effect = Effect::Changes;
    endpoint.slowWork = true;
    endpoint.forCustomer = false;
    return endpoint;
}

Endpoint beforeSignIn(const char* path, ShopReply (*handle)(const ShopRequest&, ShopState&)) {
    Endpoint endpoint;
    endpoint.path = path;
    endpoint.handle = handle;
    endpoint.effect = Effect::Changes;
    endpoint.forCustomer = false;
    return endpoint;
}

}  // namespace

void addAccountEndpoints(ShopRouter& router) {
    // The login board signs in unsigned; the silent sign-in at start-up signs.
    router.add(hashingPasswords("/Account/Login", Signing::IfPresent, login));
    router.add(beforeSignIn("/Account/JointLogin", jointLogin));
    router.add("/Account/CheckUser", Signing::Required, checkUser);
    router.add(hashingPasswords("/Account/Reg", Signing::Required, registerCustomer));
    router.add(hashingPasswords("/Account/ChangPwd", Signing::Required, changePassword));
    router.add("/Account/UserInfoSet", Signing::Required, setUserInfo, Effect::Changes);
}

}  // namespace testshop
