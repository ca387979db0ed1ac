/*
 * Fills a goods from the detail reply, normalises its discount text, and registers its fields with
 * the property layer while statics are initialised. modelGoodDic reads every field it sets from
 * the Data dictionary and then measures the name and postage against the current screen width.
 * goodsFromDetailReply wraps it for a new object. Fields that other readers set (product_ID,
 * goodId, limit, detailsWebUrl, isSelected) are not written here, so refilling an existing goods
 * keeps them.
 */
#include "Catalogue/Goods/VLShopping.h"
#include "AppCore/Network/VLReplyText.h"

#include <algorithm>
#include <cstdlib>

#include "Catalogue/Goods/VLGoodsText.h"
#include "QXServices/Categories/NSObject/NSObject+Property.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"

namespace {

// A multi-byte UTF-8 mark, so setDiscount erases it by its full byte length.
constexpr const char* kDiscountMark = "折";

// Nothing becomes a default Value rather than an empty text, so the property layer can tell a
// missing text from an empty one.
Value optionalValue(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

}  // namespace

void VLShopping::setDiscount(const std::optional<std::string>& text) {
    if (!text) {
        discount = "0";
        return;
    }
    auto mark = text->find(kDiscountMark);
    // A text without the mark is stored as it is, even when it is not a number.
    if (mark == std::string::npos) {
        discount = *text;
        return;
    }
    std::string rest = *text;
    // Every mark is removed, not just the first, so "折8折" leaves "8".
    for (auto at = rest.find(kDiscountMark); at != std::string::npos; at = rest.find(kDiscountMark))
        rest.erase(at, std::string(kDiscountMark).size());
    // The leading signed integer of the rest, as the platform reads one ("8.5" is 8).
    long long tenths = std::strtoll(rest.c_str(), nullptr, 10);
    // strtoll gives 0 when no digit leads, so "折" alone stores "0", and the cap only lowers
    // values, so "-3折" stores "-3".
    discount = std::to_string(std::min<long long>(tenths, 10));
}

void VLShopping::modelGoodDic(const Value& envelope) {
    Value data = asNSDictionary(envelope["Data"]);
    name = vlgoods::text(data["Name"]);
    present = replyNumberText(data["Price"]);
    original = replyNumberText(data["MarketPrice"]);
    setDiscount(vlgoods::optionalText(data["Discount"]));
    Value images = data["Imgs"];
    // The array is stored as given when it is already mutable and as a mutable copy otherwise, so
    // urlImageArray stays mutable. A text Imgs sets urlImage instead, and any other kind leaves
    // both fields as they were.
    if (images.isArray()) urlImageArray = images.isMutable() ? images : images.mutableCopy();
    else if (images.isText()) urlImage = images.text();
    haveParam = asBool(data["HaveParam"]);
    productGift = asNSArray(data["ProductGift"]);
    points = vlgoods::optionalText(data["Points"]);
    postage = vlgoods::optionalText(data["Postage"]);
    // shopModel keeps the Imgs value whatever its kind, including the text or array case handled
    // above.
    shopModel = images;
    sellCount = optionalReplyNumber(data["SellCount"]);
    haveitems = vlgoods::optionalText(data["Haveitems"]);
    havegift = asBool(data["Havegift"]);
    haveTicket = asBool(data["HaveTicket"]);
    favCount = optionalReplyNumber(data["FavCount"]);
    // The heights come after name and postage are set, because they measure those fields; they use
    // the screen width at the time of this call.
    double width = vlgoods::screenWidth();
    nameHeight = vlgoods::textHeight(name, 15, width - 30);
    postageHeight = vlgoods::textHeight(postage, 14, width - 62);
}

std::shared_ptr<VLShopping> VLShopping::goodsFromDetailReply(const Value& envelope) {
    // A non-dictionary envelope gives no goods at all rather than an empty one.
    if (!envelope.isDictionary()) return nullptr;
    auto goods = std::make_shared<VLShopping>();
    goods->modelGoodDic(envelope);
    return goods;
}

namespace {

// Each helper turns a member pointer into a getter that returns a Value for the property layer;
// text, plain, any, flag and number differ only in how the field's type becomes a Value. The list
// follows the header's declaration order.
void declareShoppingProperties() {
    // The getters cast with static_cast, so they must only be called with VLShopping objects.
    auto of = [](const NSObject& object) -> const VLShopping& { return static_cast<const VLShopping&>(object); };
    auto text = [of](std::optional<std::string> VLShopping::*field) {
        return [of, field](const NSObject& o) { return optionalValue(of(o).*field); };
    };
    auto plain = [of](std::string VLShopping::*field) {
        return [of, field](const NSObject& o) { return Value(of(o).*field); };
    };
    auto any = [of](Value VLShopping::*field) { return [of, field](const NSObject& o) { return of(o).*field; }; };
    auto flag = [of](bool VLShopping::*field) {
        return [of, field](const NSObject& o) { return Value::boolean(of(o).*field); };
    };
    auto number = [of](double VLShopping::*field) { return [of, field](const NSObject& o) { return Value(of(o).*field); }; };
    ::declareProperties("VLShopping", {
        {"urlImage", text(&VLShopping::urlImage)},
        {"urlImageArray", any(&VLShopping::urlImageArray)},
        {"shopModel", any(&VLShopping::shopModel)},
        {"name", plain(&VLShopping::name)},
        {"original", plain(&VLShopping::original)},
        {"present", plain(&VLShopping::present)},
        {"goodId", text(&VLShopping::goodId)},
        {"discount", text(&VLShopping::discount)},
        {"haveitems", text(&VLShopping::haveitems)},
        {"product_ID", text(&VLShopping::product_ID)},
        {"sellCount", text(&VLShopping::sellCount)},
        {"detailsWebUrl", text(&VLShopping::detailsWebUrl)},
        {"limit", text(&VLShopping::limit)},
        {"haveParam", flag(&VLShopping::haveParam)},
        {"haveTicket", flag(&VLShopping::haveTicket)},
        {"havegift", flag(&VLShopping::havegift)},
        {"productGift", any(&VLShopping::productGift)},
        {"points", text(&VLShopping::points)},
        {"postage", text(&VLShopping::postage)},
        {"favCount", text(&VLShopping::favCount)},
        {"postageHeight", number(&VLShopping::postageHeight)},
        {"nameHeight", number(&VLShopping::nameHeight)},
        {"isSelected", flag(&VLShopping::isSelected)},
    });
}

// The comma expression runs the registration once, when this file's statics are initialised;
// nothing reads the flag itself.
const bool declared = (declareShoppingProperties(), true);

}  // namespace
