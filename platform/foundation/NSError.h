#pragma once
// An error as the platform hands it around: a domain, a code and a user-info dictionary,
// whose localized-description entry is what a person is shown.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <utility>

#include "foundation/Value.h"

inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* NSURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";
inline constexpr const char* NSURLErrorDomain = "NSURLErrorDomain";
inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";

// The URL-loading codes the HTTP client reports.
enum NSURLErrorCode : long {
    NSURLErrorUnknown = -1,
    NSURLErrorCancelled = -999,
    NSURLErrorBadURL = -1000,
    NSURLErrorTimedOut = -1001,
    NSURLErrorUnsupportedURL = -1002,
    NSURLErrorCannotFindHost = -1003,
    NSURLErrorCannotConnectToHost = -1004,
    NSURLErrorNetworkConnectionLost = -1005,
    NSURLErrorBadServerResponse = -1011,
    NSURLErrorZeroByteResource = -1014,
    NSURLErrorCannotDecodeContentData = -1016,
    NSURLErrorDataLengthExceedsMaximum = -1103,
    NSURLErrorSecureConnectionFailed = -1200,
    NSURLErrorServerCertificateUntrusted = -1202,
    NSURLErrorFileDoesNotExist = -1100,
};
// Codes of the platform's general domain that the HTTP client reports.
inline constexpr long NSFileReadNoSuchFileError = 260;
inline constexpr long NSPropertyListReadCorruptError = 3840;  // data not in the expected format
inline constexpr long NSPropertyListWriteInvalidError = 3852;  // a value that cannot be written

class NSError : public NSObject {
public:
    NSError(std::string domain, long code, Value userInfo = Value())
        : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

    static std::shared_ptr<NSError> errorWithDomain(std::string domain, long code, Value userInfo = Value()) {
        return std::make_shared<NSError>(std::move(domain), code, std::move(userInfo));
    }
    // The common case: an error whose user info holds only its description.
    static std::shared_ptr<NSError> withDescription(std::string domain, long code, std::string description) {
        return errorWithDomain(std::move(domain), code,
                               Value::dictionary({{NSLocalizedDescriptionKey, Value(std::move(description))}}));
    }

    const std::string& domain() const { return domain_; }
    long code() const { return code_; }
    const Value& userInfo() const { return userInfo_; }

    // The user-info description when there is one, else a text made of domain and code,
    // as the platform does.
    std::string localizedDescription() const {
        Value text = userInfo_[NSLocalizedDescriptionKey];
        if (text.isText()) return text.text();
        return "The operation couldn\u2019t be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
    }

    std::string className() const override { return "NSError"; }
    std::string description() const override {
        return "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" + localizedDescription() + "\"";
    }

private:
    std::string domain_;
    long code_;
    Value userInfo_;
};

VELMORA_PLATFORM_EXPORT_END
