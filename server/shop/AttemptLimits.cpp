#include "AttemptLimits.h"

#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "ClientShare.h"
#include "ShopDatabase.h"

namespace testshop {

AttemptLimits::SignInTry::SignInTry(SignInTry&& other) noexcept
    : limits_(std::exchange(other.limits_, nullptr)), phone_(std::move(other.phone_)) {}

AttemptLimits::SignInTry::~SignInTry() {
    if (limits_) limits_->endSignIn(phone_, 0, 0);
}

void AttemptLimits::SignInTry::failed(std::int64_t now) {
    if (auto* limits = std::exchange(limits_, nullptr)) limits->endSignIn(phone_, -1, now);
}

void AttemptLimits::SignInTry::succeeded() {
    if (auto* limits = std::exchange(limits_, nullptr)) limits->endSignIn(phone_, 1, 0);
}

AttemptLimits::SignInTry AttemptLimits::trySignIn(const std::string& phone, std::int64_t now) {
    std::lock_guard lock(mutex_);
    misses_.sweep(now);
    std::optional<Misses> misses;
    bool known = true;  // whether what the number may try is known
    try {
        if (spilled_) spilled_->sweep(now);
        misses = missesOf(phone);
        // Its next miss must have a place: misses stay where they are kept, and a number's
        // first goes to disk while the memory is full.
        const bool onDisk = misses && !misses_.find(phone);
        known = onDisk ? !diskFailed_ : (misses || !misses_.full() || spilled());
    } catch (const DatabaseError& error) {
        diskFailed(error);
        known = false;
    }
    // Before the first wait the free tries are left; after each wait, one.
    int count = misses ? misses->count : 0;
    bool waits = misses && misses->lockedUntil > now;
    int mayCheck = waits ? 0 : std::max(1, kFreeWrongPasswords - count);
    auto& checking = checking_[phone];
    if (checking >= mayCheck || !known) {
        if (checking == 0) checking_.erase(phone);
        return SignInTry(nullptr, phone);
    }
    ++checking;
    return SignInTry(this, phone);
}

TryMemorySizes AttemptLimits::held() {
    std::lock_guard lock(mutex_);
    return {misses_.size(), smsByPhone_.size(), smsByClient_.size()};
}

std::size_t AttemptLimits::numbersWithMissesOnDisk() {
    std::lock_guard lock(mutex_);
    return spilled_ ? spilled_->size() : 0;
}

std::optional<AttemptLimits::Misses> AttemptLimits::missesOf(const std::string& phone) {
    if (auto* inMemory = misses_.find(phone)) return *inMemory;
    return spilled_ ? spilled_->find(phone) : std::nullopt;
}

SpilledMisses* AttemptLimits::spilled() {
    if (!spilled_ && !diskFailed_) {
        try {
            spilled_ = std::make_unique<SpilledMisses>(spillPath_);
        } catch (const DatabaseError& error) {
            diskFailed(error);
        }
    }
    return diskFailed_ ? nullptr : spilled_.get();
}

// From now on a number the full memory does not hold is refused, since its misses could
// not be counted, and so is one whose misses are on disk, since its next could not be.
void AttemptLimits::diskFailed(const std::exception& error) {
    if (!diskFailed_) std::fprintf(stderr, "velmora-server: wrong passwords cannot be kept on disk: %s\n", error.what());
    diskFailed_ = true;
}

void AttemptLimits::endSignIn(const std::string& phone, int outcome, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (auto found = checking_.find(phone); found != checking_.end() && --found->second == 0) checking_.erase(found);
    try {
        if (outcome > 0) {
            misses_.erase(phone);
            if (spilled_) spilled_->erase(phone);
        }
        if (outcome >= 0) return;
        auto* inMemory = misses_.find(phone);
        auto onDisk = inMemory || !spilled_ ? std::nullopt : spilled_->find(phone);
        Misses misses = inMemory ? *inMemory : onDisk.value_or(Misses{});
        ++misses.count;
        int beyond = misses.count - kFreeWrongPasswords;
        if (beyond >= 0) misses.lockedUntil = now + std::min(kFirstWait << std::min(beyond, 8), kLongestWait);
        const auto forgetAt = std::max(now, misses.lockedUntil) + kForgetMissesAfter;
        // Misses stay where they are kept; a number's first goes to disk when the memory is full.
        if (inMemory || (!onDisk && !misses_.full()))
            misses_.keep(phone, forgetAt) = misses;
        else if (auto* disk = spilled())
            disk->keep(phone, misses, forgetAt);
    } catch (const DatabaseError& error) {
        diskFailed(error);
    }
}

bool AttemptLimits::takeSms(const std::string& phone, const std::string& client, std::int64_t now) {
    auto share = testgate::clientShare(client);
    std::lock_guard lock(mutex_);
    smsByPhone_.sweep(now);
    smsByClient_.sweep(now);
    if (!smsByPhone_.roomFor(phone, kSmsPerNumber, now) || !smsByClient_.roomFor(share, kSmsPerClient, now))
        return false;
    smsByPhone_.count(phone, now);
    smsByClient_.count(share, now);
    return true;
}

AttemptLimits::Signer AttemptLimits::Signer::customer(std::int64_t cusNo) {
    return {"customer " + std::to_string(cusNo), false};
}

AttemptLimits::Signer AttemptLimits::Signer::client(const std::string& address) {
    return {"client " + testgate::clientShare(address), true};
}

AttemptLimits::SignatureUse AttemptLimits::useSignature(const std::string& signature, const Signer& signer,
                                                        std::int64_t expiresAt, std::int64_t now) {
    // 128 bits of its SHA-256 stand for the signature: a fixed, small size per entry.
    unsigned char hash[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(signature.data()), signature.size(), hash);
    Digest digest;
    std::memcpy(digest.data(), hash, sizeof digest);
    auto later = std::greater<Expiry>();
    std::lock_guard lock(signatureMutex_);
    // Signatures past their window cannot come back fresh; the soonest to age go first.
    while (!expiries_.empty() && expiries_.front().at < now) {
        auto& oldest = expiries_.front();
        signatures_.erase(oldest.digest);
        if (oldest.client) --clientSignatures_;
        // A share is forgotten when none of its signatures is left; its rate is kept apart.
        if (--oldest.share->second.remembered == 0) shares_.erase(shares_.find(oldest.share->first));
        std::pop_heap(expiries_.begin(), expiries_.end(), later);
        expiries_.pop_back();
    }
    if (signatures_.count(digest)) return SignatureUse::Seen;
    auto& share = *shares_.try_emplace(signer.share).first;
    auto& count = share.second;
    auto& limits = signatureLimits_;
    bool full = count.remembered >= (signer.isClient ? limits.perClient : limits.perCustomer) ||
                (signer.isClient && clientSignatures_ >= limits.clientPool) || signatures_.size() >= limits.remembered;
    if (full || (signer.isClient && !clientRate_.take(signer.share, now))) {
        if (count.remembered == 0) shares_.erase(signer.share);
        return SignatureUse::TooMany;
    }
    signatures_.insert(digest);
    ++count.remembered;
    if (signer.isClient) ++clientSignatures_;
    expiries_.push_back({expiresAt, digest, &share, signer.isClient});
    std::push_heap(expiries_.begin(), expiries_.end(), later);
    return SignatureUse::First;
}

std::size_t AttemptLimits::rememberedSignatures() {
    std::lock_guard lock(signatureMutex_);
    return signatures_.size();
}

}  // namespace testshop
