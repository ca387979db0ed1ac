/*
 * Builds the shop a test talks to and runs it. The constructor settles the run folder, the payment
 * keys, the database path and the uploads folder, then makes the shared ShopState, loads any demo
 * data and registers the routes. start() makes a certificate and the shared listener limits,
 * starts the web and order listeners, and only then starts the payment providers, which need the
 * web listener's port for their merchant URL. A listener or provider that fails to start is rolled
 * back through stop() before the exception is rethrown. The remaining methods forward to
 * ShopState's stores, log, scripts and clock.
 */
#include "TestShopServer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "DemoData.h"
#include "HttpListener.h"
#include "OpenFileLimit.h"
#include "PaymentProviders.h"
#include "PaymentKeys.h"
#include "SelfSignedCertificate.h"
#include "ShopRouter.h"
#include "ShopState.h"
#include "UploadNames.h"

namespace testshop {

namespace {

// mkdtemp rewrites the trailing XXXXXX of the pattern's own buffer in place, so the returned
// string is the folder actually made; when the run folder comes from here, Impl's destructor
// removes it.
std::string freshTemporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "velmora-shop-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// Every family of endpoints is registered on each build; the test-only routes are added only when
// testRoutes is set.
ShopRouter makeRouter(bool testRoutes) {
    ShopRouter router;
    addVersionEndpoints(router);
    addAccountEndpoints(router);
    addCommonEndpoints(router);
    addProductEndpoints(router);
    addHomeEndpoints(router);
    addAddressEndpoints(router);
    addOrderEndpoints(router);
    addGoodsPageEndpoints(router);
    addTicketEndpoints(router);
    addCartEndpoints(router);
    addPaymentEndpoints(router);
    addProviderEndpoints(router);
    addGroupBuyEndpoints(router);
    addAfterSaleEndpoints(router);
    addFavouriteEndpoints(router);
    addFeedbackEndpoints(router);
    addClassificationEndpoints(router);
    addHeldPromotionEndpoints(router);
    addChatEndpoints(router);
    addMessageEndpoints(router);
    addOrderDeliveryEndpoints(router);
    addSocialOpenEndpoints(router);
    if (testRoutes) {
        addTestRoutes(router);
        addOrderDeliveryTestRoutes(router);
        addAfterSaleTestRoutes(router);
        addProviderTestRoutes(router);
        addSocialOpenTestRoutes(router);
    }
    return router;
}

// What one client may cost each listener (web, order and payments): the connections are
// sized to the open files the process may hold.
ListenerLimits listenerLimits(const ServerOptions& options, const std::string& runDir) {
    // Three listeners share the process's open files, so a maxConnections of zero is derived from
    // the raised open-file limit divided among kListeners.
    constexpr std::size_t kListeners = 3;
    ListenerLimits limits;
    // A zero or negative worker count still gives one worker.
    limits.workers = static_cast<std::size_t>(std::max(1, options.listenerWorkers));
    limits.requestReadLimit = std::chrono::milliseconds(options.requestReadLimitMs);
    limits.firstByteLimit = std::chrono::milliseconds(options.firstByteLimitMs);
    limits.lingerTime = std::chrono::milliseconds(options.lingerMs);
    limits.maxConnections = options.maxConnections
                                ? options.maxConnections
                                : testgate::connectionsPerListener(testgate::raiseOpenFileLimit(), kListeners);
    // Zero here means a per-client share taken from the connection bound just chosen.
    limits.maxConnectionsPerClient = options.maxConnectionsPerClient
                                         ? options.maxConnectionsPerClient
                                         : testgate::shareOfOneClient(limits.maxConnections);
    limits.bodyInMemoryBytes = options.bodyInMemoryBytes;
    limits.maxSpooledBytes = options.maxSpooledBytes;
    limits.maxSpooledBytesPerClient = options.maxSpooledBytesPerClient;
    // Request bodies spooled to disk go under the run folder; replacing the permissions with
    // owner_all alone leaves the folder readable, writable and enterable only by its owner.
    limits.spoolFolder = (std::filesystem::path(runDir) / "spool").string();
    std::filesystem::create_directories(limits.spoolFolder);
    std::filesystem::permissions(limits.spoolFolder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    return limits;
}

}  // namespace

// Holds everything the server owns; the listeners and providers refer to state, so state must
// outlive them.
struct TestShopServer::Impl {
    ServerOptions options;
    std::string runDir;
    bool ownsRunDir = false;
    std::unique_ptr<ShopState> state;
    ShopRouter router;
    CertificateFiles certificate;
    std::unique_ptr<HttpListener> web, order;
    std::unique_ptr<testpay::PaymentProviders> providers;
    int webPort = 0, orderPort = 0;

    // Teardown runs in dependency order: providers first, because their clock reads state through
    // a raw pointer; then both listeners, which use state; then state itself. Removing the run
    // folder uses the error_code overload, so a failed removal never throws from the destructor.
    ~Impl() {
        providers.reset();
        web.reset();
        order.reset();
        state.reset();
        if (ownsRunDir) {
            std::error_code ignored;
            std::filesystem::remove_all(runDir, ignored);
        }
    }
};

TestShopServer::TestShopServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->runDir = impl_->options.runDir;
    // An empty runDir means a fresh temporary folder that this server owns and deletes at the end.
    if (impl_->runDir.empty()) {
        impl_->runDir = freshTemporaryFolder();
        impl_->ownsRunDir = true;
    }
    std::filesystem::create_directories(impl_->runDir);
    // The keys are written back into options so that start() can hand them to the payment
    // providers.
    impl_->options.payment.keys =
        loadOrMakePaymentKeys((std::filesystem::path(impl_->runDir) / "payment-keys").string());
    auto databasePath = impl_->options.databasePath.empty()
                            ? (std::filesystem::path(impl_->runDir) / "shop.sqlite").string()
                            : impl_->options.databasePath;
    auto uploads = (std::filesystem::path(impl_->runDir) / "uploads").string();
    std::filesystem::create_directories(uploads);
    // Leftover partial uploads are deleted before the surviving files' disk cost is counted, so
    // ShopState starts with the space the finished pictures already take.
    const auto blockBytes = blockBytesOf(uploads);
    const auto uploadsHeld = removePartialUploads(uploads, blockBytes);
    impl_->state = std::make_unique<ShopState>(impl_->options, databasePath, uploads, uploadsHeld, blockBytes);
    if (!impl_->options.dataDir.empty()) loadDemoData(impl_->options.dataDir, *impl_->state);
    // The router is built last, once state exists, and is kept for every later start().
    impl_->router = makeRouter(impl_->options.testRoutes);
}

TestShopServer::~TestShopServer() { stop(); }

void TestShopServer::start() {
    // Running is judged by the web listener alone, so a second start() while running does nothing.
    if (isRunning()) return;
    auto& options = impl_->options;
    // The order listener always serves HTTPS, so the certificate is made even when the web
    // listener is plain HTTP.
    impl_->certificate = makeSelfSignedCertificate((std::filesystem::path(impl_->runDir) / "tls").string());
    const auto limits = listenerLimits(options, impl_->runDir);
    // Empty certificate and key paths make the web listener plain HTTP.
    impl_->web = options.webOverHttps
                     ? std::make_unique<HttpListener>(Listener::Web, impl_->router, *impl_->state,
                                                      impl_->certificate.certificatePath,
                                                      impl_->certificate.privateKeyPath, limits)
                     : std::make_unique<HttpListener>(Listener::Web, impl_->router, *impl_->state, "", "", limits);
    impl_->order = std::make_unique<HttpListener>(Listener::Order, impl_->router, *impl_->state,
                                                  impl_->certificate.certificatePath,
                                                  impl_->certificate.privateKeyPath, limits);
    // Demo images and pages are served only for those data subfolders that exist.
    if (!options.dataDir.empty()) {
        std::filesystem::path data(options.dataDir);
        for (auto* folder : {"images", "pages"})
            if (std::filesystem::is_directory(data / folder)) impl_->web->mount(std::string("/") + folder, data / folder);
    }
    impl_->web->mount("/uploads", impl_->state->uploadsDir);
    try {
        // The ports stored are the ones each listener reports, and the base URLs are built from
        // them.
        impl_->webPort = impl_->web->start(options.host, options.webPort);
        impl_->orderPort = impl_->order->start(options.host, options.orderPort);
    } catch (...) {
        // stop() resets both listeners, so isRunning() is false again and a later start() builds
        // them afresh.
        stop();
        throw;
    }
    // This needs webPort, which is known only after the web listener has started.
    impl_->state->setWebBaseURL(webBaseURL());
    // The payment providers beside the shop, with the keys of the run folder.
    testpay::ProviderOptions providers;
    providers.host = options.host;
    providers.port = options.paymentsPort;
    providers.merchantKey = options.payment.keys.merchant;
    providers.alipayKey = options.payment.keys.alipay;
    providers.weChatPayKey = options.payment.keys.weChatPay;
    providers.merchantBaseURL = webBaseURL();
    // With the web listener over HTTPS, the providers get the self-signed certificate as their CA
    // so they can reach the merchant URL.
    if (options.webOverHttps) providers.caFile = impl_->certificate.certificatePath;
    providers.limits = limits;
    // Providers get at most 8 workers: a limit of 16 gives 8, a limit of 4 stays 4.
    providers.limits.workers = std::min<std::size_t>(limits.workers, 8);
    // Payment requests are small: the service's own bound (an order string and its envelope).
    providers.limits.maxBodyBytes = testpay::ProviderOptions::defaultLimits().maxBodyBytes;
    // The providers read the shop's clock, so a clock set through setClock moves payment timing as
    // well; the raw pointer stays valid because providers are always destroyed before state.
    providers.clock = [state = impl_->state.get()] { return state->now(); };
    providers.tradeWaitSeconds = options.payment.paymentWindowSeconds;
    impl_->providers = std::make_unique<testpay::PaymentProviders>(providers);
    try {
        impl_->providers->start();
    } catch (...) {
        stop();
        throw;
    }
}

// This is safe before start() and when called twice, because each member is checked before it is
// stopped. Providers go first, as they call back into the web listener.
void TestShopServer::stop() {
    if (impl_->providers) impl_->providers->stop();
    impl_->providers.reset();
    if (impl_->web) impl_->web->stop();
    if (impl_->order) impl_->order->stop();
    impl_->web.reset();
    impl_->order.reset();
}

bool TestShopServer::isRunning() const { return impl_->web != nullptr; }

namespace {
// A wildcard or empty bind address becomes loopback for clients, and an address holding a colon is
// bracketed, e.g. "::1" gives "[::1]".
std::string hostForURL(const std::string& host) {
    if (host == "0.0.0.0" || host.empty()) return "127.0.0.1";
    if (host.find(':') != std::string::npos) return "[" + host + "]";
    return host;
}
}  // namespace

// Before start() the port is 0, so the URL ends in ":0/".
std::string TestShopServer::webBaseURL() const {
    return std::string(impl_->options.webOverHttps ? "https://" : "http://") + hostForURL(impl_->options.host) + ":" +
           std::to_string(impl_->webPort) + "/";
}

// Always https, matching the order listener.
std::string TestShopServer::orderBaseURL() const {
    return "https://" + hostForURL(impl_->options.host) + ":" + std::to_string(impl_->orderPort) + "/";
}

// This is empty whenever the providers are not running.
std::string TestShopServer::paymentsBaseURL() const {
    return impl_->providers ? impl_->providers->baseURL() : std::string();
}

// These paths match the "/images" and "/pages" mounts made in start().
std::string TestShopServer::imageBaseURL() const { return webBaseURL() + "images/"; }
std::string TestShopServer::pageBaseURL() const { return webBaseURL() + "pages/"; }
int TestShopServer::webPort() const { return impl_->webPort; }
int TestShopServer::orderPort() const { return impl_->orderPort; }
std::string TestShopServer::caFilePath() const { return impl_->certificate.certificatePath; }
std::string TestShopServer::runDir() const { return impl_->runDir; }

std::vector<ReceivedRequest> TestShopServer::requests() const { return impl_->state->log.entries(); }
void TestShopServer::clearRequests() { impl_->state->log.clear(); }

// This is nullopt when no SMS has been sent to the phone.
std::optional<std::string> TestShopServer::smsCodeFor(const std::string& phone) const {
    auto sms = impl_->state->sms.latest(phone);
    if (!sms) return std::nullopt;
    return sms->code;
}

void TestShopServer::scriptReply(const std::string& functionPath, ScriptedReply reply) {
    impl_->state->scripts.script(functionPath, std::move(reply));
}

void TestShopServer::clearScriptedReplies() { impl_->state->scripts.clear(); }
void TestShopServer::setClock(ServerClock clock) { impl_->state->setClock(std::move(clock)); }
void TestShopServer::setVersionRecord(nlohmann::json record) { impl_->state->setVersionRecord(std::move(record)); }

std::int64_t TestShopServer::addCustomer(const std::string& phone, const std::string& password,
                                         const std::string& nickName) {
    CustomerRecord customer;
    customer.phone = phone;
    customer.nickName = nickName;
    auto created = impl_->state->customers.create(customer, password);
    // An empty result from create is taken to mean the phone is already registered.
    if (!created) throw std::runtime_error("a customer with phone " + phone + " exists already");
    return created->cusNo;
}

std::optional<CustomerRecord> TestShopServer::customer(std::int64_t cusNo) const {
    return impl_->state->customers.byCusNo(cusNo);
}

const SigningSettings& TestShopServer::signing() const { return impl_->state->signing; }
std::int64_t TestShopServer::now() const { return impl_->state->now(); }
ShopState& TestShopServer::state() { return *impl_->state; }

}  // namespace testshop
