/*
 * Holds the emulated social accounts, WeChat authorisation codes and access tokens in memory
 * behind one mutex, and maps each grant to the open id it was issued for. Codes and tokens are
 * random hex strings. Issuing sweeps lapsed grants and makes room before storing, and each lookup
 * sweeps first so a lapsed grant is never found. takeCode erases the code it finds, while
 * tokenOwner leaves the token in place until it lapses.
 */
#include "SocialOpenStore.h"

#include <openssl/rand.h>

#include <cstdlib>
#include <stdexcept>

#include "HexText.h"

namespace testshop {

namespace {

// Hex doubles the length: 16 bytes give a 32-character code and 32 bytes give a 64-character
// token; a generator failure throws instead of issuing.
std::string socialGrantHex(std::size_t bytes) {
    std::string buffer(bytes, '\0');
    auto* data = reinterpret_cast<unsigned char*>(buffer.data());
    if (RAND_bytes(data, static_cast<int>(bytes)) != 1) throw std::runtime_error("no random bytes for a social grant");
    return toHex(data, bytes);
}

std::string socialSettingOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty gives the empty string, not the fallback.
    return value ? value : fallback;
}

}  // namespace

// With no secret set, appSecret stays empty, and sameSecret in the token exchange refuses every
// given secret against an empty one.
WeChatAppSettings WeChatAppSettings::fromEnvironment() {
    // The app id is the demo app's; a secret is never built in.
    return {socialSettingOr("VELMORA_WE_CHAT_APP_ID", "wxb2b36dc2144a716c"), socialSettingOr("VELMORA_WE_CHAT_APP_SECRET", "")};
}

void SocialOpenStore::addAccount(SocialAccount account) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(account.network, account.openId);
    // The same network and open id replace the earlier account.
    accounts_[key] = std::move(account);
}

std::optional<SocialAccount> SocialOpenStore::account(const std::string& network, const std::string& openId) const {
    std::lock_guard lock(mutex_);
    auto found = accounts_.find({network, openId});
    if (found == accounts_.end()) return std::nullopt;
    return found->second;
}

void SocialOpenStore::makeRoom(ExpiringTable<std::string>& grants, std::int64_t now) {
    grants.sweep(now);
    if (grants.full()) grants.dropSoonest();
}

std::string SocialOpenStore::issueCode(const std::string& openId, std::int64_t now) {
    // Drawn before the lock, so random generation never runs while the store is held.
    auto code = socialGrantHex(16);
    std::lock_guard lock(mutex_);
    makeRoom(codes_, now);
    codes_.keep(code, now + kCodeLifetimeSeconds) = openId;
    return code;
}

std::optional<std::string> SocialOpenStore::takeCode(const std::string& code, std::int64_t now) {
    std::lock_guard lock(mutex_);
    codes_.sweep(now);
    auto* openId = codes_.find(code);
    if (!openId) return std::nullopt;
    std::string owner = *openId;
    // Erased once read, so exchanging the same code a second time fails.
    codes_.erase(code);
    return owner;
}

std::string SocialOpenStore::issueToken(const std::string& openId, std::int64_t now) {
    auto token = socialGrantHex(32);
    std::lock_guard lock(mutex_);
    makeRoom(tokens_, now);
    tokens_.keep(token, now + kTokenLifetimeSeconds) = openId;
    return token;
}

std::optional<std::string> SocialOpenStore::tokenOwner(const std::string& token, std::int64_t now) {
    std::lock_guard lock(mutex_);
    tokens_.sweep(now);
    auto* openId = tokens_.find(token);
    if (!openId) return std::nullopt;
    return *openId;
}

}  // namespace testshop
