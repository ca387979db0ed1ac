/*
 * Wraps the HTTP client for every shop call. A request first passes refusesPasswordInClear, then
 * gets a client from makeClient with the bearer token (shop URLs only), the serializer, the
 * timeout and any CA file. Replies go through watchingSession, which signs the user out on the
 * session-refused Code from a shop URL before delivering. GET and UPLOAD then unwrap the envelope
 * in deliverEnvelope and pass Data on, while POST and JSON hand the caller the whole reply.
 * Refused envelopes and transport failures are logged by method and path.
 */
#include "AppCore/Network/ZWNetworkManager.h"

#include <cmath>
#include <ctime>

#include "AppCore/Account/FKUserHelper.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/VLReplyShape.h"
#include "AppCore/Network/VLSessionToken.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Log.h"
#include "foundation/NSURL.h"
#include "foundation/RunLoop.h"
#include "foundation/UnicodeText.h"
#include "net/HTTPClient.h"
#include "net/NetworkActivityIndicator.h"
#include "net/NetworkReachability.h"
#include "uikit/graphics/UIImage.h"

namespace {

// Compared against asInt of the reply's Code.
constexpr int kEnvelopeSuccess = 200;
// What a person is told when a reply carries no Code (it is not an envelope at all).
constexpr const char* kNotAnEnvelope = "服务器返回的数据无法识别";

std::shared_ptr<HTTPClient> makeClient(HTTPRequestSerializer serializer, const std::string& url) {
    auto client = HTTPClient::client();
    // The Authorization header is set only when authorizationFor gives a value, that is for a shop
    // URL with a stored token.
    if (auto authorization = VLSessionToken::authorizationFor(url))
        client->setValueForHTTPHeaderField(*authorization, "Authorization");
    client->setRequestSerializer(serializer);
    client->setTimeoutInterval(ZWNetworkManager::kTimeoutInterval);
    std::string caFile = VLAppConfig::sharedInstance().caFile();
    // An empty CA file leaves the client's own certificate setup in place.
    if (!caFile.empty()) client->setCAFile(caFile);
    return client;
}

// A dictionary with a Code key is taken as an envelope; any other reply is not.
bool hasCode(const Value& reply) { return reply.isDictionary() && reply.contains("Code"); }

// The request as a log line names it: the method and the URL's path, never its query,
// which may carry a customer's fields.
std::string requestName(const char* method, const std::string& url) {
    auto link = NSURL::URLWithString(url);
    // A URL that does not parse keeps the text before '?', at most 120 bytes; with no '?', find
    // gives npos and the min gives 120.
    std::string path = link ? link->path() : url.substr(0, std::min<std::size_t>(url.find('?'), 120));
    // A 150-byte path is cut to its first 120 bytes on a UTF-8 boundary, followed by an ellipsis.
    return std::string(method) + " " + (path.size() > 120 ? std::string(utf8Prefix(path, 120)) + "\u2026" : path);
}

// One line for each reply a caller cannot use: which request, and what was wrong with it.
void logRefused(const std::string& request, const std::string& why) {
    // The reason is capped the same way at 200 bytes.
    std::string shown = why.size() > 200 ? std::string(utf8Prefix(why, 200)) + "\u2026" : why;
    NSLog("ZWNetworkManager: %s refused: %s", request.c_str(), shown.c_str());
}

// The shop says the session is gone (expired, or never there): the user is signed out as
// after a failed sign-in, before the caller sees the reply.
ZWNetworkManager::SuccessBlock watchingSession(const std::string& url, ZWNetworkManager::SuccessBlock deliver) {
    // Whether the URL is a shop URL is decided once when the request is made, and captured with
    // the callback.
    return [shop = VLSessionToken::isShopURL(url), deliver = std::move(deliver)](const Value& reply) {
        // Only the session-refused Code from a shop URL signs out; the reply is delivered in every
        // case, after the sign-out.
        if (shop && hasCode(reply) && asInt(reply["Code"]) == VLSessionToken::kSessionRefusedCode)
            FKUserHelper::signOutAfterFailedSignIn();
        deliver(reply);
    };
}

// Unwraps an envelope: Data to the success block when Code is 200, else the error made
// by the given builder, logged once.
void deliverEnvelope(const std::string& request, const Value& reply, const ZWNetworkManager::SuccessBlock& success,
                     const ZWNetworkManager::FailureBlock& failure,
                     std::shared_ptr<NSError> (*makeError)(const Value&)) {
    // Any other Code, or none, takes the failure path.
    if (asInt(reply["Code"]) == kEnvelopeSuccess) {
        if (success) success(reply["Data"]);
        return;
    }
    auto error = makeError(reply);
    // A refusal with a Code logs that Code and message; anything else logs only its shape, never
    // its contents.
    logRefused(request, hasCode(reply) ? "Code " + asNSString(reply["Code"]).text() + ": " + error->localizedDescription()
                                       : std::string(kNotAnEnvelope) + " (" + replyShape(reply) + ")");
    if (failure) failure(error);
}

HTTPFailureBlock transportFailure(std::string request, ZWNetworkManager::FailureBlock failure) {
    return [request = std::move(request), failure = std::move(failure)](const HTTPResponse&,
                                                                        const std::shared_ptr<NSError>& error) {
        // A failure without an error object is logged as "no reply".
        logRefused(request, error ? error->localizedDescription() : "no reply");
        if (failure) failure(error);
    };
}

// "IMG2026-12-13-14-05-09.PNG": local time to the second, so every image of one upload
// made within a second carries the same name.
std::string imageFileName() {
    // The time comes from the main run loop's clock, in whole seconds.
    auto seconds = static_cast<std::time_t>(std::floor(RunLoop::main().now()));
    std::tm local{};
    // localtime_r fills the caller's struct, not shared static storage.
    localtime_r(&seconds, &local);
    char stamp[32];
    // The stamp is 19 characters plus the terminator, which fits in 32.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
    return std::string("IMG") + stamp + ".PNG";
}

// A password may travel in the clear only to this machine itself (the demo shop); to
// any other host it goes over TLS or not at all.
bool isLoopbackHost(std::string host) {
    // Brackets are stripped, so "[::1]" matches as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // Any host starting "127." counts as loopback.
    return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool refusesPasswordInClear(const std::string& url, const Value& parameters, const ZWNetworkManager::FailureBlock& failure) {
    // Only a dictionary with a Pwd key is checked; every other request passes.
    if (!parameters.isDictionary() || !parameters.contains("Pwd")) return false;
    auto link = NSURL::URLWithString(url);
    if (link && link->scheme() == "https") return false;
    if (link && link->scheme() == "http" && isLoopbackHost(link->host())) return false;
    // The log names the host, or the whole URL when it does not parse.
    std::string host = link ? link->host() : url;
    NSLog("ZWNetworkManager: not sending a password in the clear to %s; the web API must use HTTPS", host.c_str());
    auto error = NSError::errorWithDomain(
        NSURLErrorDomain, NSURLErrorSecureConnectionFailed,
        Value::dictionary({{NSLocalizedDescriptionKey, Value("A password is sent over HTTPS only")},
                           {NSURLErrorFailingURLStringErrorKey, Value(url)}}));
    // The failure is posted to the main run loop, so the caller gets it after this call returns,
    // as it would a network failure.
    RunLoop::main().dispatchAsync([failure, error] {
        if (failure) failure(error);
    });
    // true tells the caller to send nothing.
    return true;
}

}  // namespace

std::shared_ptr<NSError> ZWNetworkManager::envelopeError(const Value& reply) {
    std::string message = asNSString(reply["Message"]).text();
    // A reply with a Code but no Message keeps an empty description.
    if (message.empty() && !hasCode(reply)) message = kNotAnEnvelope;
    // The error code is the envelope Code read as an int.
    return NSError::withDescription(ZWEnvelopeErrorDomain, asInt(reply["Code"]), message);
}

std::shared_ptr<NSError> ZWNetworkManager::uploadError(const Value& reply) {
    std::string message = asNSString(reply["Message"]).text();
    // Without a Code, the description falls back to the not-an-envelope text. With a Code, Message
    // is passed as the domain and Code as the code.
    if (!hasCode(reply))
        return NSError::withDescription(message, asInt(reply["Code"]), message.empty() ? kNotAnEnvelope : message);
    return NSError::errorWithDomain(message, asInt(reply["Code"]));
}

void ZWNetworkManager::GET(const std::string& url, const Value& parameters, SuccessBlock success,
                           FailureBlock failure) {
    // The password check runs before any client is made, so a refused request opens no connection.
    if (refusesPasswordInClear(url, parameters, failure)) return;
    std::string request = requestName("GET", url);
    auto deliver = watchingSession(url, [request, success, failure](const Value& reply) {
        deliverEnvelope(request, reply, success, failure, &ZWNetworkManager::envelopeError);
    });
    makeClient(HTTPRequestSerializer::Form, url)
        ->GET(
            url, parameters, [deliver](const HTTPResponse&, const Value& reply) { deliver(reply); },
            transportFailure(request, failure));
}

void ZWNetworkManager::POST(const std::string& url, const Value& parameters, SuccessBlock success,
                            FailureBlock failure) {
    if (refusesPasswordInClear(url, parameters, failure)) return;
    // Certificates stay verified here as everywhere.
    auto deliver = watchingSession(url, [success = std::move(success)](const Value& reply) {
        if (success) success(reply);
    });
    makeClient(HTTPRequestSerializer::Form, url)
        ->POST(
            url, parameters, [deliver](const HTTPResponse&, const Value& reply) { deliver(reply); },
            transportFailure(requestName("POST", url), std::move(failure)));
}

void ZWNetworkManager::JSON(const std::string& url, const Value& parameters, SuccessBlock success,
                            FailureBlock failure) {
    if (refusesPasswordInClear(url, parameters, failure)) return;
    auto deliver = watchingSession(url, [success = std::move(success)](const Value& reply) {
        if (success) success(reply);
    });
    // The JSON serializer makes the body JSON rather than form fields; replies are handled as in
    // POST.
    makeClient(HTTPRequestSerializer::JSON, url)
        ->POST(
            url, parameters, [deliver](const HTTPResponse&, const Value& reply) { deliver(reply); },
            transportFailure(requestName("POST", url), std::move(failure)));
}

void ZWNetworkManager::UPLOAD(const std::string& url, const Value& filesToUpload, const Value& parameters,
                              SuccessBlock success, FailureBlock failure) {
    // An absent value means no files; anything else is read through asNSArray.
    Value files = filesToUpload.isAbsent() ? Value::array() : asNSArray(filesToUpload);
    // None or one file uses the part name "PhyPath", two or more use "Filedata[]".
    const std::string partName = files.count() < 2 ? "PhyPath" : "Filedata[]";

    MultipartFormData fileParts;
    // A single name serves every image in this upload.
    const std::string imageName = imageFileName();
    for (auto& file : files.elements()) {
        std::shared_ptr<NSError> fileError;
        std::string path;
        // An image goes in as JPEG at quality 0.5.
        if (auto image = file.objectAs<UIImage>()) {
            fileParts.appendPartWithFileData(UIImageJPEGRepresentation(image, 0.5), partName, imageName,
                                             "applicaiton/json");
            continue;
        }
        if (file.isText())
            path = file.text();
        else if (auto url = file.objectAs<NSURL>())
            path = url->absoluteString();
        else
            continue;  // nothing that names a file
        // A path that cannot be attached stops the whole upload; the failure is posted to the main
        // run loop, as for the password check.
        if (!fileParts.appendPartWithFileURL(path, partName, &fileError)) {
            // Sending the other parts without this one would pass for a successful upload.
            RunLoop::main().dispatchAsync([failure, fileError] {
                if (failure) failure(fileError);
            });
            return;
        }
    }
    std::string request = requestName("POST", url);
    auto deliver = watchingSession(url, [request, success, failure](const Value& reply) {
        deliverEnvelope(request, reply, success, failure, &ZWNetworkManager::uploadError);
    });
    makeClient(HTTPRequestSerializer::Form, url)
        ->POST(
            url, parameters,
            [&fileParts](MultipartFormData& form) {
                // The parts built above are copied into the client's form.
                for (auto& part : fileParts.parts()) form.appendPart(part);
            },
            [deliver](const HTTPResponse&, const Value& reply) { deliver(reply); },
            transportFailure(request, failure));
}

void ZWNetworkManager::startMonitoring() {
    auto& reachability = NetworkReachabilityManager::sharedManager();
    // Reachability changes are only logged.
    reachability.setReachabilityStatusChangeBlock([](NetworkReachabilityStatus status) {
        NSLog("Reachability: %s", NetworkReachabilityStatusDescription(status).c_str());
    });
    reachability.startMonitoring();
    // The activity indicator is switched on for network work.
    NetworkActivityIndicatorManager::sharedManager().setEnabled(true);
}
