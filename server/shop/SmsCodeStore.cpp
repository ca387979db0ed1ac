/*
 * Keeps SMS codes in the shop database's sms_codes table, one row for each phone and action, and
 * counts the rows in an atomic so the cap needs no COUNT on each send. issue and consume hold the
 * database mutex for their whole run, and the private deleters expect it to be held; each deleter
 * calls countDeleted straight after its statement so the count follows what changes() reports.
 * issue first drops lapsed rows, then makes room only when it adds a new pair, and then writes.
 * consume reads the row and then deletes it, counts one more wrong try, or leaves it as it is.
 */
#include "SmsCodeStore.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace testshop {

namespace {

// Draws four random bytes and keeps the value modulo a million, zero-padded, so 42 becomes
// "000042"; when the generator fails it throws rather than returning a code.
std::string sixDigits() {
    std::uint32_t number = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&number), sizeof number) != 1)
        throw std::runtime_error("no random bytes");
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06u", static_cast<unsigned>(number % 1000000));
    return buffer;
}

}  // namespace

// Starts the count from the rows already stored, so the cap also holds across restarts.
SmsCodeStore::SmsCodeStore(ShopDatabase& database) : database_(database) {
    Statement count(database_, "SELECT COUNT(*) FROM sms_codes");
    if (count.step()) kept_ = static_cast<std::size_t>(count.integer(0));
}

std::size_t SmsCodeStore::kept() { return kept_.load(); }

void SmsCodeStore::countDeleted() {
    // The min keeps the count from wrapping below zero when more rows go than were counted.
    kept_ -= std::min(kept_.load(), static_cast<std::size_t>(database_.changes()));
}

void SmsCodeStore::forgetLapsed(std::int64_t now) {
    // Indexed by when each was sent: a request deletes what lapsed since the last, no more.
    Statement lapsed(database_, "DELETE FROM sms_codes WHERE sent_at < ?");
    // Example: with now at 10000, every row sent before 5800, that is more than 4200 seconds ago,
    // is deleted.
    lapsed.bind(1, now - kForgetAfterSeconds).run();
    countDeleted();
}

void SmsCodeStore::makeRoom() {
    // A send deletes a row only at the cap; the subquery picks the single row with the smallest
    // sent_at.
    if (kept_.load() < kMostKept) return;
    Statement oldest(database_, "DELETE FROM sms_codes WHERE rowid = "
                                "(SELECT rowid FROM sms_codes ORDER BY sent_at LIMIT 1)");
    oldest.run();
    countDeleted();
}

void SmsCodeStore::forget(const std::string& phone, std::int64_t actionNumber) {
    Statement remove(database_, "DELETE FROM sms_codes WHERE phone = ? AND action_type = ?");
    remove.bind(1, phone).bind(2, actionNumber).run();
    countDeleted();
}

SentSms SmsCodeStore::issue(const std::string& phone, SmsAction action, std::int64_t now) {
    SentSms sms{phone, action, sixDigits(), now};
    // The code is drawn before the lock, so a generator failure throws without the writer being
    // held.
    std::lock_guard lock(database_.mutex());
    auto actionNumber = std::int64_t{static_cast<int>(action)};
    forgetLapsed(now);
    // Wrong tries made on the code this one replaces still count, so that asking for a
    // new code never buys new guesses.
    std::int64_t failed = 0;
    Statement previous(database_, "SELECT sent_at, failed_attempts FROM sms_codes WHERE phone = ? AND action_type = ?");
    previous.bind(1, phone).bind(2, actionNumber);
    bool replacing = previous.step();
    // Example: a code sent at 1000 with 3 wrong tries and replaced at 1500 (500 ≤ 600) leaves the
    // new code 2 tries; replaced at 1700, it starts again at 0.
    if (replacing && now - previous.integer(0) <= kValiditySeconds) failed = previous.integer(1);
    // A replacement reuses its row, so only a new phone and action pair may need room, and only
    // such a pair raises the count.
    if (!replacing) makeRoom();
    Statement insert(database_, "INSERT OR REPLACE INTO sms_codes (phone, action_type, code, sent_at, failed_attempts) "
                                "VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, phone).bind(2, actionNumber).bind(3, sms.code).bind(4, now).bind(5, failed);
    if (!insert.run()) database_.fail("cannot store sms code");
    if (!replacing) ++kept_;
    return sms;
}

// Reads without the lock; the rowid breaks ties between codes sent in the same second for
// different actions.
std::optional<SentSms> SmsCodeStore::latest(const std::string& phone) {
    Statement query(database_, "SELECT action_type, code, sent_at FROM sms_codes WHERE phone = ? "
                               "ORDER BY sent_at DESC, rowid DESC LIMIT 1");
    query.bind(1, phone);
    if (!query.step()) return std::nullopt;
    return SentSms{phone, static_cast<SmsAction>(query.integer(0)), query.text(1), query.integer(2)};
}

SmsCheck SmsCodeStore::consume(const std::string& phone, SmsAction action, const std::string& code,
                               std::int64_t now) {
    std::lock_guard lock(database_.mutex());
    auto actionNumber = std::int64_t{static_cast<int>(action)};
    Statement query(database_, "SELECT code, sent_at, failed_attempts FROM sms_codes WHERE phone = ? AND action_type = ?");
    query.bind(1, phone).bind(2, actionNumber);
    if (!query.step()) return SmsCheck::Wrong;
    auto stored = query.text(0);
    auto sentAt = query.integer(1);
    auto failed = query.integer(2);
    // Lapsed in either direction: for a code sent at 1000, a now of 1601 is lapsed, and so is a
    // clock more than 600 seconds behind sentAt; either case deletes the row.
    if (now - sentAt > kValiditySeconds || now < sentAt - kValiditySeconds) {
        forget(phone, actionNumber);
        return SmsCheck::Expired;
    }
    // A code that has had its wrong tries is spent; the row stays, so that the count
    // carries over to the next code sent within the validity.
    if (failed >= kMaxWrongTries) return SmsCheck::Wrong;
    // Lengths are compared first because CRYPTO_memcmp needs equal lengths; its time then does not
    // depend on where the digits differ.
    bool matches = stored.size() == code.size() && CRYPTO_memcmp(stored.data(), code.data(), code.size()) == 0;
    if (matches) {
        forget(phone, actionNumber);
        return SmsCheck::Accepted;
    }
    Statement count(database_, "UPDATE sms_codes SET failed_attempts = failed_attempts + 1 "
                               "WHERE phone = ? AND action_type = ?");
    // The stored code stays, so the next try is compared against it with one more failure counted.
    count.bind(1, phone).bind(2, actionNumber).run();
    return SmsCheck::Wrong;
}

}  // namespace testshop
