#pragma once
// The certificate of the HTTPS order listener, made at start-up: a fresh P-256 key and a
// self-signed certificate for 127.0.0.1 and localhost that clients name as their CA file.

#include <string>

namespace testshop {

struct CertificateFiles {
    std::string certificatePath;  // PEM; doubles as the CA file of the clients
    std::string privateKeyPath;   // PEM, readable by the owner only
};

// Writes cert.pem and key.pem into the folder; throws std::runtime_error on failure.
CertificateFiles makeSelfSignedCertificate(const std::string& folder);

}  // namespace testshop
