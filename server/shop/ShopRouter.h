#pragma once
// The shop's endpoints by function path, and the checks every request passes before
// its endpoint sees it: the listener, loopback-only routes, scripted replies, a readable
// body and the signature.

#include <functional>
#include <string>
#include <vector>

#include "ShopReply.h"
#include "ShopRequest.h"
#include "ShopState.h"

namespace testshop {

enum class Signing {
    Required,   // the app always signs it
    IfPresent,  // checked when the request carries val
    None,       // the test routes
};

enum class Reach { Web, Order, Both };

// Whether a request changes what the shop holds. A signed request that changes something
// is taken once: the signature names its time only to the second, so the same signature
// again is either a replay or a second submission. Reads may repeat (a refresh, the same
// page asked twice within a second), since the two cannot be told apart.
// A change runs as one transaction holding the shop's writer: what it checks cannot change
// before it writes (a coupon spent, stock, a limit), and it is stored before it is answered.
enum class Effect { Reads, Changes };

struct Endpoint {
    std::string path;  // "/Controller/Action"
    Signing signing = Signing::Required;
    std::function<ShopReply(const ShopRequest&, ShopState&)> handle;
    Reach reach = Reach::Web;
    Effect effect = Effect::Reads;
    std::string signedUnder;    // the function path of the signature when it differs from path
    bool loopbackOnly = false;  // the test routes answer only the machine itself
    bool logged = true;
    bool idInPath = false;      // the path is "/Controller/" and the request adds a decimal id to it
    bool nameInPath = false;    // the same with a name of letters and digits (an order number)
    // A change whose slow work (hashing a password, writing pictures) runs outside the shop's
    // writer, so that other changes do not wait behind it: its stores' steps are its
    // transactions, and what it counts in memory takes a lock of its own.
    bool slowWork = false;
    // A change to the token's customer: the token and CusNo are checked before its signature
    // is remembered, in the customer's share. Changes made before a sign-in (sign-in,
    // registration, SMS) are remembered in their client address's share instead.
    bool forCustomer = true;
};

class ShopRouter {
public:
    void add(Endpoint endpoint);
    // A web endpoint signed under its own path.
    void add(std::string path, Signing signing, std::function<ShopReply(const ShopRequest&, ShopState&)> handle,
             Effect effect = Effect::Reads);
    ShopReply dispatch(const ShopRequest& request, ShopState& state) const;

private:
    const Endpoint* find(const ShopRequest& request) const;
    std::vector<Endpoint> endpoints_;
};

bool isLoopbackAddress(const std::string& address);

// The routers of each family of endpoints.
void addVersionEndpoints(ShopRouter& router);
void addAccountEndpoints(ShopRouter& router);
void addCommonEndpoints(ShopRouter& router);
void addProductEndpoints(ShopRouter& router);
void addAddressEndpoints(ShopRouter& router);
void addOrderEndpoints(ShopRouter& router);
void addGoodsPageEndpoints(ShopRouter& router);
void addTicketEndpoints(ShopRouter& router);
void addHomeEndpoints(ShopRouter& router);
void addFavouriteEndpoints(ShopRouter& router);
void addFeedbackEndpoints(ShopRouter& router);
void addClassificationEndpoints(ShopRouter& router);
void addChatEndpoints(ShopRouter& router);
void addMessageEndpoints(ShopRouter& router);
void addTestRoutes(ShopRouter& router);
// The networks' open platforms the shop plays (WeChat OAuth, Weibo user-show) and their test route.
void addSocialOpenEndpoints(ShopRouter& router);
void addSocialOpenTestRoutes(ShopRouter& router);
void addCartEndpoints(ShopRouter& router);
void addPaymentEndpoints(ShopRouter& router);
void addProviderEndpoints(ShopRouter& router);
void addProviderTestRoutes(ShopRouter& router);
void addHeldPromotionEndpoints(ShopRouter& router);
void addGroupBuyEndpoints(ShopRouter& router);
void addAfterSaleEndpoints(ShopRouter& router);
void addAfterSaleTestRoutes(ShopRouter& router);
void addOrderDeliveryEndpoints(ShopRouter& router);
void addOrderDeliveryTestRoutes(ShopRouter& router);

}  // namespace testshop
