#pragma once
// The app's one road to the shop server: GET, form POST, JSON POST and multipart upload,
// each sent once with a 15-second time-out, answering on the main queue.
//
// GET and UPLOAD unwrap the reply envelope {Code, Data, Message}: the success block gets
// Data when Code is 200, any other Code becomes an error. POST and JSON hand the whole
// reply to the success block and leave Code to the caller.

#include <functional>
#include <memory>
#include <string>

#include "foundation/NSError.h"
#include "foundation/Value.h"

// The domain of an error made from an envelope whose Code is not 200.
inline constexpr const char* ZWEnvelopeErrorDomain = "[Error]";

class ZWNetworkManager {
public:
    using SuccessBlock = std::function<void(const Value& responseObject)>;
    using FailureBlock = std::function<void(const std::shared_ptr<NSError>& error)>;

    static constexpr double kTimeoutInterval = 15;

    // Parameters in the query string.
    static void GET(const std::string& url, const Value& parameters, SuccessBlock success, FailureBlock failure);
    // Parameters form-URL-encoded in the body.
    static void POST(const std::string& url, const Value& parameters, SuccessBlock success, FailureBlock failure);
    // Parameters as a JSON body.
    static void JSON(const std::string& url, const Value& parameters, SuccessBlock success, FailureBlock failure);
    // Multipart: the parameters as fields, then each file: an image (sent as JPEG), a
    // text (a file path) or a URL (a file URL); other elements are skipped. One file
    // goes under "PhyPath", two or more each under "Filedata[]".
    static void UPLOAD(const std::string& url, const Value& filesToUpload, const Value& parameters,
                       SuccessBlock success, FailureBlock failure);

    // Logs each change of reachability and turns the activity indicator on.
    static void startMonitoring();

    // The error of an envelope whose Code is not 200: domain "[Error]", code Code, and
    // Message as its description.
    static std::shared_ptr<NSError> envelopeError(const Value& reply);
    // The error of an upload refused by the envelope: domain Message, code Code.
    static std::shared_ptr<NSError> uploadError(const Value& reply);
};
