/*
 * Wraps the shop's after-sale and review requests. Pictures go up one per call through
 * ZWNetworkManager::UPLOAD. Applications and reviews are built as parameter dictionaries and sent
 * through postSigned, which signs them against their path and maps the reply envelope to Success
 * or Failure. A reply is accepted only when its Code reads "200". Anything else fails with the
 * reply's Message and no transport error, while a transport error fails with that error attached;
 * VLApplyFailure::refused tells the two apart this way.
 */
#include "Orders/AfterSale/VLApplyModel.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "Catalogue/Goods/VLDetailsColorModel.h"
#include "Catalogue/Goods/VLShopping.h"
#include "Orders/Order/VLProduct.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Anything but an array goes as an empty array, so Imgs is always a list; a missing value, for
// example, becomes [].
Value pictureList(const Value& images) { return images.isArray() ? images : Value::array(); }

// Posts signed JSON to the web API and reads the envelope's Code as text.
void postSigned(const std::string& path, const Value& parameters, VLApplyModel::Success success,
                VLApplyModel::Failure failure) {
    ZWNetworkManager::JSON(
        VLAppConfig::sharedInstance().webApiBase() + path, QNEncryption::encryption(parameters, "/" + path),
        [path, success, failure](const Value& reply) {
            NSLog("%s: %s", path.c_str(), reply.description().c_str());
            // Code is compared as text, not as a number.
            if (asNSString(reply["Code"]).text() == "200") {
                if (success) success(asNSString(reply["Message"]).text());
            } else if (failure) {
                failure({asNSString(reply["Message"]).text(), nullptr});
            }
        },
        [failure](const std::shared_ptr<NSError>& error) {
            // A null error still fails, with an empty message.
            if (failure) failure({error ? error->localizedDescription() : "", error});
        });
}

}  // namespace

void VLApplyModel::applyUpLoadImageArray(const std::vector<std::shared_ptr<UIImage>>& images, int index,
                                         UploadSuccess success, UploadFailure failure) {
    // A negative index, an index past the end or a null image fails on the main run loop after
    // this call returns, so the caller gets its block later, as it would after a real request.
    if (index < 0 || std::size_t(index) >= images.size() || !images[std::size_t(index)]) {
        RunLoop::main().dispatchAsync([failure] {
            if (failure) failure(NSError::withDescription("VLApplyModel", -1, "没有这张图片"));
        });
        return;
    }
    ZWNetworkManager::UPLOAD(
        VLAppConfig::sharedInstance().webApiBase() + kUploadPath,
        Value::array({Value::object(images[std::size_t(index)])}), Value::dictionary(),
        [success](const Value& data) {
            // The reply data is wrapped as an {ImgUrl} record, the shape the Imgs list of an
            // application or review expects.
            if (success) success(Value::dictionary({{"ImgUrl", data}}));
        },
        [failure](const std::shared_ptr<NSError>& error) {
            if (failure) failure(error);
        });
}

void VLApplyModel::postOrderAfterSale(const std::string& orderNo, const VLProduct& line, const std::string& actionType,
                                      const std::optional<std::string>& num, const std::optional<std::string>& orderFee,
                                      const std::optional<std::string>& qustion, const Value& imageArray,
                                      Success success, Failure failure) {
    // Each missing optional, and each id of a line without goods or colour, is sent as empty text.
    auto parameters = Value::mutableDictionary({
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
        {"OrderNo", Value(orderNo)},
        {"Product_ID", Value(line.goods ? line.goods->product_ID.value_or("") : "")},
        {"Color_id", Value(line.color ? line.color->color_ID.value_or("") : "")},
        {"Style_id", Value(line.color ? line.color->style_ID.value_or("") : "")},
        {"ActionType", Value(actionType)},
        {"Num", Value(num.value_or(""))},
        {"OrderFee", Value(orderFee.value_or(""))},
        {"Qustion", Value(qustion.value_or(""))},
        {"Imgs", pictureList(imageArray)},
    });
    postSigned(kAfterSalePath, parameters, std::move(success), std::move(failure));
}

void VLApplyModel::postOrderEvaluate(const std::string& orderNo, const std::string& reviewText,
                                     const std::string& productID, const Value& imageArray, Success success,
                                     Failure failure) {
    auto parameters = Value::mutableDictionary({
        {"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
        {"OrderNo", Value(orderNo)},
        {"ReviewText", Value(reviewText)},
        {"Product_ID", Value(productID)},
        {"Imgs", pictureList(imageArray)},
    });
    postSigned(kReviewPath, parameters, std::move(success), std::move(failure));
}
