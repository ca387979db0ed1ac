/*
 * Builds every store on the one ShopDatabase, passing each store the limits it needs from the
 * server options. A single mutex guards the settings that may change while the server runs (the
 * clock, the shipping rule, the version record, the regions and the web base URL), and each getter
 * returns a copy taken under that mutex.
 */
#include "ShopState.h"

namespace testshop {

// Members are initialised in declaration order, and database is declared first, so it exists
// before any store that takes a reference to it; log, scripts and chatAgent are
// default-constructed.
ShopState::ShopState(const ServerOptions& options, const std::string& databasePath, const std::string& uploadsDirectory,
                     std::uint64_t uploadsHeld, std::uint64_t uploadBlockBytes)
    : database(databasePath),
      customers(database, options.passwordHashIterations),
      catalogue(database),
      addresses(database),
      orders(database),
      afterSales(database),
      carts(database),
      tickets(database),
      points(database),
      favourites(database),
      feedback(database, options.feedbackLimits, options.customerLimits.feedbackRowsPerCustomer),
      anonymousFeedbackRate(options.feedbackLimits.perClient),
      customerFeedbackRate(options.customerLimits.feedbackRate),
      messages(database),
      sms(database),
      sessions(database, options.sessionLifetimeSeconds),
      limits(options.signatureLimits, options.tryMemorySizes),
      socialCustomersMade(options.customerLimits.socialCustomersPerClientPerDay, 24 * 3600,
                          options.customerLimits.socialCustomerClients),
      uploadAllowance(options.customerLimits.uploadBytesPerMinute, options.customerLimits.uploadBytesPerDay,
                      options.customerLimits.uploadPicturesPerDay),
      uploadRoom(options.customerLimits.uploadsFolderBytes, uploadsHeld, uploadBlockBytes),
      signing(options.signing),
      customerLimits(options.customerLimits),
      socialPublicKey(options.socialPublicKey),
      uploadsDir(uploadsDirectory),
      payments(database),
      trades(database),
      payment(options.payment),
      groupBuys(database),
      socialOpen(options.weChatApp),
      clock_(options.clock ? options.clock : ServerClock(systemSeconds)) {}

// The clock is copied under the lock and called outside it, so a slow clock, or one that calls
// now() itself, does not hold mutex_.
std::int64_t ShopState::now() const {
    ServerClock clock;
    {
        std::lock_guard lock(mutex_);
        clock = clock_;
    }
    return clock();
}

void ShopState::setClock(ServerClock clock) {
    std::lock_guard lock(mutex_);
    // An empty clock resets to systemSeconds, so now() always has a clock it can call.
    clock_ = clock ? std::move(clock) : ServerClock(systemSeconds);
}

ShippingRule ShopState::shippingRule() const {
    std::lock_guard lock(mutex_);
    return shippingRule_;
}

void ShopState::setShippingRule(ShippingRule rule) {
    std::lock_guard lock(mutex_);
    shippingRule_ = rule;
}

nlohmann::json ShopState::versionRecord() const {
    std::lock_guard lock(mutex_);
    return versionRecord_;
}

void ShopState::setVersionRecord(nlohmann::json record) {
    std::lock_guard lock(mutex_);
    versionRecord_ = std::move(record);
}

std::shared_ptr<const RegionTable> ShopState::regions() const {
    std::lock_guard lock(mutex_);
    return regions_;
}

void ShopState::setRegions(std::shared_ptr<const RegionTable> regions) {
    std::lock_guard lock(mutex_);
    // A null table becomes an empty one, so regions() never returns null.
    regions_ = regions ? std::move(regions) : std::make_shared<RegionTable>();
}

void ShopState::setWebBaseURL(std::string url) {
    std::lock_guard lock(mutex_);
    webBaseURL_ = std::move(url);
}

std::string ShopState::webBaseURL() const {
    std::lock_guard lock(mutex_);
    return webBaseURL_;
}

// Only addresses that begin with "/" are joined to the base. One trailing "/" on the base is
// dropped, so the join has a single slash, and an empty base returns the address unchanged.
std::string ShopState::link(const std::string& address) const {
    if (address.empty() || address.front() != '/') return address;
    auto base = webBaseURL();
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + address;
}

}  // namespace testshop
