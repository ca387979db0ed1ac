#pragma once
// The shop requests of after-sale service and reviews: one picture uploaded at a time
// (after-sale and review pictures alike), an after-sale application for a line of an
// order, and a review of a bought goods. The application and the review carry the uploaded pictures
// as a list of {ImgUrl} records in the order they were chosen. Blocks run on the main
// queue; nothing is retried.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NSError.h"
#include "foundation/Value.h"

class UIImage;
class VLProduct;

// Why an application or a review did not go through: the shop's Message for a refusal,
// or the transport's error when no envelope came back.
struct VLApplyFailure {
    std::string message;
    std::shared_ptr<NSError> transportError;
    bool refused() const { return !transportError; }
};

class VLApplyModel {
public:
    using UploadSuccess = std::function<void(const Value& pictureRecord)>;
    using UploadFailure = std::function<void(const std::shared_ptr<NSError>& error)>;
    // The shop's Message of its acceptance.
    using Success = std::function<void(const std::string& message)>;
    using Failure = std::function<void(const VLApplyFailure& failure)>;

    static constexpr const char* kUploadPath = "Common/UploadImg?FileType=ORDER_AFTER";
    static constexpr const char* kAfterSalePath = "Order/OrderAfterSale";
    static constexpr const char* kReviewPath = "Product/ProductReviewSubmit";

    // Sends picture `index` of the list alone; success gets {ImgUrl: the stored address}.
    // An index outside the list fails at once without a request.
    static void applyUpLoadImageArray(const std::vector<std::shared_ptr<UIImage>>& images, int index,
                                      UploadSuccess success, UploadFailure failure);

    // actionType "0" return, "1" exchange. A count, amount or question not reported by the
    // form goes as the empty text. The line is named as the order line record names it
    // (Product_ID, Color_id, Style_id), since the shop takes an application a line.
    static void postOrderAfterSale(const std::string& orderNo, const VLProduct& line, const std::string& actionType,
                                   const std::optional<std::string>& num, const std::optional<std::string>& orderFee,
                                   const std::optional<std::string>& qustion, const Value& imageArray,
                                   Success success, Failure failure);

    static void postOrderEvaluate(const std::string& orderNo, const std::string& reviewText,
                                  const std::string& productID, const Value& imageArray, Success success,
                                  Failure failure);

    VLApplyModel() = delete;
};
