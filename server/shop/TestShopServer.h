#pragma once
// The test shop server: a real peer for the app. The web API listens over plain HTTP and
// the order API over HTTPS (a certificate made at start-up); both answer paths of the form
// Controller/Action after their base URL with the envelope {Code, Data, Message}. Beside
// the shop, on a listener of their own, run the payment providers (server/payments); the
// keys of the payments are made at the first start in the run folder's payment-keys.
//
// In-process use (tests):
//     TestShopServer server;              // free loopback ports, fresh database
//     server.start();
//     ... point the app at server.webBaseURL(), server.orderBaseURL(), server.caFilePath()
//     server.requests(); server.smsCodeFor("13800000000");
//     server.stop();

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CustomerStore.h"
#include "RequestLog.h"
#include "ScriptedReplies.h"
#include "ServerOptions.h"

namespace testshop {

class ShopState;

class TestShopServer {
public:
    // Prepares the database and loads the demo data; throws std::runtime_error when it cannot.
    explicit TestShopServer(ServerOptions options = {});
    ~TestShopServer();
    TestShopServer(const TestShopServer&) = delete;
    TestShopServer& operator=(const TestShopServer&) = delete;

    // Binds both listeners and serves on background threads; throws when a port is taken.
    void start();
    void stop();
    bool isRunning() const;

    std::string webBaseURL() const;    // "http://127.0.0.1:<port>/"
    std::string orderBaseURL() const;  // "https://127.0.0.1:<port>/"
    // The payment providers' service ("http://127.0.0.1:<port>/"), which the app's payment
    // apps hand their orders to; it tells the shop what was paid.
    std::string paymentsBaseURL() const;
    std::string imageBaseURL() const;  // demo pictures, under the web listener
    std::string pageBaseURL() const;   // static pages, under the web listener
    int webPort() const;
    int orderPort() const;
    std::string caFilePath() const;  // the order listener's certificate, for the client's CA setting
    std::string runDir() const;  // certificate, payment keys, uploads

    std::vector<ReceivedRequest> requests() const;
    void clearRequests();
    // The last SMS code sent to this phone.
    std::optional<std::string> smsCodeFor(const std::string& phone) const;
    // Puts a reply of the test's choosing in place of the shop's own for a path.
    void scriptReply(const std::string& functionPath, ScriptedReply reply);
    void clearScriptedReplies();
    void setClock(ServerClock clock);
    void setVersionRecord(nlohmann::json record);
    // A customer to sign in with; answers its customer number.
    std::int64_t addCustomer(const std::string& phone, const std::string& password, const std::string& nickName = "");
    std::optional<CustomerRecord> customer(std::int64_t cusNo) const;
    const SigningSettings& signing() const;
    std::int64_t now() const;

    // The shared state, for endpoints added by later families and for white-box tests.
    ShopState& state();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testshop
