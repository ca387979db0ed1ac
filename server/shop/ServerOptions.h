#pragma once
// How a test shop server is set up: where it listens, where its data and state live,
// which clock it trusts and how requests are signed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "AttemptLimits.h"
#include "CustomerLimits.h"
#include "FeedbackLimits.h"
#include "PaymentSettings.h"
#include "SignatureLimits.h"
#include "SocialOpenStore.h"

namespace testshop {

// Seconds since 1970; tests hand in their own to check the freshness of T.
using ServerClock = std::function<std::int64_t()>;

std::int64_t systemSeconds();
std::int64_t sessionLifetimeFromEnvironment();
std::string socialPublicKeyFromEnvironment();

struct SigningSettings {
    std::string salt;             // shared with the app, 19 characters
    std::string collationLocale;  // ICU locale whose collation orders the signed keys
    // How far T may be from the shop's clock either way; a signed change is remembered until
    // its T is this far behind, so the memory of changes spans at most twice this.
    std::int64_t maxSkewSeconds = 60;

    // VELMORA_SIGN_SALT and VELMORA_LOCALE (the phone's locale), with the defaults the app uses.
    static SigningSettings fromEnvironment();
};

struct ServerOptions {
    std::string host = "127.0.0.1";
    int webPort = 0;    // plain HTTP web API; 0 picks a free port
    int orderPort = 0;  // HTTPS order API; 0 picks a free port
    int paymentsPort = 0;  // the payment providers' service, plain HTTP; 0 picks a free port
    std::string dataDir;       // demo data (JSON and pictures); empty starts an empty shop
    std::string runDir;        // certificate, payment keys and uploads; empty makes a fresh temporary folder
    std::string databasePath;  // SQLite file; empty makes a fresh one in runDir
    bool testRoutes = true;    // the loopback-only /_test/ routes
    int passwordHashIterations = 100000;
    SigningSettings signing = SigningSettings::fromEnvironment();
    // How long a session token stays valid: VELMORA_SESSION_LIFETIME seconds, 30 days unless set.
    std::int64_t sessionLifetimeSeconds = sessionLifetimeFromEnvironment();
    // The social networks' public key (Ed25519, hex) that their access tokens are checked
    // with: VELMORA_SOCIAL_PUBLIC_KEY, or the demo networks' key.
    std::string socialPublicKey = socialPublicKeyFromEnvironment();
    // The app registered with WeChat, for the WeChat OAuth service the shop plays.
    WeChatAppSettings weChatApp = WeChatAppSettings::fromEnvironment();
    ServerClock clock = systemSeconds;
    bool webOverHttps = false;       // the web API over HTTPS too, with the order API's certificate
    int requestReadLimitMs = 10000;  // a connection that takes longer to send a request is cut off
    int firstByteLimitMs = 3000;     // a new connection that sends nothing for this long is cut off
    // After a refusal the listener sends itself, what the client still sends of its request
    // is read and dropped for so long, so that the client reads the refusal, not a reset.
    int lingerMs = 2000;
    int listenerWorkers = 32;        // requests each listener answers at once
    // Connections each listener keeps: 0 sizes it to the open-file limit, which the shop
    // raises to its hard bound at start; one client address keeps at most its share
    // (0: a sixteenth, from 4 to 64).
    std::size_t maxConnections = 0;
    std::size_t maxConnectionsPerClient = 0;
    // Bodies over this many bytes wait for their last byte in nameless files of the run
    // folder's "spool", on every listener.
    std::size_t bodyInMemoryBytes = 64 * 1024;
    // This many bytes of spooled bodies at once, then the next gets 503.
    std::size_t maxSpooledBytes = std::size_t(1) << 30;
    // What one client address may spool of that at once; 0: as its share of the connections,
    // and at least one upload of the largest size.
    std::size_t maxSpooledBytesPerClient = 0;
    // What the memory of signed changes keeps, per signer and in all, and how fast one
    // client address may add to it before a sign-in.
    SignatureLimits signatureLimits;
    // How many numbers with wrong passwords and with SMS codes sent, and clients that sent
    // codes, are remembered in memory.
    TryMemorySizes tryMemorySizes;
    // How fast one client address may send feedback without a sign-in, and what all such
    // feedback may keep on disk.
    FeedbackLimits feedbackLimits;
    // What one signed-in customer, or one address making customers, may make the shop keep.
    CustomerLimits customerLimits;

    // The WeChat Pay merchant, the Alipay partner and the payment window; the keys come
    // from the run folder.
    PaymentSettings payment = PaymentSettings::fromEnvironment();
    // The demo data folder of the source tree.
    static std::string demoDataDir();
};

}  // namespace testshop
