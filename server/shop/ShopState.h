#pragma once
// Everything the endpoints share: the stores, the request log, scripted replies, the
// version record, the clock, the signing settings and the server's own addresses.

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <string>

#include "AttemptLimits.h"
#include "CatalogueStore.h"
#include "ClientRate.h"
#include "ClientWindowCount.h"
#include "ChatAgent.h"
#include "AddressStore.h"
#include "AfterSaleStore.h"
#include "CartStore.h"
#include "CustomerStore.h"
#include "FavouriteStore.h"
#include "FeedbackStore.h"
#include "MessageStore.h"
#include "OrderStore.h"
#include "PaymentSettings.h"
#include "PaymentStore.h"
#include "ProviderTradeStore.h"
#include "RegionTable.h"
#include "RequestLog.h"
#include "ScriptedReplies.h"
#include "ServerOptions.h"
#include "SessionStore.h"
#include "ShippingRule.h"
#include "ShopDatabase.h"
#include "SmsCodeStore.h"
#include "SocialOpenStore.h"
#include "TicketStore.h"
#include "UploadAllowance.h"
#include "UploadRoom.h"
#include "PointStore.h"
#include "GroupBuyStore.h"

namespace testshop {

class ShopState {
public:
    // uploadsHeld: what the uploads folder holds at start, in whole blocks of uploadBlockBytes.
    ShopState(const ServerOptions& options, const std::string& databasePath, const std::string& uploadsDir,
              std::uint64_t uploadsHeld, std::uint64_t uploadBlockBytes);

    ShopDatabase database;
    CustomerStore customers;
    CatalogueStore catalogue;
    AddressStore addresses;
    OrderStore orders;
    AfterSaleStore afterSales;
    CartStore carts;
    TicketStore tickets;
    PointStore points;
    FavouriteStore favourites;
    FeedbackStore feedback;
    ClientRate anonymousFeedbackRate;  // feedback sent without a sign-in, per client address
    KeyedRate customerFeedbackRate;    // feedback with a sign-in, per customer
    MessageStore messages;
    SmsCodeStore sms;
    SessionStore sessions;
    AttemptLimits limits;
    ClientWindowCount socialCustomersMade;  // new customers by social sign-in in a day, per client address
    UploadAllowance uploadAllowance;
    UploadRoom uploadRoom;  // of the uploads folder
    RequestLog log;
    ScriptedReplies scripts;
    ChatAgent chatAgent;
    const SigningSettings signing;
    const CustomerLimits customerLimits;
    const std::string socialPublicKey;
    const std::string uploadsDir;
    PaymentStore payments;
    ProviderTradeStore trades;
    const PaymentSettings payment;
    GroupBuyStore groupBuys;
    SocialOpenStore socialOpen;

    std::int64_t now() const;
    void setClock(ServerClock clock);

    // What an order's freight is; the demo data may set it.
    ShippingRule shippingRule() const;
    void setShippingRule(ShippingRule rule);

    nlohmann::json versionRecord() const;
    void setVersionRecord(nlohmann::json record);

    // The region tree addresses are checked against; empty until demo data names one.
    std::shared_ptr<const RegionTable> regions() const;
    void setRegions(std::shared_ptr<const RegionTable> regions);

    void setWebBaseURL(std::string url);
    std::string webBaseURL() const;
    // An address the app can open: one beginning with "/" is taken from the web listener.
    std::string link(const std::string& address) const;

private:
    mutable std::mutex mutex_;
    ServerClock clock_;
    nlohmann::json versionRecord_ = nlohmann::json::object();
    ShippingRule shippingRule_;
    std::string webBaseURL_;
    std::shared_ptr<const RegionTable> regions_ = std::make_shared<RegionTable>();
};

}  // namespace testshop
