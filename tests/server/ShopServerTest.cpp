/*
 * Drives a test shop through its listeners and checks its replies end to end. Most tests use the
 * fixture, which starts a shop on the demo data with a clock the test sets, then signs requests
 * and signs in through the fixture's helpers. A few tests build their own TestShopServer to check
 * start-up cleanup, a taken port, reach from other addresses and the demo data loader. Results are
 * read back through the reply envelopes, the shop's request log, its run folder and the /_test
 * routes. Uploads are checked for who may send them, what passes as a picture, the per-minute
 * allowance and what a failed write leaves behind.
 */
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/resource.h>

#include <sqlite3.h>

#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "DemoData.h"
#include "FileSizeLimit.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

// An empty subclass, so the tests below are reported under the ShopServer name while using every
// helper of the fixture.
class ShopServer : public ShopServerFixture {};

// A 3×2 PNG built once; stored pictures are compared with it byte for byte.
const std::string kPngBytes = pngOfSize(3, 2);

// A real JPEG from the demo data, for cases that need a whole file of that kind; if the file
// cannot be opened, both iterators meet at once and the result is an empty string.
std::string demoJpeg() {
    std::ifstream in(ServerOptions::demoDataDir() + "/images/goods/apple-1.jpg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The default record holds bare picture and page names, which the shop answers as full addresses
// under its image and page base URLs.
TEST_F(ShopServer, VersionRecordCarriesAbsoluteAddresses) {
    auto reply = envelopeOf(web->Get("/Version/ios?apptype=0"));
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    EXPECT_EQ(reply["Data"]["Version"], "1.0");
    EXPECT_EQ(reply["Data"]["StartupImg"], server->imageBaseURL() + "startup.jpg");
    EXPECT_EQ(reply["Data"]["DownloadUrl"], server->pageBaseURL() + "download.html");

    // A record set later is served from the next request on, with an address that is already
    // absolute left as given.
    server->setVersionRecord({{"Version", 1.3}, {"ForceUpdating", true}, {"StartupImg", "http://elsewhere/a.png"}});
    reply = envelopeOf(web->Get("/Version/ios?apptype=0"));
    EXPECT_EQ(reply["Data"]["Version"], 1.3);
    EXPECT_EQ(reply["Data"]["StartupImg"], "http://elsewhere/a.png");
}

TEST_F(ShopServer, UploadKeepsPicturesOfASignedInCustomerAndServesThemBack) {
    signIn(kDemoPhone, kDemoPassword);
    // The declared content type does not match the bytes, yet the upload is accepted.
    httplib::MultipartFormDataItems one = {{"PhyPath", kPngBytes, "IMG2026-01-01-10-00-00.PNG", "applicaiton/json"}};
    auto reply = envelopeOf(web->Post("/Common/UploadImg?FileType=HEADIMG", authorization(), one));
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    auto address = reply["Data"].get<std::string>();
    // rfind at position 0 is a prefix check: the address must lie under the uploads folder of the
    // web base URL.
    ASSERT_EQ(address.rfind(server->webBaseURL() + "uploads/", 0), 0u) << address;
    auto stored = web->Get(address.substr(server->webBaseURL().size() - 1).c_str());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->body, kPngBytes);
    // The query parameter of the upload is kept in the log entry of the request.
    EXPECT_EQ(server->requests().back().queryValue("FileType"), "HEADIMG");

    // Two pictures under the repeated Filedata[] field come back as a list with two addresses.
    httplib::MultipartFormDataItems two = {{"Filedata[]", kPngBytes, "a.PNG", "image/png"},
                                           {"Filedata[]", demoJpeg(), "b.PNG", "image/jpeg"}};
    reply = envelopeOf(web->Post("/Common/UploadImg", authorization(), two));
    ASSERT_EQ(reply["Code"], 200) << reply.dump();
    EXPECT_EQ(reply["Data"].size(), 2u);
}

TEST_F(ShopServer, UploadRefusesStrangersAndWhatIsNotASmallEnoughPicture) {
    httplib::MultipartFormDataItems picture = {{"PhyPath", kPngBytes, "a.PNG", "image/png"}};
    // Without a session token the shop answers 420.
    EXPECT_EQ(envelopeOf(web->Post("/Common/UploadImg", picture))["Code"], 420);  // nobody signed in
    signIn(kDemoPhone, kDemoPassword);
    std::string jpeg = demoJpeg();
    struct Case {
        const char* what;
        httplib::MultipartFormDataItems parts;
        int code;
        const char* message;
    } cases[] = {
        {"a script", {{"PhyPath", "<script>alert(1)</script>", "IMG.PNG", "image/png"}}, 416, "图片格式不正确"},
        {"one of two no picture", {{"PhyPath", kPngBytes, "a.PNG", "image/png"}, {"PhyPath", "GIF89a", "b.PNG", "image/png"}},
         416, "图片格式不正确"},
        {"a PNG signature alone", {{"PhyPath", std::string("\x89PNG\r\n\x1A\n", 8) + "rest", "a.png", "image/png"}}, 416,
         "图片格式不正确"},
        {"a cut-off JPEG", {{"PhyPath", jpeg.substr(0, 40), "a.jpg", "image/jpeg"}}, 416, "图片格式不正确"},
        {"no file", {{"Note", "no file here", "", ""}}, 400, nullptr},
        {"over 5 MB", {{"PhyPath", kPngBytes + std::string(5 * 1024 * 1024, '\0'), "big.png", "image/png"}}, 433, nullptr},
        {"30000 x 30000 in a few bytes", {{"PhyPath", pngOfSize(30000, 30000), "huge.png", "image/png"}}, 433,
         "图片尺寸不能超过4096×4096像素"},
        {"one side too long", {{"PhyPath", pngOfSize(4097, 10), "wide.png", "image/png"}}, 433,
         "图片尺寸不能超过4096×4096像素"},
    };
    // Each case must get its code, and its message where one is given; the case with one good PNG
    // and one non-picture is refused whole.
    for (auto& c : cases) {
        auto reply = envelopeOf(web->Post("/Common/UploadImg", authorization(), c.parts));
        EXPECT_EQ(reply["Code"], c.code) << c.what;
        if (c.message) {
            EXPECT_EQ(reply["Message"], c.message) << c.what;
        }
    }
    // None of the refused cases left a file in the uploads folder, not even the good PNG of the
    // two-part case.
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(server->runDir()) / "uploads"));
    // The 4096 × 4096 limit includes 4096 itself, while 4097 on one side is refused above.
    httplib::MultipartFormDataItems largest = {{"PhyPath", pngOfSize(4096, 4096), "a.png", "image/png"}};
    EXPECT_EQ(envelopeOf(web->Post("/Common/UploadImg", authorization(), largest))["Code"], 200);
}

TEST_F(ShopServer, OneCustomerUploadsAtMostTwentyMegabytesAMinute) {
    signIn(kDemoPhone, kDemoPassword);
    // Pictures of 4,000,000 bytes: five fit in a minute, the sixth waits until the first is a minute old.
    httplib::MultipartFormDataItems picture = {{"PhyPath", kPngBytes + std::string(4'000'000, '\0'), "a.png", "image/png"}};
    // Five pictures of a little over 4,000,000 bytes at seconds 0, 10, 20, 30 and 40; the sixth
    // comes at second 50, while all five still count.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(envelopeOf(web->Post("/Common/UploadImg", authorization(), picture))["Code"], 200) << i;
        clock += 10;
    }
    auto refused = envelopeOf(web->Post("/Common/UploadImg", authorization(), picture));
    EXPECT_EQ(refused["Code"], 423);
    EXPECT_EQ(refused["Message"], "上传过于频繁，请稍后再试");
    // Signing in as another customer replaces the session token, and that customer's count starts
    // empty.
    signIn(kOtherPhone, kOtherPassword);  // another customer has an allowance of his own
    EXPECT_EQ(envelopeOf(web->Post("/Common/UploadImg", authorization(), picture))["Code"], 200);
    signIn(kDemoPhone, kDemoPassword);
    // Now at second 60, the picture sent at second 0 is a minute old and no longer counts, which
    // leaves room for one more.
    clock += 10;
    EXPECT_EQ(envelopeOf(web->Post("/Common/UploadImg", authorization(), picture))["Code"], 200);
}

// A shop killed between writing a picture and renaming it leaves the picture's temporary
// file; the next start removes it and keeps every stored picture and anything else there.
TEST(ShopServerStart, RemovesPicturesAKillLeftHalfWrittenAndKeepsTheRest) {
    // The process id in the name keeps runs in parallel processes apart.
    const auto folder = std::filesystem::temp_directory_path() / ("velmora-half-written-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto uploads = folder / "uploads";
    std::filesystem::create_directories(uploads);
    const std::string stored = "0123456789abcdef0123456789abcdef.png";
    // Only names of the form "." + stored name + ".part" are treated as half-written;
    // ".notes.part" and "readme.part" do not have that form and must stay.
    const std::vector<std::string> halfWritten = {"." + stored + ".part", ".fedcba9876543210fedcba9876543210.jpg.part"};
    const std::vector<std::string> kept = {stored, ".notes.part", "readme.part"};
    for (auto& name : halfWritten) std::ofstream(uploads / name) << "half";
    for (auto& name : kept) std::ofstream(uploads / name) << "whole";
    {
        ServerOptions options;
        options.runDir = folder.string();
        // Only the constructor runs here, never start(), and the cleanup has already happened when
        // the checks below run.
        TestShopServer server(options);
        for (auto& name : halfWritten) EXPECT_FALSE(std::filesystem::exists(uploads / name)) << name;
        for (auto& name : kept) EXPECT_TRUE(std::filesystem::exists(uploads / name)) << name;
    }
    std::filesystem::remove_all(folder);
}

TEST_F(ShopServer, AnUploadTheDiskCannotTakeLeavesNothingBehindAndCostsNoAllowance) {
    signIn(kDemoPhone, kDemoPassword);
    // Small enough for the listener to keep the body in memory, so only the picture's own
    // file meets the full disk.
    httplib::MultipartFormDataItems small = {{"PhyPath", kPngBytes + std::string(60'000, '\0'), "a.png", "image/png"}};
    // The uploads folder of this shop's own run folder.
    auto uploads = std::filesystem::path(server->runDir()) / "uploads";
    {
        // While full is in scope, writing each 60,000-byte picture fails, so every one of the five
        // uploads gets 500 and the save-failure message.
        FileSizeLimit full(16 * 1024);
        for (int i = 0; i < 5; ++i) {
            auto reply = envelopeOf(web->Post("/Common/UploadImg", authorization(), small));
            EXPECT_EQ(reply["Code"], 500) << i;
            EXPECT_EQ(reply["Message"], "图片保存失败，请稍后再试") << i;
        }
    }
    std::vector<std::string> left;
    // A missing folder counts as empty; otherwise every name left behind is collected so a failure
    // can print one.
    if (std::filesystem::exists(uploads))
        for (auto& entry : std::filesystem::directory_iterator(uploads)) left.push_back(entry.path().filename());
    EXPECT_TRUE(left.empty()) << left.front();
    // The failed uploads did not count: five pictures that fill all but 0.2 MB of the 20 MB
    // allowance still go in, which the 0.3 MB of failed ones would have prevented.
    httplib::MultipartFormDataItems large = {{"PhyPath", kPngBytes + std::string(4'150'000, '\0'), "a.png", "image/png"}};
    // Five pictures of about 4,150,000 bytes come to about 20.75 million bytes; the five failed
    // uploads of about 60,000 bytes would add some 300,000 more and go past the allowance, so
    // these only pass if failures cost nothing.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(envelopeOf(web->Post("/Common/UploadImg", authorization(), large))["Code"], 200) << i;
}

TEST_F(ShopServer, MalformedRequestsGetAnEnvelopeRefusal) {
    // Signed 301 seconds before the shop's now, this body is expected to be judged stale (403),
    // not wrong.
    auto stale = signedCopy({{"Phone", "13712345678"}}, "/Account/CheckUser", server->signing(), clock - 301);
    auto wrong = signedBody({{"Phone", "13712345678"}}, "/Account/CheckUser");
    // Replacing val after signing keeps a current T but breaks the signature, so this case expects
    // 401 rather than 403.
    wrong["val"] = "00000000000000000000000000000000";
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        std::string body;
        const char* type;
        int code;
    } cases[] = {
        {"not JSON", "POST", "/Account/CheckUser", "{\"Phone\": ", "application/json", 400},
        {"JSON list", "POST", "/Account/CheckUser", "[1, 2]", "application/json", 400},
        {"unknown body", "POST", "/Account/Login", "Loginname=1", "text/plain", 400},
        {"other method", "PUT", "/Account/Login", "{}", "application/json", 400},
        {"unknown path", "POST", "/Account/Nothing", "{}", "application/json", 404},
        {"unsigned", "POST", "/Account/CheckUser", R"({"Phone": "13712345678"})", "application/json", 401},
        {"wrong val", "POST", "/Account/CheckUser", wrong.dump(), "application/json", 401},
        {"stale T", "POST", "/Account/CheckUser", stale.dump(), "application/json", 403},
        {"login without fields", "POST", "/Account/Login", "{}", "application/json", 400},
        {"login with a list", "POST", "/Account/Login", R"({"Loginname": [1], "Pwd": "x"})", "application/json", 400},
        {"empty form", "POST", "/Account/Login", "", "application/x-www-form-urlencoded", 400},
    };
    for (auto& c : cases) {
        // Bodies are sent raw with their own content types, so neither the fixture's signing nor
        // the session token is involved.
        auto result = std::string(c.method) == "PUT" ? web->Put(c.path, c.body, c.type) : web->Post(c.path, c.body, c.type);
        auto reply = envelopeOf(result);
        EXPECT_EQ(reply["Code"], c.code) << c.name;
        // Each refusal must also carry a non-empty message.
        EXPECT_TRUE(reply["Message"].is_string() && !reply["Message"].get<std::string>().empty()) << c.name;
    }
    // Refused requests are logged too; the last one, the empty form, is recorded as unsigned.
    EXPECT_EQ(server->requests().back().signature, SignatureStatus::Unsigned);
}

TEST_F(ShopServer, LogRecordsSignatureVerdicts) {
    // postJson signs with the shop's current time, so this first entry is valid.
    postJson("/Account/CheckUser", {{"Phone", "13712345678"}});
    // Sent raw and 400 seconds old, this request is logged with the stale verdict and the 403 it
    // got.
    auto stale = signedCopy({{"Phone", "13712345678"}}, "/Account/CheckUser", server->signing(), clock - 400);
    web->Post("/Account/CheckUser", stale.dump(), "application/json");
    auto requests = server->requests();
    // Exactly two entries, in the order sent.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].signature, SignatureStatus::Valid);
    EXPECT_EQ(requests[0].field("Phone"), "13712345678");
    EXPECT_EQ(requests[1].signature, SignatureStatus::Stale);
    EXPECT_EQ(requests[1].replyCode, 403);
}

TEST_F(ShopServer, ScriptedRepliesStandInForTheShopOnce) {
    struct Case {
        std::string body;
    } cases[] = {{R"({"Code":"200","Data":{"Version":"9.9"},"Message":""})"},
                 {R"({"Data":{},"Message":"no code"})"},
                 {"<html>gateway error</html>"}};
    for (auto& c : cases) {
        // A scripted body is answered once, verbatim and with status 200, even when it is not
        // JSON; the next request gets the shop's own record again, with Version 1.0.
        server->scriptReply("/Version/ios", {c.body});
        auto result = web->Get("/Version/ios");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 200);
        EXPECT_EQ(result->body, c.body);
        EXPECT_EQ(envelopeOf(web->Get("/Version/ios"))["Data"]["Version"], "1.0");
    }
    // The same through the loopback route, for tests that drive a separate process.
    auto scripted = envelopeOf(web->Post("/_test/script",
                                         R"({"Path": "/Account/Login", "Body": {"Code": 500, "Message": "x"}, "DelayMs": 5, "Times": 2})",
                                         "application/json"));
    // With Times set to 2, the first two logins get the scripted message and the third gets the
    // shop's own answer.
    ASSERT_EQ(scripted["Code"], 200) << scripted.dump();
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Message"], "x");
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Message"], "x");
    EXPECT_EQ(login(kDemoPhone, kDemoPassword)["Code"], 200);
}

TEST_F(ShopServer, ScriptedRepliesServePathsTheShopDoesNotKnowYet) {
    // A path of the order API that no endpoint answers.
    const std::string path = "/Order/NoSuchAction";
    server->scriptReply(path, {R"({"Code":200,"Data":[],"Message":""})"});
    // The order API answers on its own TLS listener, verified against the CA file the shop wrote.
    httplib::SSLClient order("127.0.0.1", server->orderPort());
    order.set_ca_cert_path(server->caFilePath().c_str());
    order.enable_server_certificate_verification(true);
    auto body = signedBody({{"CusNo", "10001"}, {"PageNo", 1}}, path);
    // The scripted reply is used up by the first post; the same body posted again reaches the
    // shop, which answers the unknown path with 404.
    EXPECT_EQ(envelopeOf(order.Post(path.c_str(), body.dump(), "application/json"))["Code"], 200);
    EXPECT_EQ(envelopeOf(order.Post(path.c_str(), body.dump(), "application/json"))["Code"], 404);
    auto requests = server->requests();
    // Both posts are logged, the first under the order listener with a valid signature.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].listener, Listener::Order);
    EXPECT_EQ(requests[0].signature, SignatureStatus::Valid);
}

TEST_F(ShopServer, TestRoutesShowSentCodesAndTheLog) {
    // smsCode has the shop send a code, so the test route below has one to show.
    smsCode("13712345678", 0);
    auto sms = envelopeOf(web->Get("/_test/sms?Phone=13712345678"));
    ASSERT_EQ(sms["Code"], 200);
    EXPECT_EQ(sms["Data"]["SmsCode"], server->smsCodeFor("13712345678").value());
    // A phone that was sent no code gets 412.
    EXPECT_EQ(envelopeOf(web->Get("/_test/sms?Phone=13700000000"))["Code"], 412);
    auto log = envelopeOf(web->Get("/_test/requests"));
    // Only the SendSms request is logged, although the test routes were called too.
    ASSERT_EQ(log["Data"].size(), 1u);  // the test routes themselves are not logged
    EXPECT_EQ(log["Data"][0]["Path"], "/Common/SendSms");
    EXPECT_EQ(log["Data"][0]["Signature"], "valid");
}

TEST_F(ShopServer, OrderListenerSpeaksVerifiedTlsWithTheCertificateMadeAtStart) {
    // Verification must pass for both the address and the host name, so the certificate made at
    // start names both.
    for (auto* host : {"127.0.0.1", "localhost"}) {
        httplib::SSLClient order(host, server->orderPort());
        order.set_ca_cert_path(server->caFilePath().c_str());
        order.enable_server_certificate_verification(true);
        auto reply = envelopeOf(order.Get("/_test/requests"));
        EXPECT_EQ(reply["Code"], 200) << host;
        // The web API's paths belong to the other listener.
        EXPECT_EQ(envelopeOf(order.Get("/Version/ios"))["Code"], 404) << host;
    }
    // Without the CA file the client cannot verify the certificate, so the exchange fails with a
    // verification error and no reply.
    httplib::SSLClient untrusting("127.0.0.1", server->orderPort());
    untrusting.enable_server_certificate_verification(true);
    auto refused = untrusting.Get("/_test/requests");
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);
}

TEST_F(ShopServer, ATakenPortIsReportedNotFatal) {
    ServerOptions options;
    // A second shop on the first one's web port: start() throws a runtime_error instead of ending
    // the process, leaves the second shop stopped, and the first one keeps answering.
    options.webPort = server->webPort();
    TestShopServer second(options);
    EXPECT_THROW(second.start(), std::runtime_error);
    EXPECT_FALSE(second.isRunning());
    EXPECT_EQ(envelopeOf(web->Get("/Version/ios"))["Code"], 200);
}

TEST_F(ShopServer, DemoPicturesAndPagesAreServed) {
    struct Served {
        const char* path;
        const char* type;
    };
    // The Content-Type must begin with the expected type; the prefix check lets extra parameters
    // after it pass.
    for (auto [path, type] : {Served{"/images/startup.jpg", "image/jpeg"}, Served{"/images/avatar-xiaowei.png", "image/png"},
                              Served{"/pages/download.html", "text/html"},
                              Served{"/images/goods/milk-1.jpg", "image/jpeg"},
                              Served{"/images/goods/zzz-4.jpg", "image/jpeg"},
                              Served{"/images/banners/album-1.jpg", "image/jpeg"}}) {
        auto result = web->Get(path);
        ASSERT_TRUE(result) << path;
        EXPECT_EQ(result->status, 200) << path;
        EXPECT_FALSE(result->body.empty()) << path;
        EXPECT_EQ(result->get_header_value("Content-Type").rfind(type, 0), 0u) << path;
    }
    // A picture missing from the demo data gets a plain 404 status.
    auto missing = web->Get("/images/none.png");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
}

// The first address of this machine that is not loopback, if it has one.
std::string nonLoopbackAddress() {
    ifaddrs* list = nullptr;
    // If the interfaces cannot be listed, the empty result makes the caller skip the test.
    if (getifaddrs(&list) != 0) return "";
    std::string found;
    // The loop stops at the first IPv4 address that does not begin with "127."; entries without an
    // address or of another family are passed over.
    for (auto* entry = list; entry && found.empty(); entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text, sizeof text);
        if (std::string(text).rfind("127.", 0) != 0) found = text;
    }
    // The list from getifaddrs is freed before returning; found holds its own copy of the text.
    freeifaddrs(list);
    return found;
}

TEST(ShopServerReach, TestRoutesAnswerOnlyThisMachine) {
    auto address = nonLoopbackAddress();
    if (address.empty()) GTEST_SKIP() << "no network address besides loopback";
    ServerOptions options;
    // Listening on every interface lets a client reach the shop through the machine's other
    // address; from there the test routes answer 404, from loopback 200.
    options.host = "0.0.0.0";
    TestShopServer server(options);
    server.start();
    httplib::Client fromOutside(address, server.webPort());
    httplib::Client fromHere("127.0.0.1", server.webPort());
    auto outside = fromOutside.Get("/_test/requests");
    ASSERT_TRUE(outside);
    EXPECT_EQ(nlohmann::json::parse(outside->body)["Code"], 404);
    auto here = fromHere.Get("/_test/requests");
    ASSERT_TRUE(here);
    EXPECT_EQ(nlohmann::json::parse(here->body)["Code"], 200);
    // Shop endpoints answer everyone.
    EXPECT_EQ(nlohmann::json::parse(fromOutside.Get("/Version/ios")->body)["Code"], 200);
}

TEST(DemoDataLoader, NamesTheFileAndTheFault) {
    auto folder = std::filesystem::temp_directory_path() / ("velmora-demo-" + std::to_string(::getpid()));
    struct Case {
        const char* file;
        const char* content;
        const char* message;
    } cases[] = {
        {"version.json", "{\"Version\": ", "version.json is not valid JSON"},
        {"version.json", "[1]", "version.json must hold one record"},
        {"customers.json", "{}", "must hold a list of customers"},
        {"customers.json", R"([{"Phone": "13800000000"}])", "every customer needs Phone and Password"},
        {"shipping.json", R"({"FreeFrom": 200})", "shipping.json: Fee must be a whole number of yuan"},
        {"shipping.json", R"({"FreeFrom": "200", "Fee": 10})", "shipping.json: FreeFrom must be a whole number of yuan"},
        {"shipping.json", R"({"FreeFrom": 200, "Fee": -10})", "shipping.json: Fee must be a whole number of yuan"},
        {"orders.json", R"([{"CusNo": 1, "OrderNo": "VL202601011000", "DaysAgo": 1, "Time": "09:00:00"}])",
         "give OrderSerial, not OrderNo"},
        {"orders.json", R"([{"CusNo": 1, "OrderSerial": "12", "DaysAgo": 1, "Time": "09:00:00"}])",
         "OrderSerial must be four digits"},
    };
    // Each case starts from a fresh folder holding only its one bad file; building the shop must
    // throw a runtime_error whose message contains the expected text.
    for (auto& c : cases) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / c.file) << c.content;
        try {
            // A lambda called in place builds the options for the constructor.
            TestShopServer server([&] {
                ServerOptions options;
                options.dataDir = folder.string();
                return options;
            }());
            // Reached only when the constructor did not throw, that is, when the bad file was
            // accepted.
            ADD_FAILURE() << c.file << " " << c.content << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    std::filesystem::remove_all(folder);
}

// Shops started together copy the one ready catalogue of the machine at once: none waits
// for another's copy to end, let alone gives up on it ("database is locked").
TEST(DemoDataLoader, AShopStartsWhileAnotherHoldsTheSharedCatalogue) {
    // Pointing TMPDIR at a folder of this process's own makes the ready catalogue land where the
    // test can find it; the old value is restored at the end, or the variable removed if there was
    // none.
    auto folder = std::filesystem::temp_directory_path() / ("velmora-tmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const char* tmpdir = std::getenv("TMPDIR");
    std::string previous = tmpdir ? tmpdir : "";
    ::setenv("TMPDIR", folder.c_str(), 1);
    ServerOptions options;
    options.dataDir = ServerOptions::demoDataDir();
    options.passwordHashIterations = 1000;
    { TestShopServer first(options); }  // puts the ready catalogue in place

    // The .sqlite file the first shop left in that folder is taken as the ready catalogue.
    std::filesystem::path ready;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".sqlite") ready = entry.path();
    ASSERT_FALSE(ready.empty());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(ready.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on another connection holds the catalogue's lock while the second
    // shop is built, which must not throw.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_NO_THROW({ TestShopServer second(options); });

    // The transaction is rolled back and the connection closed before the folder is removed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // TMPDIR is put back as it was, so later tests in this process use the usual temporary folder.
    if (tmpdir)
        ::setenv("TMPDIR", previous.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace testshop
