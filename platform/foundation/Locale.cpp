/*
 * Keeps the process's current locale identifier behind a mutex and compares UTF-8 texts with ICU
 * collators. localizedCompare turns an empty locale into the current identifier, fetches that
 * locale's collator from a per-thread cache, and compares by bytes when ICU could not make one.
 * The identifier is built once on first use and can be replaced at any time by
 * setCurrentLocaleIdentifier.
 */
#include "foundation/Locale.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include "foundation/Log.h"

namespace {
struct CurrentLocale {
    std::mutex mutex;
    std::string identifier;
};
CurrentLocale& current() {
    // Built once, on the first call, and never deleted, so it stays usable during static
    // destruction.
    static CurrentLocale* c = [] {
        auto* made = new CurrentLocale();
        const char* env = std::getenv("VELMORA_LOCALE");
        // An empty variable counts as unset, so the identifier never starts empty.
        made->identifier = env && *env ? env : "zh_CN";
        return made;
    }();
    return *c;
}

// Collators are costly to make; each thread keeps one per locale (a collator is not
// meant to be shared between threads while it compares).
icu::Collator* collatorFor(const std::string& locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::Collator>> collators;
    auto it = collators.find(locale);
    if (it != collators.end()) return it->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
    if (U_FAILURE(status)) {
        NSLog("NSLocale: no collation for %s (%s)", locale.c_str(), u_errorName(status));
        made.reset();
    }
    // A failed creation is cached as null too, so a locale without a collation is tried once per
    // thread and compared by bytes from then on.
    return collators.emplace(locale, std::move(made)).first->second.get();
}
}  // namespace

std::string NSLocale::currentLocaleIdentifier() {
    auto& c = current();
    std::lock_guard lock(c.mutex);
    return c.identifier;
}

void NSLocale::setCurrentLocaleIdentifier(const std::string& identifier) {
    // Ignoring empty text keeps the current identifier non-empty, so localizedCompare never
    // resolves to an empty locale.
    if (identifier.empty()) return;
    auto& c = current();
    std::lock_guard lock(c.mutex);
    c.identifier = identifier;
}

NSComparisonResult localizedCompare(std::string_view a, std::string_view b, const std::string& locale) {
    auto* collator = collatorFor(locale.empty() ? NSLocale::currentLocaleIdentifier() : locale);
    if (!collator) {
        // Plain byte order: "B" sorts before "a" because 0x42 is less than 0x61.
        int byBytes = a.compare(b);
        return byBytes < 0 ? NSComparisonResult::Ascending
                           : byBytes > 0 ? NSComparisonResult::Descending : NSComparisonResult::Same;
    }
    UErrorCode status = U_ZERO_ERROR;
    auto result = collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                        icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (result == UCOL_LESS) return NSComparisonResult::Ascending;
    if (result == UCOL_GREATER) return NSComparisonResult::Descending;
    // UCOL_EQUAL and any other result count as Same.
    return NSComparisonResult::Same;
}
