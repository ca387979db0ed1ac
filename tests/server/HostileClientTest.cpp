// What an attacker can throw at the shop: bodies that are deep, wide, huge or broken,
// clients that trickle, replays, and guessing of passwords and SMS codes. The shop keeps
// answering others, with a clear refusal for the attacker.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

class HostileClient : public ShopServerFixture {
protected:
    nlohmann::json postRaw(const std::string& path, const std::string& body) {
        return envelopeOf(web->Post(path.c_str(), body, "application/json"));
    }
};

std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += part;
    return text;
}

std::string wideObject(std::size_t fields) {
    std::string body = "{";
    for (std::size_t i = 0; i < fields; ++i) body += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    return body + "}";
}

TEST_F(HostileClient, BadBodiesGetAClearRefusalAndTheShopGoesOn) {
    struct Case {
        const char* name;
        std::string body;
        const char* why;  // part of the message
    } cases[] = {
        {"deep", "{\"Loginname\":" + repeated("[", 100000), "nests deeper"},
        {"deep but closed", "{\"Loginname\":" + repeated("[", 40) + repeated("]", 40) + "}", "nests deeper"},
        {"wide", wideObject(60000), "more than"},
        {"huge", "{\"Loginname\":\"" + std::string(2 * 1024 * 1024, 'x') + "\"}", "larger than"},
        {"truncated", "{\"Loginname\":\"1380013", "not a JSON object"},
        {"not an object", "[1,2,3]", "not a JSON object"},
        {"NUL in a text", std::string("{\"Loginname\":\"138\0", 18) + "00138000\"}", "not a JSON object"},
    };
    for (auto& c : cases) {
        auto reply = postRaw("/Account/Login", c.body);
        EXPECT_EQ(reply["Code"], 400) << c.name;
        EXPECT_NE(reply["Message"].get<std::string>().find(c.why), std::string::npos)
            << c.name << ": " << reply["Message"];
    }
    // Wrong kinds of values are refused by the endpoint, not by a crash.
    EXPECT_EQ(postJson("/Account/Login", {{"Loginname", {{"a", 1}}}, {"Pwd", {1, 2}}}, false)["Code"], 400);
    EXPECT_EQ(postJson("/Account/Login", {{"Loginname", std::string("138\0", 4)}, {"Pwd", "x"}}, false)["Code"], 410);
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 200);
}

int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

TEST(HostileClientLimits, ClientsThatTrickleAreCutOffAndOthersAreServed) {
    ServerOptions options;
    options.requestReadLimitMs = 300;
    TestShopServer server(options);
    server.start();
    // More trickling clients than the shop has workers, each having sent one byte.
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        int fd = connectTo(server.webPort());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, "P", 1, MSG_NOSIGNAL), 1);
        slow.push_back(fd);
    }
    httplib::Client client("127.0.0.1", server.webPort());
    client.set_read_timeout(20, 0);
    auto reply = client.Get("/Version/ios?apptype=0");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
    // The slow ones have been hung up on.
    char byte;
    for (int fd : slow) {
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
        close(fd);
    }
}

TEST_F(HostileClient, TheDatabaseIsForTheShopAlone) {
    struct stat info {};
    ASSERT_EQ(stat((std::filesystem::path(server->runDir()) / "shop.sqlite").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
}

TEST_F(HostileClient, ASignedChangeIsTakenOnceWhileReadsMayRepeat) {
    signIn(kDemoPhone, kDemoPassword);
    struct Case {
        const char* path;
        nlohmann::json body;
        int again;  // the code for the very same signed request sent a second time
    } cases[] = {
        {"/Account/UserInfoSet", {{"CusNo", kDemoCusNo}, {"NickName", "Replayed"}}, 419},
        {"/Common/SendSms", {{"Phone", "13712345678"}, {"ActionType", 0}}, 419},
        {"/Account/CartAdd",
         {{"Product_ID", "1023"}, {"Num", "1"}, {"CusNo", std::to_string(kDemoCusNo)}, {"Color_ID", "1"}, {"Style_ID", "1"},
          {"ClientType", "0"}},
         419},
        {"/Account/CheckUser", {{"Phone", "13712345678"}}, 200},
        {"/Account/CusAddressList", {{"CusNo", kDemoCusNo}}, 200},
        {"/Product/ProductList", {{"Skip", 0}, {"Take", 10}}, 200},
    };
    for (auto& c : cases) {
        auto body = signedBody(c.body, c.path);
        EXPECT_EQ(postJson(c.path, body, false)["Code"], 200) << c.path;
        auto again = postJson(c.path, body, false);
        EXPECT_EQ(again["Code"], c.again) << c.path << ": " << again.dump();
        // The same change signed anew is taken.
        EXPECT_EQ(postJson(c.path, c.body)["Code"], 200) << c.path;
    }
    auto cart = server->state().carts.lines(kDemoCusNo);
    ASSERT_EQ(cart.size(), 1u);
    EXPECT_EQ(cart[0].count, 2);  // the replay added nothing
}

TEST_F(HostileClient, WrongPasswordsMakeTheNumberWaitLongerEachTime) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(login(kDemoPhone, "wrong-pass")["Code"], 410);  // the fifth: 30 s
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 423);  // even the right one waits
    clock += 31;
    EXPECT_EQ(login(kDemoPhone, "wrong-pass")["Code"], 410);  // now 60 s
    clock += 31;
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 423);
    clock += 30;
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 200);
    EXPECT_EQ(login(kDemoPhone, "wrong-pass")["Code"], 410);  // a success starts the count afresh
}

TEST_F(HostileClient, SmsCodesCannotBeGuessedByAskingAgain) {
    const std::string phone = "13712345678";
    auto form = [&](const std::string& code) {
        return nlohmann::json{{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}};
    };
    smsCode(phone, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(postJson("/Account/Reg", form("000000"))["Code"], 413);
    auto code = smsCode(phone, 0);  // a resend keeps the three wrong tries
    for (int i = 0; i < 2; ++i) EXPECT_EQ(postJson("/Account/Reg", form("000001"))["Code"], 413);
    EXPECT_EQ(postJson("/Account/Reg", form(code))["Code"], 413);

    // Five codes per number in ten minutes, then a wait.
    for (int i = 0; i < 3; ++i) smsCode(phone, 0);
    EXPECT_EQ(postJson("/Common/SendSms", {{"Phone", phone}, {"ActionType", 0}})["Code"], 423);
    clock += 601;
    code = smsCode(phone, 0);
    EXPECT_EQ(postJson("/Account/Reg", form(code))["Code"], 200);
}

TEST_F(HostileClient, OneClientCannotSendCodesToEveryNumber) {
    int sent = 0;
    for (int i = 0; i < 40; ++i) {
        auto phone = "137" + std::to_string(10000000 + i);
        if (postJson("/Common/SendSms", {{"Phone", phone}, {"ActionType", 0}})["Code"] == 200) ++sent;
    }
    EXPECT_EQ(sent, 30);
}

}  // namespace
}  // namespace testshop

namespace testshop {
namespace {

TEST(HostileClientLimits, TheWebAPIIsServedOverVerifiedHTTPSWhenAsked) {
    ServerOptions options;
    options.webOverHttps = true;
    TestShopServer server(options);
    server.start();
    EXPECT_EQ(server.webBaseURL().rfind("https://127.0.0.1:", 0), 0u) << server.webBaseURL();
    httplib::SSLClient client("127.0.0.1", server.webPort());
    client.set_ca_cert_path(server.caFilePath().c_str());
    client.enable_server_certificate_verification(true);
    auto reply = client.Get("/Version/ios?apptype=0");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(nlohmann::json::parse(reply->body)["Code"], 200);
}

}  // namespace
}  // namespace testshop
