#pragma once
// The SMS codes the shop "sent": six digits, valid for ten minutes, used once, and
// dropped after five wrong tries so that a code cannot be guessed. A lapsed code is
// forgotten an hour after it lapses, and at most 100,000 are kept: a new one beyond that
// takes the place of the one sent longest ago. A flood of codes to other numbers can so
// void a code before it lapses (the person asks for another), and wins a new code's five
// tries only once for every 100,000 codes it sends.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ShopDatabase.h"

namespace testshop {

enum class SmsAction : int { Register = 0, ResetPassword = 1 };
enum class SmsCheck { Accepted, Wrong, Expired };

struct SentSms {
    std::string phone;
    SmsAction action = SmsAction::Register;
    std::string code;
    std::int64_t sentAt = 0;
};

class SmsCodeStore {
public:
    static constexpr std::int64_t kValiditySeconds = 600;
    static constexpr int kMaxWrongTries = 5;
    // Until then an entered lapsed code is answered as lapsed rather than as wrong.
    static constexpr std::int64_t kForgetAfterSeconds = kValiditySeconds + 3600;
    static constexpr std::size_t kMostKept = 100'000;

    explicit SmsCodeStore(ShopDatabase& database);

    // A new code for this phone and purpose; it replaces any earlier one.
    SentSms issue(const std::string& phone, SmsAction action, std::int64_t now);
    // The last code sent to a phone, for the loopback test route.
    std::optional<SentSms> latest(const std::string& phone);
    // An accepted code is used up.
    SmsCheck consume(const std::string& phone, SmsAction action, const std::string& code, std::int64_t now);

    std::size_t kept();  // codes kept now

private:
    // Under the writer, as every change here.
    void forgetLapsed(std::int64_t now);
    void makeRoom();  // for one more code
    void forget(const std::string& phone, std::int64_t actionNumber);
    void countDeleted();  // the rows the last statement deleted

    ShopDatabase& database_;
    // Rows of sms_codes, counted as they are written under the writer (a send whose change
    // is then rolled back leaves it one high until the next start).
    std::atomic<std::size_t> kept_{0};
};

}  // namespace testshop
