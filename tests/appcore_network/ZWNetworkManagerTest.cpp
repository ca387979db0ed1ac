/*
 * Tests ZWNetworkManager against the shared test shop server. GET unwraps the Code/Data/Message
 * envelope into data or an error, while POST and JSON hand back the whole envelope. UPLOAD sends
 * files as multipart parts named by how many there are. Transport, TLS and plain-HTTP password
 * failures reach only the failure block. Each test sends through the fixture's wait, which runs
 * the main loop until a block answers, and then reads what the server recorded through
 * lastRequest. upload signs in one fixed customer for the length of the request and signs out
 * afterwards.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "AppCore/Network/VLSessionToken.h"
#include "ShopServerFixture.h"
#include "ShopState.h"
#include "foundation/Log.h"
#include "foundation/NSURL.h"
#include "net/HTTPEngine.h"
#include "net/NetworkActivityIndicator.h"
#include "net/NetworkReachability.h"
#include "uikit/graphics/UIGraphics.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Draws a 4x4 opaque image at scale 1. The begin and end calls pair up, so the image context stack
// is left as it was found.
std::shared_ptr<UIImage> smallImage() {
    UIGraphicsBeginImageContextWithOptions({4, 4}, true, 1);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

class ZWNetworkManagerTest : public ShopServerTest {
protected:
    // path and parameters are captured by reference, which works because wait does not return
    // until a block has answered.
    Outcome get(const std::string& path, const Value& parameters = Value()) {
        return wait([&](auto ok, auto fail) { ZWNetworkManager::GET(web(path), parameters, ok, fail); });
    }
    // Uploads go out signed in, as the shop takes them from customers only.
    std::int64_t uploader() {
        // A static local, so the customer is added once per binary and reused. The server also
        // lives until the binary ends, so the customer number stays valid.
        static const std::int64_t cusNo = server().addCustomer("13700000005", "secret123");
        return cusNo;
    }
    Outcome upload(const Value& files, const Value& parameters = Value()) {
        // A fresh session is issued at the server's own time for each upload. It is forgotten
        // afterwards, so later requests in the same test go out signed out.
        VLSessionToken::setToken(server().state().sessions.issue(uploader(), server().now()));
        auto outcome = wait(
            [&](auto ok, auto fail) { ZWNetworkManager::UPLOAD(web("Common/UploadImg"), files, parameters, ok, fail); });
        VLSessionToken::forget();
        return outcome;
    }
    testshop::ReceivedRequest lastRequest() {
        auto log = server().requests();
        EXPECT_FALSE(log.empty());
        // When nothing was recorded, this returns an empty request instead of calling back() on an
        // empty log, so the checks that follow fail rather than crash.
        return log.empty() ? testshop::ReceivedRequest{} : log.back();
    }
};

TEST_F(ZWNetworkManagerTest, GetUnwrapsTheEnvelope) {
    struct Case {
        std::string body;
        std::string contentType;
        Value data;              // expected on success
        std::string domain = {};  // expected on failure
        long code = 0;
        std::string description = {};
    };
    // Code 200 as a number or as text succeeds, and a missing Data gives an empty Value. Any other
    // Code gives the "[Error]" domain with that code and the Message. With no Code, the code is 0
    // and the Message is used, or a fixed text if there is no Message. The same fixed text covers
    // a top-level array. HTML or truncated JSON fails in NSCocoaErrorDomain as corrupt data.
    const Case cases[] = {
        {R"({"Code":200,"Data":{"Ver":"2.0"},"Message":""})", "application/json", Value::dictionary({{"Ver", Value("2.0")}})},
        {R"({"Code":"200","Data":"ok"})", "application/json", Value("ok")},
        {R"({"Code":200})", "application/json", Value()},
        {R"({"Code":500,"Message":"x","Data":[1]})", "application/json", {}, "[Error]", 500, "x"},
        {R"({"Code":"403","Message":"请求已过期"})", "application/json", {}, "[Error]", 403, "请求已过期"},
        {R"({"Code":401})", "application/json", {}, "[Error]", 401, ""},
        {R"({"Message":"坏了"})", "application/json", {}, "[Error]", 0, "坏了"},
        {R"({"Data":1})", "application/json", {}, "[Error]", 0, "服务器返回的数据无法识别"},
        {R"([{"Code":200}])", "application/json", {}, "[Error]", 0, "服务器返回的数据无法识别"},
        {"<html>502 Bad Gateway</html>", "text/html", {}, NSCocoaErrorDomain, NSPropertyListReadCorruptError,
         "The reply is not JSON"},
        {R"({"Code":200,"Data":)", "application/json", {}, NSCocoaErrorDomain, NSPropertyListReadCorruptError,
         "The reply is not JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        script("/Version/ios", c.body, c.contentType);
        auto outcome = get("Version/ios");
        // Exactly one block answers each request; wait runs pending work afterwards, so a second
        // answer would be counted here.
        EXPECT_EQ(outcome.calls, 1);
        if (c.domain.empty()) {
            ASSERT_FALSE(outcome.error) << outcome.error->description();
            EXPECT_EQ(outcome.object, c.data);
        } else {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->domain(), c.domain);
            EXPECT_EQ(outcome.error->code(), c.code);
            // rfind with position 0 tests for a prefix, so the description may go on past the
            // expected text.
            EXPECT_EQ(outcome.error->localizedDescription().rfind(c.description, 0), 0u)
                << outcome.error->localizedDescription();
        }
    }
}

TEST_F(ZWNetworkManagerTest, GetSendsParametersInTheQuery) {
    get("Version/ios", Value::dictionary({{"CusNo", Value("12")}, {"Word", Value("红色 T恤")}}));
    auto request = lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.field("CusNo"), "12");
    EXPECT_EQ(request.field("Word"), "红色 T恤");
}

// Even a 404 envelope arrives at the success block as a whole object; only a reply that is not
// JSON becomes an error.
TEST_F(ZWNetworkManagerTest, PostAndJSONHandOverTheWholeEnvelope) {
    const std::string envelope = R"({"Code":404,"Data":null,"Message":"没有此用户"})";
    Value parameters = Value::dictionary({{"UserName", Value("13800000000")}, {"Num", Value(10)}});

    script("/Account/Login", envelope);
    auto posted = wait([&](auto ok, auto fail) { ZWNetworkManager::POST(web("Account/Login"), parameters, ok, fail); });
    ASSERT_FALSE(posted.error);
    EXPECT_EQ(posted.object["Code"], Value(404));
    EXPECT_EQ(posted.object["Message"].text(), "没有此用户");
    EXPECT_EQ(lastRequest().field("Num"), "10");

    script("/Account/Login", envelope);
    auto sent = wait([&](auto ok, auto fail) { ZWNetworkManager::JSON(web("Account/Login"), parameters, ok, fail); });
    ASSERT_FALSE(sent.error);
    EXPECT_EQ(sent.object["Code"], Value(404));
    EXPECT_EQ(lastRequest().field("UserName"), "13800000000");

    script("/Account/Login", "not json", "text/plain");
    auto broken = wait([&](auto ok, auto fail) { ZWNetworkManager::POST(web("Account/Login"), parameters, ok, fail); });
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->code(), NSPropertyListReadCorruptError);
}

// A single file goes out as PhyPath and several go out as Filedata[]. The file name is IMG plus a
// timestamp and .PNG. Only its length is compared with a sample, because the clock is real here.
TEST_F(ZWNetworkManagerTest, UploadNamesItsPartsByHowManyFilesThereAre) {
    auto image = Value::object(smallImage());
    auto one = upload(Value::array({image}), Value::dictionary({{"CusNo", Value(std::to_string(uploader()))}}));
    ASSERT_FALSE(one.error) << one.error->description();
    EXPECT_TRUE(one.object.isText());  // the address of the stored picture
    auto request = lastRequest();
    EXPECT_EQ(request.field("CusNo"), std::to_string(uploader()));
    ASSERT_EQ(request.files.size(), 1u);
    EXPECT_EQ(request.files[0].fieldName, "PhyPath");
    EXPECT_EQ(request.files[0].contentType, "applicaiton/json");
    EXPECT_EQ(request.files[0].fileName.rfind("IMG", 0), 0u);
    EXPECT_EQ(request.files[0].fileName.size(), std::string("IMG2026-12-13-14-05-09.PNG").size());

    // Under the real clock a second could pass between parts and give them different names.
    RunLoop::main().setClock(std::make_shared<ManualClock>());  // one second for all three
    auto three = upload(Value::array({image, image, image}));
    ASSERT_FALSE(three.error) << three.error->description();
    request = lastRequest();
    ASSERT_EQ(request.files.size(), 3u);
    for (auto& file : request.files) {
        EXPECT_EQ(file.fieldName, "Filedata[]");
        EXPECT_EQ(file.fileName, request.files[0].fileName);
    }
}

// A path string and a file URL are both read from disk, keeping the file's own name and a jpeg
// content type. An element of any other kind is dropped.
TEST_F(ZWNetworkManagerTest, UploadAttachesFilesByPathAndURLAndSkipsOtherElements) {
    auto folder = std::filesystem::temp_directory_path() / ("vlm-upload-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto path = (folder / "face one.jpg").string();
    std::filesystem::copy_file(testshop::ServerOptions::demoDataDir() + "/images/goods/apple-1.jpg", path,
                               std::filesystem::copy_options::overwrite_existing);
    // The %20 decodes to the space in the file name, so the URL and the path name the same file.
    auto url = NSURL::URLWithString("file://" + folder.string() + "/face%20one.jpg");
    ASSERT_TRUE(url);

    auto outcome = upload(Value::array({Value(path), Value(42), Value::object(url)}));
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    auto request = lastRequest();
    ASSERT_EQ(request.files.size(), 2u);  // the number left no part
    for (auto& file : request.files) {
        EXPECT_EQ(file.fieldName, "Filedata[]");
        EXPECT_EQ(file.fileName, "face one.jpg");
        EXPECT_EQ(file.contentType, "image/jpeg");
        EXPECT_EQ(file.size, std::filesystem::file_size(path));
    }

    server().clearRequests();
    // A missing file fails the whole upload with a file error before any request reaches the
    // server.
    auto missing = upload(Value::array({Value((folder / "gone.jpg").string())}));
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->code(), NSFileReadNoSuchFileError);
    EXPECT_TRUE(server().requests().empty());  // nothing half-sent
    std::filesystem::remove_all(folder);
}

// A refused upload puts the Message in the error's domain and the Code in its code, with no
// userInfo. Code "200" as text is accepted, and Data comes back as the result.
TEST_F(ZWNetworkManagerTest, UploadRefusalsCarryTheMessageAsDomain) {
    script("/Common/UploadImg", R"({"Code":500,"Message":"x"})");
    auto refused = upload(Value::array({Value::object(smallImage())}));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->domain(), "x");
    EXPECT_EQ(refused.error->code(), 500);
    EXPECT_TRUE(refused.error->userInfo().isAbsent());

    script("/Common/UploadImg", R"({"Code":"200","Data":"http://pic"})");
    auto accepted = upload(Value::array({Value::object(smallImage())}));
    ASSERT_FALSE(accepted.error);
    EXPECT_EQ(accepted.object.text(), "http://pic");
}

TEST_F(ZWNetworkManagerTest, TransportFailuresReachTheFailureBlockOnly) {
    std::string refused;
    {
        testshop::TestShopServer gone;
        gone.start();
        refused = gone.webBaseURL();
        gone.stop();
    }
    auto down = wait([&](auto ok, auto fail) { ZWNetworkManager::POST(refused + "Account/Login", Value(), ok, fail); });
    ASSERT_TRUE(down.error);
    EXPECT_EQ(down.error->domain(), NSURLErrorDomain);
    EXPECT_EQ(down.error->code(), NSURLErrorCannotConnectToHost);
    EXPECT_EQ(down.calls, 1);

    // A missing failure block is simply not called.
    bool succeeded = false;
    ZWNetworkManager::GET(refused + "Version/ios", Value(), [&](const Value&) { succeeded = true; }, nullptr);
    // With no block to wait on, the loop runs until the engine has no active request. runPending
    // then delivers any queued callback.
    RunLoop::main().runUntil([] { return HTTPEngine::shared().activeCount() == 0; }, 10);
    RunLoop::main().runPending();
    EXPECT_FALSE(succeeded);
}

// The order API is served over HTTPS, and the fixture sets the CA file to the server's own. With
// that setting cleared, each of POST, JSON and GET must refuse the server's certificate.
TEST_F(ZWNetworkManagerTest, TLSIsVerifiedAgainstTheConfiguredCAFile) {
    auto trusted = wait([&](auto ok, auto fail) {
        ZWNetworkManager::POST(server().orderBaseURL() + "Order/OrderList", Value(), ok, fail);
    });
    ASSERT_FALSE(trusted.error) << trusted.error->description();
    EXPECT_TRUE(trusted.object.isDictionary());  // the server's envelope came through TLS

    VLAppConfig::sharedInstance().setCAFile("");  // the system store knows no test certificate
    for (auto send : {&ZWNetworkManager::POST, &ZWNetworkManager::JSON, &ZWNetworkManager::GET}) {
        auto refused =
            wait([&](auto ok, auto fail) { send(server().orderBaseURL() + "Order/OrderList", Value(), ok, fail); });
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(refused.error->code(), NSURLErrorServerCertificateUntrusted) << refused.error->description();
    }
}

TEST_F(ZWNetworkManagerTest, StartMonitoringLogsReachabilityAndShowsActivity) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    // A fixed probe makes the reachability status, and so the logged line, the same on every
    // machine.
    NetworkReachabilityManager::sharedManager().setProbe([] { return NetworkReachabilityStatus::ReachableViaWiFi; });

    ZWNetworkManager::startMonitoring();
    RunLoop::main().runPending();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Reachability: Reachable via WiFi"), lines.end());

    bool visibleWhileRunning = false;
    ZWNetworkManager::GET(web("Version/ios"), Value(), nullptr, nullptr);
    // Read straight after GET returns, before the loop runs, so the indicator must turn on when
    // the request starts. The loop then runs until it turns off again.
    visibleWhileRunning = NetworkActivityIndicatorManager::sharedManager().isNetworkActivityIndicatorVisible();
    RunLoop::main().runUntil(
        [] { return !NetworkActivityIndicatorManager::sharedManager().isNetworkActivityIndicatorVisible(); }, 10);
    EXPECT_TRUE(visibleWhileRunning);

    // These singletons are not reset by the fixture, so the test undoes its own probe, monitoring,
    // indicator and sink.
    NetworkReachabilityManager::sharedManager().stopMonitoring();
    NetworkReachabilityManager::sharedManager().setProbe({});
    NetworkActivityIndicatorManager::sharedManager().setEnabled(false);
    setLogSink({});
}

}  // namespace

// With a password among the parameters, plain HTTP to another host is refused with
// NSURLErrorSecureConnectionFailed. The loopback address, localhost and the HTTPS order base go
// through. Both JSON and POST are tried for each URL, and the server's log is empty exactly when
// the request was refused.
TEST_F(ZWNetworkManagerTest, APasswordGoesInTheClearOnlyToThisMachine) {
    Value withPassword = Value::dictionary({{"Loginname", Value("13800138000")}, {"Pwd", Value("velmora123")}});
    std::string localhost = web("Account/Login");
    localhost.replace(localhost.find("127.0.0.1"), 9, "localhost");
    struct Case {
        std::string url;
        Value parameters;
        bool refused;
    } cases[] = {
        {"http://shop.example/Account/Login", withPassword, true},
        {"http://10.0.0.7:8080/Account/Login", withPassword, true},
        {web("Account/Login"), withPassword, false},
        {localhost, withPassword, false},
        {server().orderBaseURL() + "Account/Login", withPassword, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        server().clearRequests();
        for (bool json : {true, false}) {
            auto outcome = wait([&](auto ok, auto fail) {
                if (json)
                    ZWNetworkManager::JSON(c.url, c.parameters, ok, fail);
                else
                    ZWNetworkManager::POST(c.url, c.parameters, ok, fail);
            });
            EXPECT_EQ(outcome.error && outcome.error->code() == NSURLErrorSecureConnectionFailed, c.refused);
        }
        EXPECT_EQ(server().requests().empty(), c.refused);
    }
}
