/*
 * Drives the shop server's account endpoints over HTTP through ShopServerFixture's helpers and
 * checks each reply's Code, Message and Data together with the customer records the server keeps.
 * Tests move the fixture's clock forward to age SMS codes and daily windows, and set sessionToken
 * from a reply before the calls that should carry it. The racing tests post one signed body from
 * eight threads at once and count the outcomes. SocialSignUpShop shrinks the social sign-up limits
 * through configure so they can be reached in a few calls, and one test exercises
 * ClientWindowCount with no server at all.
 */
#include <algorithm>
#include <thread>

#include "ShopServerFixture.h"
#include "ShopState.h"
#include "SocialTokens.h"
#include "tests/support/LoopbackPost.h"

namespace testshop {
namespace {

// An empty subclass, so these tests run on the fixture under their own suite name.
class AccountEndpoints : public ShopServerFixture {};

TEST_F(AccountEndpoints, LoginAnswersTheUserRecordWithTheDefaultAddress) {
    auto reply = login(kDemoPhone, kDemoPassword);
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto& user = reply["Data"];
    EXPECT_EQ(user["CusNo"], kDemoCusNo);
    EXPECT_EQ(user["NickName"], "小维");
    EXPECT_EQ(user["Phone"], kDemoPhone);
    EXPECT_EQ(user["Points"], 120);
    // HeadUrl comes back absolute, joined onto webBaseURL, while the stored value is a path
    // beginning with a slash, as the UserInfoSet tests show.
    EXPECT_EQ(user["HeadUrl"], server->webBaseURL() + "images/avatar-xiaowei.png");
    EXPECT_EQ(user["Province"], "上海市");
    EXPECT_EQ(user["DetailAddr"], "衡山路 88 号 2 楼");
    // AutoId is positive for this customer, while a just-registered customer gets 0.
    EXPECT_GT(user["AutoId"].get<int>(), 0);
}

TEST_F(AccountEndpoints, LoginRefusesWrongCredentialsAlike) {
    struct Case {
        const char* phone;
        const char* password;
    } cases[] = {{kDemoPhone, "wrong-pass"}, {"13700000000", kDemoPassword}, {kDemoPhone, "VELMORA123"}};
    // A wrong password and an unknown number get the same code and message, so a reply does not
    // tell which numbers are registered.
    for (auto& c : cases) {
        auto reply = login(c.phone, c.password);
        EXPECT_EQ(reply["Code"], 410) << c.phone << " " << c.password;
        EXPECT_EQ(reply["Message"], "账号或密码错误");
    }
}

TEST_F(AccountEndpoints, SignedLoginIsCheckedAndUnsignedIsAccepted) {
    auto body = nlohmann::json{{"Loginname", kDemoPhone}, {"Pwd", kDemoPassword}};
    EXPECT_EQ(postJson("/Account/Login", body, true)["Code"], 200);
    // signedBody signs the form for this path; changing Pwd afterwards leaves a signature that no
    // longer matches, and the server answers 401 rather than checking the password.
    auto forged = signedBody(body, "/Account/Login");
    forged["Pwd"] = "other-pass";
    EXPECT_EQ(envelopeOf(web->Post("/Account/Login", forged.dump(), "application/json"))["Code"], 401);
}

TEST_F(AccountEndpoints, CheckUserTellsFreeFromTakenNumbers) {
    struct Case {
        const char* phone;
        int code;
    } cases[] = {{"13700000000", 200}, {kDemoPhone, 411}, {"1370000000", 417}, {"1370000000a", 417}, {"", 417}};
    // A free number answers 200 and the demo's number 411; ten digits, a letter or an empty string
    // fail the eleven-digit rule with 417.
    for (auto& c : cases) EXPECT_EQ(postJson("/Account/CheckUser", {{"Phone", c.phone}})["Code"], c.code) << c.phone;
}

TEST_F(AccountEndpoints, RegistrationWithTheSentCodeSignsTheNewCustomerIn) {
    const std::string phone = "13712345678";
    // Action 0 asks for a registration code, which the fixture reads back as six characters.
    auto code = smsCode(phone, 0);
    ASSERT_EQ(code.size(), 6u);
    auto reply = postJson("/Account/Reg", {{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}, {"ClientType", 0}});
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    EXPECT_EQ(reply["Message"], "注册成功");
    EXPECT_EQ(reply["Data"]["Phone"], phone);
    // The new nickname is the number with its middle four digits masked: 13712345678 becomes
    // 137****5678.
    EXPECT_EQ(reply["Data"]["NickName"], "137****5678");
    EXPECT_EQ(reply["Data"]["AutoId"], 0);
    // Logging in with the new password reaches the same CusNo the registration made.
    EXPECT_EQ(login(phone, "secret1")["Data"]["CusNo"], reply["Data"]["CusNo"]);
    // The code is used up and the number is now taken.
    auto again = postJson("/Account/Reg", {{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}, {"ClientType", 0}});
    EXPECT_EQ(again["Code"], 411);
}

TEST_F(AccountEndpoints, RegistrationRefusesBadForms) {
    const std::string phone = "13712345678";
    // One code serves every case; a refused form must not use it up, as the last post shows.
    auto code = smsCode(phone, 0);
    struct Case {
        nlohmann::json form;
        int code;
    } cases[] = {
        {{{"Loginname", phone}, {"Pwd", "12345"}, {"SmsCode", code}}, 418},
        {{{"Loginname", phone}, {"Pwd", "1234567890123"}, {"SmsCode", code}}, 418},
        {{{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", "000000x"}}, 413},
        {{{"Loginname", phone}, {"Pwd", "secret1"}}, 400},
        {{{"Loginname", kDemoPhone}, {"Pwd", "secret1"}, {"SmsCode", code}}, 411},
        {{{"Loginname", "123"}, {"Pwd", "secret1"}, {"SmsCode", code}}, 417},
        {{{"Loginname", nlohmann::json::array({phone})}, {"Pwd", "secret1"}, {"SmsCode", code}}, 400},
    };
    // Passwords of 5 and 13 characters fall outside 6 to 12 (418); a wrong code gets 413, no code
    // 400, the demo's taken number 411, a short number 417, and a Loginname that is an array
    // instead of a string 400.
    for (auto& c : cases) EXPECT_EQ(postJson("/Account/Reg", c.form)["Code"], c.code) << c.form.dump();
    // The right code still works after one wrong try.
    EXPECT_EQ(postJson("/Account/Reg", {{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}})["Code"], 200);
}

TEST_F(AccountEndpoints, SmsCodesExpireAndDieAfterFiveWrongTries) {
    const std::string phone = "13712345678";
    auto form = [&](const std::string& code) {
        return nlohmann::json{{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}};
    };
    auto code = smsCode(phone, 0);
    // 601 seconds later the code is past its life and answers 414 rather than 413.
    clock += 601;
    EXPECT_EQ(postJson("/Account/Reg", form(code))["Code"], 414);

    // A fresh code; after five wrong tries even the right one answers 413, so the code is dead,
    // not merely tried.
    code = smsCode(phone, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(postJson("/Account/Reg", form("wrong"))["Code"], 413);
    EXPECT_EQ(postJson("/Account/Reg", form(code))["Code"], 413);
}

TEST_F(AccountEndpoints, SendSmsChecksTheNumberAgainstThePurpose) {
    struct Case {
        const char* phone;
        nlohmann::json action;
        int code;
    } cases[] = {
        {"13712345678", 0, 200}, {kDemoPhone, 0, 411},    {"13712345678", 1, 412},
        {kDemoPhone, 1, 200},    {kDemoPhone, 2, 400},    {kDemoPhone, "1", 200},
        {"137", 0, 417},         {kDemoPhone, nullptr, 400},
    };
    // Action 0 wants a free number and 1 a registered one, answering 411 or 412 otherwise; action
    // 2 or a null action is a bad request, the string "1" is read as 1, and a three-digit number
    // fails with 417.
    for (auto& c : cases)
        EXPECT_EQ(postJson("/Common/SendSms", {{"Phone", c.phone}, {"ActionType", c.action}})["Code"], c.code)
            << c.phone << " " << c.action;
}

TEST_F(AccountEndpoints, PasswordResetWithTheSentCodeChangesThePassword) {
    // Action 1 asks for a reset code for a registered number.
    auto code = smsCode(kDemoPhone, 1);
    auto reply = postJson("/Account/ChangPwd", {{"Loginname", kDemoPhone}, {"Pwd", "newpass1"}, {"SmsCode", code}, {"ClientType", 0}});
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    // The old password now fails with the same 410 as any wrong one.
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 410);
    EXPECT_EQ(login(kDemoPhone, "newpass1")["Code"], 200);
}

TEST_F(AccountEndpoints, PasswordResetRefusesUnknownNumbersAndWrongCodes) {
    auto registrationCode = smsCode("13712345678", 0);
    // A code sent for registration does not let an unregistered number reset a password; the
    // unknown number is answered 412.
    EXPECT_EQ(postJson("/Account/ChangPwd", {{"Loginname", "13712345678"}, {"Pwd", "newpass1"}, {"SmsCode", registrationCode}})["Code"], 412);
    smsCode(kDemoPhone, 1);
    // A reset code exists for the demo number, yet a three-digit guess answers 413.
    EXPECT_EQ(postJson("/Account/ChangPwd", {{"Loginname", kDemoPhone}, {"Pwd", "newpass1"}, {"SmsCode", "123"}})["Code"], 413);
}

TEST_F(AccountEndpoints, JointLoginMakesAnAccountOnceAndFindsItAgain) {
    // The access token is signed for this open id and expires two hours after the fixture's clock.
    auto first = postJson("/Account/JointLogin", {{"Openid", "wx-open-1"}, {"NickName", "微信用户"}, {"HeadUrl", "http://pic/1.png"}, {"AccountType", "10"},
                                                  {"AccessToken", signedSocialToken("wechat", "wx-open-1", clock + 7200)}});
    ASSERT_EQ(first["Code"], 200) << first.dump();
    EXPECT_EQ(first["Data"]["NickName"], "微信用户");
    // A customer made by joint login starts with 0 points.
    EXPECT_EQ(first["Data"]["Points"], 0);
    // The silent sign-in at start-up sends only the open id, with the session token.
    sessionToken = first["Data"]["Token"].get<std::string>();
    auto silent = postJson("/Account/JointLogin", {{"Openid", "wx-open-1"}, {"NickName", ""}, {"HeadUrl", ""}, {"AccountType", ""}});
    EXPECT_EQ(silent["Data"]["CusNo"], first["Data"]["CusNo"]);
    // The empty HeadUrl of the silent sign-in keeps the picture stored at the first sign-in.
    EXPECT_EQ(silent["Data"]["HeadUrl"], "http://pic/1.png");
    // Each reply carries a token, and the newest one is used for the calls that follow.
    sessionToken = silent["Data"]["Token"].get<std::string>();

    struct Case {
        nlohmann::json form;
        int code;
    } refusals[] = {
        {{{"Openid", "never-seen"}, {"AccountType", ""}}, 415},
        {{{"Openid", ""}, {"AccountType", "10"}}, 400},
        {{{"Openid", "x"}, {"AccountType", "99"}}, 400},
    };
    // An open id with no customer and no AccountType cannot sign in silently (415); an empty open
    // id or AccountType 99 is a bad request.
    for (auto& c : refusals) EXPECT_EQ(postJson("/Account/JointLogin", c.form)["Code"], c.code) << c.form.dump();
    // Posted with postJson's flag false, JointLogin answers 401.
    EXPECT_EQ(postJson("/Account/JointLogin", {{"Openid", "wx-open-1"}}, false)["Code"], 401);
}

TEST_F(AccountEndpoints, UserInfoSetChangesNicknameAndAvatarOfThatCustomer) {
    // Signed in as customer 10002, whose record the posts below change.
    signIn(kOtherPhone, kOtherPassword);
    auto uploaded = uploadPicture();
    auto fields = signedForm("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", "新名字"}, {"HeadUrl", uploaded}});
    auto reply = postForm("/Account/UserInfoSet", fields);
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto stored = server->customer(10002);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->nickName, "新名字");
    // The stored HeadUrl is a path beginning with a slash; dropping that slash and prefixing
    // webBaseURL gives back the uploaded address, e.g. /uploads/x.png becomes base +
    // uploads/x.png.
    EXPECT_EQ(server->webBaseURL() + stored->headUrl.substr(1), uploaded);
    EXPECT_EQ(reply["Data"]["HeadUrl"], uploaded);
    EXPECT_FALSE(reply["Data"].contains("Points")) << "a profile change is no way to read the total";

    struct Case {
        httplib::Params form;
        int code;
    } refusals[] = {
        {{{"CusNo", "99999"}, {"NickName", "x"}, {"HeadUrl", ""}}, 421},
        {{{"CusNo", "10001"}, {"NickName", "x"}, {"HeadUrl", ""}}, 421},
        {{{"NickName", "x"}, {"HeadUrl", ""}}, 400},
        {{{"CusNo", "abc"}, {"NickName", "x"}, {"HeadUrl", ""}}, 400},
        {{{"CusNo", "0"}, {"NickName", "x"}, {"HeadUrl", ""}}, 400},
    };
    // An unknown number and another customer's number, 10001, both answer 421; a missing,
    // non-numeric or zero CusNo is a bad request.
    for (auto& c : refusals)
        EXPECT_EQ(postForm("/Account/UserInfoSet", signedForm("/Account/UserInfoSet", c.form))["Code"], c.code);
    // Unsigned, anyone could rename anyone.
    EXPECT_EQ(postForm("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", "x"}})["Code"], 401);
    // The refused and unsigned posts left the name set above.
    EXPECT_EQ(server->customer(10002)->nickName, "新名字");
}

TEST_F(AccountEndpoints, AnAvatarMustBeAPictureUploadedToThisShop) {
    signIn(kDemoPhone, kDemoPassword);
    const std::string current = server->webBaseURL() + "images/avatar-xiaowei.png";
    auto uploaded = uploadPicture();
    auto base = server->webBaseURL();
    struct Case {
        std::string headUrl;
        int code;
        std::string stored;
    } cases[] = {
        {"http://elsewhere.example/uploads/a.png", 434, "/images/avatar-xiaowei.png"},
        {base + "uploads/../shop.db", 434, "/images/avatar-xiaowei.png"},
        {base + "uploads/0123456789abcdef0123456789abcdef.png", 434, "/images/avatar-xiaowei.png"},  // never uploaded
        {base + "images/goods/milk-1.jpg", 434, "/images/avatar-xiaowei.png"},
        {"javascript:alert(1)", 434, "/images/avatar-xiaowei.png"},
        {current, 200, "/images/avatar-xiaowei.png"},  // the nickname form sends the current one back
        {"", 200, "/images/avatar-xiaowei.png"},
        {uploaded, 200, "/uploads/" + uploaded.substr(uploaded.rfind('/') + 1)},
    };
    // Refused addresses (another host, a path climbing out of uploads, an upload name never made,
    // a shop picture outside uploads, a script address) keep the old avatar; the current address
    // or an empty one change nothing; an upload is stored as /uploads/ plus its file name.
    for (auto& c : cases) {
        auto form = signedForm("/Account/UserInfoSet", {{"CusNo", "10001"}, {"NickName", "小维"}, {"HeadUrl", c.headUrl}});
        EXPECT_EQ(postForm("/Account/UserInfoSet", form)["Code"], c.code) << c.headUrl;
        EXPECT_EQ(server->customer(kDemoCusNo)->headUrl, c.stored) << c.headUrl;
    }
}

// Repeats text the given number of times; 0 times gives an empty string.
std::string copies(const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
}

// A text as a failure shows it: its start and its size.
std::string shortened(const std::string& text) {
    // Up to 64 bytes is shown as it is; a longer text shows its first 64 bytes and its size, e.g.
    // a 100-byte text ends in (100 bytes).
    return text.size() <= 64 ? text : text.substr(0, 64) + "… (" + std::to_string(text.size()) + " bytes)";
}

TEST_F(AccountEndpoints, UserInfoSetRefusesANewNicknameOrAvatarAddressBeyondItsLimit) {
    signIn(kOtherPhone, kOtherPassword);
    const std::string foreign = "http://elsewhere.example/";
    struct Case {
        std::string nickName, headUrl;
        int code;
        std::string message, stored;
    } cases[] = {
        {copies("维", 32), "", 200, "修改成功", copies("维", 32)},
        {copies("维", 33), "", 543, "昵称不能超过32个字", copies("维", 32)},
        // Characters, not bytes: four bytes each.
        {copies("😀", 32), "", 200, "修改成功", copies("😀", 32)},
        {copies("a", 900 * 1024), "", 543, "昵称不能超过32个字", copies("😀", 32)},
        {"短名", foreign + copies("a", 1024 - foreign.size() + 1), 543, "头像地址不能超过1024字节", copies("😀", 32)},
    };
    // The stored column is what must remain after each case, carried over from the ones before: 32
    // three-byte characters (96 bytes) pass and 33 fail, 32 four-byte characters (128 bytes) pass,
    // so the limit counts characters; 900 KiB of one letter and a 1025-byte address both answer
    // 543 and leave the last accepted name.
    for (auto& c : cases) {
        auto reply =
            postJson("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", c.nickName}, {"HeadUrl", c.headUrl}});
        EXPECT_EQ(reply["Code"], c.code) << shortened(c.nickName);
        EXPECT_EQ(reply["Message"], c.message) << shortened(c.nickName);
        const auto stored = server->customer(kOtherCusNo)->nickName;
        // EXPECT_TRUE on == keeps a failure from printing the whole text; shortened prints its
        // start instead.
        EXPECT_TRUE(stored == c.stored) << shortened(c.nickName) << " left " << shortened(stored);
    }
}

TEST_F(AccountEndpoints, ANicknameKeptFromBeforeTheLimitStaysWhenTheAvatarChanges) {
    const auto kept = copies("长", 40);
    // updateProfile stores a 40-character name directly, past the 32 the endpoint allows.
    ASSERT_TRUE(server->state().customers.updateProfile(kOtherCusNo, kept, ""));
    signIn(kOtherPhone, kOtherPassword);
    // The avatar form sends the current nickname back with the new picture.
    auto uploaded = uploadPicture();
    auto form = signedForm("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", kept}, {"HeadUrl", uploaded}});
    // Sent back unchanged, the 40-character name is taken with the new avatar; one character more
    // is refused with 543 and the old name stays.
    EXPECT_EQ(postForm("/Account/UserInfoSet", form)["Code"], 200);
    EXPECT_EQ(server->customer(kOtherCusNo)->nickName, kept);
    EXPECT_EQ(server->webBaseURL() + server->customer(kOtherCusNo)->headUrl.substr(1), uploaded);
    form = signedForm("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", kept + "了"}, {"HeadUrl", uploaded}});
    EXPECT_EQ(postForm("/Account/UserInfoSet", form)["Code"], 543);
    EXPECT_EQ(server->customer(kOtherCusNo)->nickName, kept);
}

// Bytes that are not UTF-8 in a form's or a multipart body's text are refused as in a JSON
// body, naming the field, before anything is kept: what is stored is what a reply says.
TEST_F(AccountEndpoints, ATextThatIsNotUtf8IsRefusedInAFormOrAMultipartBodyAndNothingIsKept) {
    signIn(kOtherPhone, kOtherPassword);
    auto kept = server->customer(kOtherCusNo)->nickName;
    // Four byte strings that are not valid UTF-8, each put in NickName.
    const std::string notUtf8[] = {"ab\xff" "cd", "ab\xc0\xaf" "cd", "ab\xe4\xb8", "ab\xed\xa0\x80" "cd"};
    enum class Body { Form, Multipart };
    // Posts the same fields as a URL-encoded form or as multipart parts; the multipart post passes
    // the fixture's authorization() itself.
    auto post = [&](Body body, const std::string& path, const httplib::Params& fields) {
        if (body == Body::Form) return postForm(path, fields);
        httplib::MultipartFormDataItems parts;
        for (auto& [name, value] : fields) parts.push_back({name, value, "", ""});
        return envelopeOf(web->Post(path.c_str(), authorization(), parts));
    };
    // n numbers the attempts for the trace and gives each JointLogin a fresh open id, so no
    // attempt finds a customer an earlier one made.
    int n = 0;
    for (auto body : {Body::Form, Body::Multipart}) {
        for (auto& nickName : notUtf8) {
            SCOPED_TRACE((body == Body::Form ? "form " : "multipart ") + std::to_string(n));
            auto reply = post(body, "/Account/UserInfoSet",
                              signedForm("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", nickName}, {"HeadUrl", ""}}));
            EXPECT_EQ(reply["Code"], 400);
            EXPECT_NE(reply["Message"].get<std::string>().find("NickName"), std::string::npos) << reply["Message"];
            // The refused post left the stored name as before.
            EXPECT_EQ(server->customer(kOtherCusNo)->nickName, kept);

            const auto openId = "wx-bytes-" + std::to_string(n++);
            reply = post(body, "/Account/JointLogin",
                         signedForm("/Account/JointLogin", {{"Openid", openId}, {"NickName", nickName}, {"HeadUrl", ""},
                                                            {"AccountType", "10"},
                                                            {"AccessToken", signedSocialToken("wechat", openId, clock + 7200)}}));
            EXPECT_EQ(reply["Code"], 400);
            EXPECT_NE(reply["Message"].get<std::string>().find("NickName"), std::string::npos) << reply["Message"];
            // No customer was made for the open id: a silent sign-in does not know it.
            EXPECT_EQ(postJson("/Account/JointLogin", {{"Openid", openId}, {"AccountType", ""}})["Code"], 415);
        }
        // The same forms in UTF-8 are taken.
        kept = body == Body::Form ? "新名字" : "又一个名字";
        // kept now holds the accepted name, so the next pass compares against it; the two passes
        // use different names, so the second is a real change.
        auto reply = post(body, "/Account/UserInfoSet",
                          signedForm("/Account/UserInfoSet", {{"CusNo", "10002"}, {"NickName", kept}, {"HeadUrl", ""}}));
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        EXPECT_EQ(server->customer(kOtherCusNo)->nickName, kept);
        const auto openId = "wx-bytes-" + std::to_string(n++);
        reply = post(body, "/Account/JointLogin",
                     signedForm("/Account/JointLogin", {{"Openid", openId}, {"NickName", "微信用户"}, {"HeadUrl", ""},
                                                        {"AccountType", "10"},
                                                        {"AccessToken", signedSocialToken("wechat", openId, clock + 7200)}}));
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        EXPECT_EQ(reply["Data"]["NickName"], "微信用户");
    }
}

// The network's nickname and picture, which the person did not type, do not stop the sign-in.
TEST_F(AccountEndpoints, JointLoginKeepsTheNetworksNicknameCutToItsLimitAndNoOverlongPictureAddress) {
    const std::string picture = "http://pic.example/";
    struct Case {
        std::string nickName, headUrl, storedNickName, storedHeadUrl;
    } cases[] = {
        {copies("微", 300'000), picture + "1.png", copies("微", 32), picture + "1.png"},
        // The cut never splits a character.
        {copies("a", 31) + "😀b", "", copies("a", 31) + "😀", ""},
        {"微信用户", picture + copies("a", 1024 - picture.size()), "微信用户",
         picture + copies("a", 1024 - picture.size())},
        {"微信用户", picture + copies("a", 1024 - picture.size() + 1), "微信用户", ""},
    };
    int n = 0;
    // Each case uses a new open id. 300,000 characters are cut to 32; 31 letters, an emoji and a
    // letter make 33 characters and are cut to 32 without splitting the emoji's four bytes; an
    // address of exactly 1024 bytes is kept and one of 1025 is dropped to empty while the sign-in
    // still answers 200.
    for (auto& c : cases) {
        const auto openId = "wx-network-" + std::to_string(n++);
        auto reply = postJson("/Account/JointLogin", {{"Openid", openId}, {"NickName", c.nickName}, {"HeadUrl", c.headUrl},
                                                      {"AccountType", "10"},
                                                      {"AccessToken", signedSocialToken("wechat", openId, clock + 7200)}});
        // Only the first 200 characters of the reply are printed, since a nickname here can run to
        // 900,000 bytes.
        ASSERT_EQ(reply["Code"], 200) << openId << " " << reply.dump().substr(0, 200);
        EXPECT_TRUE(reply["Data"]["NickName"] == c.storedNickName) << openId;
        auto stored = server->customer(reply["Data"]["CusNo"].get<std::int64_t>());
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->nickName == c.storedNickName) << openId << " kept " << shortened(stored->nickName);
        EXPECT_TRUE(stored->headUrl == c.storedHeadUrl) << openId << " kept " << shortened(stored->headUrl);
    }
}

// A shop that lets an address make three customers a day by social sign-in, and remembers
// two addresses' counts.
class SocialSignUpShop : public ShopServerFixture {
protected:
    // Three new customers per address per day, with counts remembered for at most two addresses.
    void configure(ServerOptions& options) override {
        options.customerLimits.socialCustomersPerClientPerDay = 3;
        options.customerLimits.socialCustomerClients = 2;
    }

    // A JointLogin body signed for the open id, with a token expiring two hours after the
    // fixture's clock.
    std::string signedSignIn(const std::string& openId) {
        return signedBody({{"Openid", openId}, {"NickName", "微信用户"}, {"HeadUrl", ""}, {"AccountType", "10"},
                           {"AccessToken", signedSocialToken("wechat", openId, clock + 7200)}},
                          "/Account/JointLogin")
            .dump();
    }

    // Posts from the given source address; parsing with exceptions off gives a discarded value on
    // a reply that is not JSON instead of throwing from parse.
    nlohmann::json signInFrom(const std::string& address, const std::string& openId) {
        return nlohmann::json::parse(postFrom(address, server->webPort(), "/Account/JointLogin", signedSignIn(openId)),
                                     nullptr, false);
    }
};

TEST_F(SocialSignUpShop, AnAddressMakesSoManyNewCustomersADayAndSignsInItsOwnAsBefore) {
    // The first three new open ids from the loopback address make customers; the fourth is refused
    // with 423 and no customer is kept for it.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(signInFrom("127.0.0.1", "wx-new-" + std::to_string(i))["Code"], 200) << i;
    auto refused = signInFrom("127.0.0.1", "wx-new-3");
    EXPECT_EQ(refused["Code"], 423);
    EXPECT_EQ(refused["Message"], "该网络今日新注册的账号过多，请明天再试");
    EXPECT_FALSE(server->state().customers.byOpenId("wx-new-3"));
    // An open id that has its customer is neither refused nor counted.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(signInFrom("127.0.0.1", "wx-new-0")["Code"], 200) << i;
    // Another address is served as before.
    EXPECT_EQ(signInFrom("127.0.0.2", "wx-other-0")["Code"], 200);
    // A day after its first, the address makes one more.
    clock += 24 * 3600 - 1;
    EXPECT_EQ(signInFrom("127.0.0.1", "wx-new-3")["Code"], 423);
    // The day counts from the address's first new customer: still refused at 86,399 seconds,
    // allowed at 86,400.
    clock += 1;
    EXPECT_EQ(signInFrom("127.0.0.1", "wx-new-3")["Code"], 200);
    // The memory holds two addresses' counts, however many make customers.
    for (int address = 10; address < 20; ++address)
        ASSERT_EQ(signInFrom("127.0.0." + std::to_string(address), "wx-at-" + std::to_string(address))["Code"], 200);
    // Ten more addresses each make a customer, yet counts are remembered for only two addresses.
    EXPECT_EQ(server->state().socialCustomersMade.remembered(), 2u);
}

TEST_F(SocialSignUpShop, RacingSignInsOfOneNewOpenIdMakeOneCustomerAndCountOnce) {
    std::vector<std::string> bodies;
    // Eight bodies, each from its own signedSignIn call, for the same new open id.
    for (int i = 0; i < 8; ++i) bodies.push_back(signedSignIn("wx-racing"));
    std::vector<nlohmann::json> replies(bodies.size());
    std::vector<std::thread> racers;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        racers.emplace_back([&, i, port = server->webPort()] {
            auto body = postFrom("127.0.0.1", port, "/Account/JointLogin", bodies[i]);
            replies[i] = nlohmann::json::parse(body, nullptr, false);
        });
    for (auto& racer : racers) racer.join();
    for (auto& reply : replies) {
        ASSERT_EQ(reply["Code"], 200) << reply.dump();
        // All eight replies name the same customer.
        EXPECT_EQ(reply["Data"]["CusNo"], replies[0]["Data"]["CusNo"]);
    }
    // Only two more new customers fit in the day, so the race was counted once: 1 + 2 = 3, and the
    // next is refused.
    EXPECT_EQ(signInFrom("127.0.0.1", "wx-after-1")["Code"], 200);
    EXPECT_EQ(signInFrom("127.0.0.1", "wx-after-2")["Code"], 200);
    EXPECT_EQ(signInFrom("127.0.0.1", "wx-after-3")["Code"], 423);
}

TEST(SocialSignUps, AnIPv6ClientCountsItsNewCustomersByItsSlash64) {
    const CustomerLimits limits;
    // Allows the default per-day number over a 24-hour window, remembering the default number of
    // clients.
    ClientWindowCount made(limits.socialCustomersPerClientPerDay, 24 * 3600, limits.socialCustomerClients);
    const std::int64_t now = 1'800'000'000;
    std::size_t taken = 0;
    // Forty addresses in one /64 count as one client, so take succeeds only up to the limit.
    for (int i = 0; i < 40; ++i) taken += made.take("2001:db8:0:1::" + std::to_string(i + 1), now);
    EXPECT_EQ(taken, limits.socialCustomersPerClientPerDay);
    EXPECT_TRUE(made.take("2001:db8:0:2::1", now));  // the next /64 is another client
}

TEST_F(AccountEndpoints, RacingRegistrationsMakeOneAccount) {
    const std::string phone = "13712345678";
    auto code = smsCode(phone, 0);
    // One signed body with the same code, posted eight times at once.
    auto body = signedBody({{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}}, "/Account/Reg").dump();
    std::vector<int> codes(8);
    std::vector<std::thread> racers;
    for (auto& result : codes)
        racers.emplace_back([&, port = server->webPort()] {
            httplib::Client client("127.0.0.1", port);
            auto reply = client.Post("/Account/Reg", body, "application/json");
            // A reply becomes its Code; no reply at all becomes -1.
            result = reply ? nlohmann::json::parse(reply->body)["Code"].get<int>() : -1;
        });
    for (auto& racer : racers) racer.join();
    // Exactly one registration succeeds, and every racer got an answer.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 200), 1);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), -1), 0);
}

TEST_F(AccountEndpoints, RequestLogMasksPasswords) {
    // login() posts unsigned, so exactly one entry is logged, with the password masked and the
    // signature marked Unsigned.
    login(kDemoPhone, kDemoPassword);
    auto requests = server->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/Account/Login");
    EXPECT_EQ(requests[0].field("Loginname"), kDemoPhone);
    EXPECT_EQ(requests[0].field("Pwd"), kMaskedPassword);
    EXPECT_EQ(requests[0].replyCode, 200);
    EXPECT_EQ(requests[0].signature, SignatureStatus::Unsigned);
}

}  // namespace
}  // namespace testshop
