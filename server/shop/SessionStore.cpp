/*
 * Issues, resolves and revokes session tokens and reads the bearer token out of an Authorization
 * header. Each token is hashed the same way before it is stored, looked up or deleted, so the
 * sessions table holds only hashes. issue and revoke hold the database mutex while they change
 * rows.
 */
#include "SessionStore.h"

#include <openssl/evp.h>

#include <cctype>

#include "HexText.h"
#include "PasswordHash.h"

namespace testshop {

namespace {

// Hex of the SHA-256 digest; a failed digest throws DatabaseError rather than storing or comparing
// an empty hash.
std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw DatabaseError("cannot hash a session token");
    return toHex(digest, length);
}

}  // namespace

SessionStore::SessionStore(ShopDatabase& database, std::int64_t lifetimeSeconds)
    : database_(database), lifetimeSeconds_(lifetimeSeconds) {}

std::string SessionStore::issue(std::int64_t cusNo, std::int64_t now) {
    auto token = randomHex(32);
    std::lock_guard lock(database_.mutex());
    // Expired sessions go as new ones come, so the table stays small.
    Statement purge(database_, "DELETE FROM sessions WHERE expires_at <= ?");
    purge.bind(1, now);
    purge.run();
    Statement insert(database_, "INSERT INTO sessions (token_hash, cus_no, expires_at) VALUES (?, ?, ?)");
    // The token itself is returned to the caller but never written; only its hash goes in, with
    // the expiry now + lifetime.
    insert.bind(1, sha256Hex(token)).bind(2, cusNo).bind(3, now + lifetimeSeconds_);
    if (!insert.run()) database_.fail("cannot store a session");
    // Indexed by customer: a sign-in steps over that customer's sessions only.
    Statement oldest(database_, "DELETE FROM sessions WHERE cus_no = ?1 AND rowid <= (SELECT rowid FROM sessions "
                                "WHERE cus_no = ?1 ORDER BY rowid DESC LIMIT 1 OFFSET ?2)");
    oldest.bind(1, cusNo).bind(2, kMostPerCustomer).run();
    return token;
}

std::optional<std::int64_t> SessionStore::customerOf(const std::string& token, std::int64_t now) {
    // An empty token never reaches the database.
    if (token.empty()) return std::nullopt;
    Statement query(database_, "SELECT cus_no FROM sessions WHERE token_hash = ? AND expires_at > ?");
    // expires_at > now rejects a session that expires exactly now, which matches the purge's <= in
    // issue.
    query.bind(1, sha256Hex(token)).bind(2, now);
    if (!query.step()) return std::nullopt;
    return query.integer(0);
}

void SessionStore::revoke(const std::string& token) {
    std::lock_guard lock(database_.mutex());
    Statement remove(database_, "DELETE FROM sessions WHERE token_hash = ?");
    remove.bind(1, sha256Hex(token));
    remove.run();
}

// The scheme is matched without regard to case, and spaces around the token are trimmed, so
// "bearer   abc " gives "abc". "Bearer" alone, or "Bearer" followed only by spaces, gives nothing.
std::optional<std::string> bearerToken(const std::string& authorization) {
    constexpr std::string_view scheme = "bearer ";
    if (authorization.size() <= scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != scheme[i]) return std::nullopt;
    auto token = authorization.substr(scheme.size());
    while (!token.empty() && token.front() == ' ') token.erase(token.begin());
    while (!token.empty() && token.back() == ' ') token.pop_back();
    if (token.empty()) return std::nullopt;
    return token;
}

}  // namespace testshop
