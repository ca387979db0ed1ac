// What an attacker can throw at the shop: bodies that are deep, wide, huge or broken,
// page numbers past every bound, clients that trickle, replays, and guessing of passwords
// and SMS codes. The shop keeps answering others, with a clear refusal for the attacker.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <malloc.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PagingFields.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#ifdef VELMORA_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();  // the sanitizer's runtime
#endif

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

TEST_F(HostileClient, PagesPastEveryBoundAreRefusedByEveryPagedList) {
    signIn(kDemoPhone, kDemoPassword);
    struct List {
        const char* path;
        nlohmann::json fields;
        PageStyle style;
        const char* signedUnder = nullptr;
        bool orderApi = false;
    };
    const List lists[] = {
        {"/Activity/GroupByList", nlohmann::json::object(), PageStyle::PageNumber},
        {"/Product/ProductList", nlohmann::json::object(), PageStyle::SkipTake},
        {"/Product/ProductCollectionList", {{"CollectionID", "1"}}, PageStyle::PageNumber, "/Product/ProductList"},
        {"/Product/ProductReviewList", {{"Product_ID", "1001"}}, PageStyle::PageNumber},
        {"/Account/CusTicketList", {{"CusNo", "10001"}, {"TicketState", "1"}}, PageStyle::PageNumber},
        {"/Account/CusPointList", {{"CusNo", "10001"}}, PageStyle::PageNumber},
        {"/Account/CusProductFavList", {{"CusNo", "10001"}}, PageStyle::SkipTake},
        {"/Account/MessageCenter", {{"CusNo", "10001"}}, PageStyle::SkipTake},
        {"/Order/OrderList", {{"CusNo", "10001"}, {"OrderState", "ALL"}}, PageStyle::SkipTake, nullptr, true},
    };
    const std::string huge = "9223372036854775807";
    struct Case {
        std::string pageNo, skip, size;
        const char* refused;  // the field the refusal names; nothing when the page is served
    };
    const Case cases[] = {
        {"1", "0", "10", nullptr},
        {"100000", "1000000", "10", nullptr},  // the last page allowed: empty
        {huge, huge, "10", "first"},
        {"99999999999999999999", "99999999999999999999", "10", "first"},
        {"100001", "1000001", "10", "first"},
        {"0", "-1", "10", "first"},
        {"2.5", "1e3", "10", "first"},
        {"1", "0", "0", "size"},
        {"1", "0", "51", "size"},
        {"1", "0", "-10", "size"},
        {"1", "0", huge, "size"},
    };
    httplib::SSLClient order("127.0.0.1", server->orderPort());
    order.set_ca_cert_path(server->caFilePath().c_str());
    order.enable_server_certificate_verification(true);
    for (auto& list : lists) {
        const bool byNumber = list.style == PageStyle::PageNumber;
        const std::string first = byNumber ? "PageNo" : "Skip", size = byNumber ? "Num" : "Take";
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(list.path) + " " + first + "=" + (byNumber ? c.pageNo : c.skip) + " " + size +
                         "=" + c.size);
            auto fields = list.fields;
            fields[first] = byNumber ? c.pageNo : c.skip;
            fields[size] = c.size;
            auto body = signedBody(fields, list.signedUnder ? list.signedUnder : list.path).dump();
            auto reply = envelopeOf(list.orderApi ? order.Post(list.path, authorization(), body, "application/json")
                                                  : web->Post(list.path, authorization(), body, "application/json"));
            if (!c.refused) {
                EXPECT_EQ(reply["Code"], 200) << reply.dump();
                if (c.skip != "0") {
                    EXPECT_EQ(reply["Data"], nlohmann::json::array());
                }
                continue;
            }
            EXPECT_EQ(reply["Code"], 400) << reply.dump();
            auto named = std::string(c.refused) == "first" ? first : size;
            EXPECT_NE(reply["Message"].get<std::string>().find(named + " must be a whole number from"),
                      std::string::npos)
                << reply.dump();
        }
    }
}

// What the process's heap holds in live allocations (the sanitizer's own count when it
// keeps freed blocks in quarantine).
std::size_t heapInUse() {
#ifdef VELMORA_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

TEST(HostileClientLimits, BigBodiesToAnUnknownPathLeaveTheShopNoBigger) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;  // a loaded machine may take long over 15 MB
    options.listenerWorkers = 1;  // so that a reply to the next request means the last is let go
    TestShopServer server(options);
    server.start();
    httplib::Client web("127.0.0.1", server.webPort());
    web.set_read_timeout(120, 0);
    web.set_write_timeout(120, 0);
    // A form whose one field (not a file) is 15 MB: the listener takes bodies up to 16 MB.
    constexpr std::size_t kField = 15 * 1024 * 1024;
    const httplib::MultipartFormDataItems form = {{"Note", std::string(kField, 'x'), "", ""}};
    // The envelope's Code; 0, and a failure saying what came instead, when there is none.
    auto post = [&] {
        auto reply = web.Post("/No/SuchPath", form);
        if (!reply) {
            ADD_FAILURE() << "a 15 MB post got no reply: " << httplib::to_string(reply.error());
            return 0;
        }
        auto envelope = nlohmann::json::parse(reply->body, nullptr, false);
        if (!envelope.is_object() || !envelope.contains("Code") || !envelope["Code"].is_number_integer()) {
            ADD_FAILURE() << "a 15 MB post got no envelope: " << reply->status << " " << reply->body.substr(0, 200);
            return 0;
        }
        return envelope["Code"].get<int>();
    };
    // A worker sends its reply before it lets the request go; the one worker answering a
    // small request after it has let go of the big one.
    auto heapOnceLetGo = [&] {
        auto reply = web.Get("/Version/ios?apptype=0");
        EXPECT_TRUE(reply && reply->status == 200);
        return heapInUse();
    };
    EXPECT_EQ(post(), 404);  // the first makes what the shop keeps for any request
    const auto before = heapOnceLetGo();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post(), 404);  // kept whole, these would be 45 MB
    const auto after = heapOnceLetGo();
    EXPECT_LT(after, before + kField / 4) << "before " << before << ", after " << after;

    auto requests = server.requests();
    std::erase_if(requests, [](const ReceivedRequest& request) { return request.path != "/No/SuchPath"; });
    ASSERT_EQ(requests.size(), 4u);
    auto note = requests.back().field("Note");
    EXPECT_EQ(note.size(), RequestLog::kMaxValueBytes + std::string("…[cut: 15728640 bytes]").size());
    EXPECT_EQ(note.substr(RequestLog::kMaxValueBytes), "…[cut: 15728640 bytes]");
    EXPECT_LT(server.state().log.bytes(), 4 * (RequestLog::kMaxValueBytes + 1024));
    auto listed = web.Get("/_test/requests");
    ASSERT_TRUE(listed);
    EXPECT_LT(listed->body.size(), 512u * 1024);
}

TEST(RequestLogBounds, TheLogKeepsItsBytesByCuttingTextsAndDroppingTheOldest) {
    struct Case {
        std::string text;
        std::size_t limit;
        std::string kept;
    };
    const Case cases[] = {
        {"short", 8, "short"},
        {"exactly8", 8, "exactly8"},
        {"abcdefghij", 8, "abcdefgh…[cut: 10 bytes]"},
        {"abcdefg团购", 8, "abcdefg…[cut: 13 bytes]"},  // a character is never split
        {"", 0, ""},
    };
    for (auto& c : cases) EXPECT_EQ(keptText(c.text, c.limit), c.kept) << c.text;

    RequestLog log;
    ShopRequest request;
    request.functionPath = "/No/SuchPath";
    request.fields = RequestFields::fromPairs({{"Note", std::string(RequestLog::kMaxValueBytes, 'x')}});
    for (int i = 0; i < 4000; ++i) log.record(request, SignatureStatus::Unsigned, 0, 404);
    EXPECT_LE(log.bytes(), RequestLog::kMaxBytes);
    EXPECT_LT(log.entries().size(), 4000u);
    EXPECT_GT(log.entries().size(), 1000u);
    log.clear();
    EXPECT_EQ(log.bytes(), 0u);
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
    // The slow ones have been hung up on: closed, or reset when the shop closed one before
    // it had read the byte.
    char byte;
    for (int fd : slow) {
        timeval wait{30, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        auto got = recv(fd, &byte, 1, 0);
        EXPECT_TRUE(got == 0 || (got < 0 && errno == ECONNRESET)) << got << " " << std::strerror(errno);
        close(fd);
    }
}

TEST(HostileClientLimits, ACrowdOfSlowAndIdleClientsHoldsNoWorker) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;  // the crowd is not cut off while the test runs
    options.maxConnectionsPerClient = 1000;  // nor made to room for its own newer members
    TestShopServer server(options);
    server.start();
    // Far more connections than the shop has workers, each waiting for bytes: heads begun
    // and not ended, whole heads whose small body has not all come, and connections left
    // idle after a request.
    std::vector<int> crowd;
    auto open = [&](const std::string& sent) {
        int fd = connectTo(server.webPort());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, sent.data(), sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(sent.size()));
        crowd.push_back(fd);
    };
    for (int i = 0; i < 150; ++i) open("GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\nX-Slow: a");
    for (int i = 0; i < 50; ++i)
        open("POST /Account/CheckUser HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
             "Content-Length: 40\r\n\r\n{\"Phone\"");
    for (int i = 0; i < 50; ++i) {
        open("GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n\r\n");
        char reply[4096];
        ASSERT_GT(recv(crowd.back(), reply, sizeof reply, 0), 0);  // answered, then left open
    }
    // Without the gate, every worker would wait on the crowd for two minutes.
    for (int i = 0; i < 3; ++i) {
        httplib::Client client("127.0.0.1", server.webPort());
        client.set_read_timeout(60, 0);
        auto reply = client.Get("/Version/ios?apptype=0");
        ASSERT_TRUE(reply) << httplib::to_string(reply.error());
        EXPECT_EQ(nlohmann::json::parse(reply->body)["Code"], 200);
    }
    // Over HTTPS as well: a handshake begun and not ended holds no worker either.
    std::vector<int> handshakes;
    for (int i = 0; i < 50; ++i) {
        int fd = connectTo(server.orderPort());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, "\x16\x03\x01", 3, MSG_NOSIGNAL), 3);
        handshakes.push_back(fd);
    }
    httplib::SSLClient order("127.0.0.1", server.orderPort());
    order.set_ca_cert_path(server.caFilePath().c_str());
    order.enable_server_certificate_verification(true);
    order.set_read_timeout(60, 0);
    auto secure = order.Post("/Order/OrderList", "{}", "application/json");
    ASSERT_TRUE(secure) << httplib::to_string(secure.error());
    EXPECT_EQ(secure->status, 200);
    // A head past its bound is refused with a clear reply, not read on for ever.
    int longHead = connectTo(server.webPort());
    std::string head = "GET / HTTP/1.1\r\nX-Long: " + std::string(70 * 1024, 'a');
    (void)send(longHead, head.data(), head.size(), MSG_NOSIGNAL);
    std::string answer(512, '\0');
    timeval wait{30, 0};
    setsockopt(longHead, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    auto got = recv(longHead, answer.data(), answer.size(), 0);
    ASSERT_GT(got, 0);
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 431");
    EXPECT_NE(answer.find("too long"), std::string::npos);
    close(longHead);
    for (int fd : crowd) close(fd);
    for (int fd : handshakes) close(fd);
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

// A wrong sign-in at a name no account has is answered as any wrong password and leaves
// nothing behind: neither the name, however long, nor a wait for it.
TEST_F(HostileClient, SignInsAtNamesWithoutAnAccountLeaveNothingBehind) {
    constexpr std::size_t kLongName = 700 * 1024;
    auto longName = [](int i) { return std::to_string(i) + std::string(kLongName, 'x'); };
    EXPECT_EQ(login(longName(-1), "wrong-pass")["Code"], 410);  // makes what the shop keeps for any request
    const auto before = heapInUse();
    for (int i = 0; i < 10; ++i) {  // kept, these would be 7 MB
        auto reply = login(longName(i), "wrong-pass");
        EXPECT_EQ(reply["Code"], 410);
        EXPECT_EQ(reply["Message"], "账号或密码错误");
    }
    // A worker may still hold the last request (its body and its name, twice the name).
    const auto after = heapInUse();
    EXPECT_LT(after, before + kLongName * 5) << "before " << before << ", after " << after;

    const std::string names[] = {"13700000000", "1370000000x", std::string("138\0", 4), "短"};
    for (auto& name : names)
        for (int i = 0; i < AttemptLimits::kFreeWrongPasswords + 2; ++i)
            EXPECT_EQ(login(name, "wrong-pass")["Code"], 410) << name << ", try " << i;
}

// A shop whose memory of wrong passwords holds two numbers, among its four demo accounts.
class SmallMissMemoryShop : public HostileClient {
protected:
    void configure(ServerOptions& options) override { options.tryMemorySizes.numbersWithMisses = 2; }
};

TEST_F(SmallMissMemoryShop, AFullMemoryOfMissesRefusesNoRightPasswordLiftsNoWaitAndCountsEveryMiss) {
    const int kWrongBeforeAWait = AttemptLimits::kFreeWrongPasswords;
    // The memory fills: the demo customer waits, the other has one miss.
    for (int i = 0; i < kWrongBeforeAWait; ++i) ASSERT_EQ(login(kDemoPhone, "wrong-pass")["Code"], 410);
    ASSERT_EQ(login(kOtherPhone, "wrong-pass")["Code"], 410);
    ASSERT_EQ(server->state().limits.held().numbersWithMisses, 2u);

    // A number without misses signs in with its right password.
    EXPECT_EQ(login("13500135000", "coupon2026")["Code"], 200);
    // Another's wrong passwords are counted all the same: after five it waits, right password or not.
    for (int i = 0; i < kWrongBeforeAWait; ++i) EXPECT_EQ(login("15800158000", "wrong-pass")["Code"], 410) << i;
    EXPECT_EQ(login("15800158000", "orders2026")["Code"], 423);
    for (int i = 0; i < kWrongBeforeAWait; ++i) EXPECT_EQ(login("13500135000", "wrong-pass")["Code"], 410) << i;
    EXPECT_EQ(login("13500135000", "coupon2026")["Code"], 423);
    // None of that lifted the demo customer's wait, nor forgot the other's miss.
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 423);
    for (int i = 1; i < kWrongBeforeAWait; ++i) EXPECT_EQ(login(kOtherPhone, "wrong-pass")["Code"], 410) << i;
    EXPECT_EQ(login(kOtherPhone, kOtherPassword)["Code"], 423);

    // Each wait ends as it would have; a right password then signs in.
    clock += AttemptLimits::kFirstWait;
    for (auto [phone, password] : {std::pair{kDemoPhone, kDemoPassword}, std::pair{kOtherPhone, kOtherPassword},
                                   std::pair{"13500135000", "coupon2026"}, std::pair{"15800158000", "orders2026"}})
        EXPECT_EQ(login(phone, password)["Code"], 200) << phone;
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

TEST_F(HostileClient, ALapsedSmsCodeIsForgottenAnHourAfterItLapses) {
    auto form = [](const std::string& phone, const std::string& code) {
        return nlohmann::json{{"Loginname", phone}, {"Pwd", "secret1"}, {"SmsCode", code}};
    };
    auto lapsed = smsCode("13712345678", 0);
    smsCode("13712345679", 0);
    clock += SmsCodeStore::kValiditySeconds + 1;
    EXPECT_EQ(postJson("/Account/Reg", form("13712345678", lapsed))["Code"], 414);
    EXPECT_EQ(server->state().sms.kept(), 1u);
    clock += SmsCodeStore::kForgetAfterSeconds - SmsCodeStore::kValiditySeconds;
    smsCode("13712345670", 0);
    EXPECT_EQ(server->state().sms.kept(), 1u);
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
    client.set_read_timeout(60, 0);  // a failure deadline: a loaded machine may take seconds
    auto reply = client.Get("/Version/ios?apptype=0");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(nlohmann::json::parse(reply->body)["Code"], 200);
}

}  // namespace
}  // namespace testshop
