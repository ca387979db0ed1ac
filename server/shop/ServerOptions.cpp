#include "ServerOptions.h"

#include <chrono>
#include <cstdlib>

namespace testshop {

namespace {
std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}
}  // namespace

std::int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

SigningSettings SigningSettings::fromEnvironment() {
    SigningSettings settings;
    settings.salt = environmentOr("VELMORA_SIGN_SALT", "VelmoraShopSalt2026");
    settings.collationLocale = environmentOr("VELMORA_LOCALE", "zh_CN");
    return settings;
}

std::string ServerOptions::demoDataDir() { return VELMORA_DEMO_DIR; }

}  // namespace testshop
