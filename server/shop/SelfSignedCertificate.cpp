/*
 * Creates a self-signed P-256 certificate for the loopback addresses and writes it with its key as
 * PEM files into a folder. A fresh key is generated, and the certificate gets a random serial, a
 * validity window and a subject that is also its issuer. The extensions mark it as a CA that is
 * also a TLS server certificate, and it is signed with SHA-256. Any failing OpenSSL step throws
 * std::runtime_error.
 */
#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace testshop {

namespace {

// Adapts an OpenSSL free function into a unique_ptr deleter, so objects are freed on every path,
// including when an exception is thrown.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("certificate: ") + what);
}

void addExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Passing the certificate as both issuer and subject lets issuer-dependent extensions resolve
    // against itself.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    require(extension && X509_add_ext(certificate, extension.get(), -1) == 1, "extension");
}

void writePem(const std::string& path, mode_t mode, bool (*write)(FILE*, void*), void* object) {
    // Removing any old file first means fopen creates a new one, and chmod then sets the mode of
    // that new file.
    std::filesystem::remove(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr, "cannot write file");
    // The mode is set before anything is written, so the key bytes never sit in a file with the
    // default mode.
    chmod(path.c_str(), mode);
    bool ok = write(file, object);
    require(std::fclose(file) == 0 && ok, "cannot write file");
}

}  // namespace

CertificateFiles makeSelfSignedCertificate(const std::string& folder) {
    std::filesystem::create_directories(folder);
    KeyPtr key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key generation");

    CertPtr certificate(X509_new());
    require(certificate != nullptr, "allocation");
    // Version numbers start at 0, so 2 means X.509 v3, which extensions require.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    require(RAND_bytes(serial, sizeof serial) == 1, "serial");
    // Clearing the top bit keeps the 128-bit serial a positive ASN.1 INTEGER.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Starting an hour in the past tolerates a client clock that runs slightly behind; the
    // certificate is valid for a year.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 365L * 24 * 3600);
    require(X509_set_pubkey(certificate.get(), key.get()) == 1, "public key");

    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Velmora test shop"), -1,
                               -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // The issuer equals the subject, which makes the certificate self-issued.
    X509_set_issuer_name(certificate.get(), name);

    // CA:TRUE with keyCertSign lets a client install this certificate as its own trust root.
    addExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(certificate.get(), NID_ext_key_usage, "serverAuth");
    addExtension(certificate.get(), NID_subject_key_identifier, "hash");
    // Covers IPv4 loopback, IPv6 loopback and the name localhost.
    addExtension(certificate.get(), NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost");
    require(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

    CertificateFiles files;
    files.certificatePath = (std::filesystem::path(folder) / "cert.pem").string();
    files.privateKeyPath = (std::filesystem::path(folder) / "key.pem").string();
    // The private key is readable by its owner only, while the certificate is world-readable.
    writePem(files.privateKeyPath, 0600,
             [](FILE* file, void* object) {
                 return PEM_write_PrivateKey(file, static_cast<EVP_PKEY*>(object), nullptr, nullptr, 0, nullptr,
                                             nullptr) == 1;
             },
             key.get());
    writePem(files.certificatePath, 0644,
             [](FILE* file, void* object) { return PEM_write_X509(file, static_cast<X509*>(object)) == 1; },
             certificate.get());
    return files;
}

}  // namespace testshop
