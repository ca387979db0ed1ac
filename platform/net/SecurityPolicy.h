#pragma once
// How a client trusts a server's certificate. Certificate pinning trusts only the pinned
// certificates (PEM files): the server's chain must lead to one of them, the certificate
// must be valid and must name the host asked for. Invalid certificates are never accepted
// and the domain name is always validated; a pinning policy with nothing pinned trusts
// nothing, so its requests fail rather than fall back to the system store.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <vector>

class HTTPClient;

enum class SSLPinningMode { None, Certificate };

class SecurityPolicy {
public:
    static SecurityPolicy defaultPolicy() { return SecurityPolicy(SSLPinningMode::None); }
    static SecurityPolicy policyWithPinningMode(SSLPinningMode mode) { return SecurityPolicy(mode); }

    SSLPinningMode pinningMode() const { return mode_; }
    const std::vector<std::string>& pinnedCertificateFiles() const { return pinnedCertificateFiles_; }
    // Files that cannot be read are left out (and logged).
    void setPinnedCertificateFiles(std::vector<std::string> files);

    bool allowInvalidCertificates() const { return false; }
    bool validatesDomainName() const { return true; }

    // Gives the client the policy's trust; false when the policy trusts nothing, in which
    // case the client must not be used.
    bool applyTo(HTTPClient& client) const;

private:
    explicit SecurityPolicy(SSLPinningMode mode) : mode_(mode) {}
    SSLPinningMode mode_;
    std::vector<std::string> pinnedCertificateFiles_;
};

VELMORA_PLATFORM_EXPORT_END
