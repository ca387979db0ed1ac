/*
 * Reads the server's settings from environment variables and supplies the wall clock it uses by
 * default. A variable that is unset or set to an empty string counts as absent, and its built-in
 * default is used instead.
 */
#include "ServerOptions.h"

#include <chrono>
#include <cstdlib>

namespace testshop {

namespace {
std::string optionFromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}
}  // namespace

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t sessionLifetimeFromEnvironment() {
    // 30 × 24 × 3600 = 2,592,000 seconds.
    constexpr std::int64_t kThirtyDays = 30LL * 24 * 3600;
    const char* value = std::getenv("VELMORA_SESSION_LIFETIME");
    if (!value || !*value) return kThirtyDays;
    char* end = nullptr;
    // Only a value that is wholly digits and positive is taken. "3600" gives 3600. "3600s" leaves
    // end on 's', and "0" or "-5" fail the sign test, so all three fall back to thirty days.
    long long seconds = std::strtoll(value, &end, 10);
    return end && !*end && seconds > 0 ? seconds : kThirtyDays;
}

std::string socialPublicKeyFromEnvironment() {
    return optionFromEnvironment("VELMORA_SOCIAL_PUBLIC_KEY", "bb93e7e42865cff72a679c0458d84020cd066a973d1ebb692021e9ead290e751");
}

SigningSettings SigningSettings::fromEnvironment() {
    SigningSettings settings;
    settings.salt = optionFromEnvironment("VELMORA_SIGN_SALT", "VelmoraShopSalt2026");
    settings.collationLocale = optionFromEnvironment("VELMORA_LOCALE", "zh_CN");
    return settings;
}

std::string ServerOptions::demoDataDir() { return VELMORA_DEMO_DIR; }

}  // namespace testshop
