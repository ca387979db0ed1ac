/*
 * Keeps only the pinned files that open for reading and, in pinning mode, hands the single pinned
 * file to the client as its CA file, refusing any count other than one.
 */
#include "net/SecurityPolicy.h"

#include <fstream>

#include "foundation/Log.h"
#include "net/HTTPClient.h"

void SecurityPolicy::setPinnedCertificateFiles(std::vector<std::string> files) {
    pinnedCertificateFiles_.clear();
    for (auto& file : files) {
        if (std::ifstream(file).good()) pinnedCertificateFiles_.push_back(std::move(file));
        else NSLog("security policy: the pinned certificate %s cannot be read", file.c_str());
    }
}

bool SecurityPolicy::applyTo(HTTPClient& client) const {
    // Without pinning, the client's CA setting is left as it was.
    if (mode_ == SSLPinningMode::None) return true;
    // The engine takes one file of trust anchors; a policy pins one certificate.
    if (pinnedCertificateFiles_.size() != 1) {
        NSLog("security policy: %zu pinned certificates; requests under it are refused", pinnedCertificateFiles_.size());
        return false;
    }
    client.setCAFile(pinnedCertificateFiles_.front());
    return true;
}
