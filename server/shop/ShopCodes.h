#pragma once
// The envelope codes the shop answers with, and the texts that go with refusals.

namespace testshop {

enum class ShopCode : int {
    Success = 200,
    BadRequest = 400,
    BadSignature = 401,
    StaleRequest = 403,
    UnknownPath = 404,
    WrongPassword = 410,
    PhoneTaken = 411,
    PhoneUnknown = 412,
    WrongSmsCode = 413,
    SmsCodeExpired = 414,
    UnknownCustomer = 415,
    BadPicture = 416,
    BadPhone = 417,
    BadPasswordLength = 418,
    ReplayedRequest = 419,  // a signed request seen before within its window
    TooManyTries = 423,     // wrong passwords, SMS requests, a client's or a customer's requests beyond their limit
    SignInRequired = 420,  // no session token, or one that is unknown or expired
    WrongCustomer = 421,   // the request names a customer other than the token's
    SocialProofFailed = 422,  // a social sign-in without a valid access token of that account
    AddressUnknown = 430,  // the customer has no address of that id
    BadAddress = 431,      // a field of an address is missing or wrong, or one address too many; the message says
    GoodsUnknown = 440,    // no goods of that id is on sale
    OptionUnknown = 441,   // the colour and style pair is not one of the goods
    OutOfStock = 442,      // the count would go beyond the option's stock
    OverLimit = 443,       // the count would go beyond what one customer may buy
    TicketRuleUnknown = 450,
    TicketHeld = 451,      // the customer already holds a coupon of that rule
    TicketNotForYou = 452, // a rule for new customers, asked by one who has ordered
    NoOptions = 505,       // the goods is sold without colour and style options
    PictureTooLarge = 433,
    ForeignPicture = 434,  // an avatar address that is not a picture of this shop's image host
    ServerFault = 500,
    ServerBusy = 503,      // no room for the request now (a large body waiting for its end, feedback without
                           // a sign-in, pictures past the uploads folder's total)
    OrderLinesWrong = 510,     // a line names goods, an option or a count the shop cannot sell
    OrderPriceWrong = 511,     // a price or the order fee differs from the shop's own
    TicketUnusable = 512,      // the coupon is not the customer's, is spent, expired or above the total
    OrderUnknown = 513,        // no order of that number for this customer
    OrderNotAwaiting = 514,    // the order is paid, lapsed or paid on delivery
    PayModeUnknown = 515,      // a pay mode the shop does not take for this order
    ProviderSignatureWrong = 516,  // a provider's notice or question not signed with its key
    PaymentAmountWrong = 517,  // a provider reports an amount other than the order's
    CartLineUnknown = 518,     // the cart holds no such line
    OrderAddressMissing = 519, // the order names no delivery address at all
    OrderAddressNotOwn = 520,  // the order's address is none of the customer's current addresses
    TooManyAwaiting = 521,     // the customer has as many orders awaiting payment as the shop allows
    AfterSaleTaken = 540,      // the order line has an after-sale application not yet dealt with
    ReviewNotOpen = 541,       // the line is reviewed already, or may not be reviewed
    AfterSaleTypeUnknown = 542, // an after-sale type other than return (0) or exchange (1)
    TextTooLong = 543,         // a question or review beyond its length; the message names it
    TooManyPictures = 544,     // more pictures than an application or review takes
    PictureUnknown = 545,      // a picture address that is not an upload of this shop
    ReviewTextMissing = 546,
    AfterSaleAmountWrong = 547, // a count or refund beyond the line's, or not a number
    OrderNotPaid = 548,        // after-sale and reviews are for paid orders only
    OrderLineUnknown = 549,    // the order has no line of that goods
    OrderNotShippable = 530,   // an order awaiting payment or invalid cannot be sent out
    OrderNotShipped = 531,     // an order cannot arrive before it is sent out
    TicketStateUnknown = 550,  // a coupon state other than not used, used or expired
    GroupBuyJoined = 502,      // the customer has already assisted this group buy
    GroupBuyUnknown = 560,
    GroupBuyNotOpen = 561,     // an assist before the group buy opens
    GroupBuyFormed = 562,      // an assist once the group has all its participants
    GroupBuyEnded = 563,
};

// The text shown to the user for a refusal.
const char* refusalMessage(ShopCode code);

}  // namespace testshop
