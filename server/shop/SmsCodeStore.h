#pragma once
// The SMS codes the shop "sent": six digits, valid for ten minutes, used once, and
// dropped after five wrong tries so that a code cannot be guessed.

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

    explicit SmsCodeStore(ShopDatabase& database);

    // A new code for this phone and purpose; it replaces any earlier one.
    SentSms issue(const std::string& phone, SmsAction action, std::int64_t now);
    // The last code sent to a phone, for the loopback test route.
    std::optional<SentSms> latest(const std::string& phone);
    // An accepted code is used up.
    SmsCheck consume(const std::string& phone, SmsAction action, const std::string& code, std::int64_t now);

private:
    ShopDatabase& database_;
};

}  // namespace testshop
