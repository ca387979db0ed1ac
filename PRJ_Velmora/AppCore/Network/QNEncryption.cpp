/*
 * Builds request signatures. sortedKeys orders the keys by locale collation, and signingText joins
 * the salt, the function, and each key with its value's text. encryption returns a copy with T and
 * val added, while encryptionForPost returns only the digest over the parameters as given.
 */
#include "AppCore/Network/QNEncryption.h"

#include <algorithm>
#include <cmath>

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/MD5.h"
#include "QXServices/Categories/NSObject/NSObject+TypeConversion.h"
#include "foundation/Locale.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"

std::vector<std::string> QNEncryption::sortedKeys(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        auto order = localizedCompare(a, b);  // the current locale's collation
        // Keys the collation finds equal fall back to byte order, so the sort is total and gives
        // the same order every time.
        return order == NSComparisonResult::Same ? a < b : order == NSComparisonResult::Ascending;
    });
    return keys;
}

std::string QNEncryption::signingText(const Value& parameters, const std::string& function) {
    const VLAppConfig& config = VLAppConfig::sharedInstance();
    std::string text = config.signSalt() + function;
    for (auto& key : sortedKeys(parameters.keys()))
        text += key + asNSString(parameters[key]).text();
    return text;
}

Value QNEncryption::encryption(const Value& parameters, const std::string& function) {
    Value signedParameters = Value::mutableDictionary();
    signedParameters.addEntries(parameters);
    auto seconds = static_cast<long long>(std::floor(RunLoop::main().now()));
    signedParameters.set("T", Value(seconds));
    // val is computed after T is set, so the timestamp is covered by the digest; "T" sorts among
    // the other keys.
    signedParameters.set("val", Value(MD5::md5(signingText(signedParameters, function))));
    return signedParameters;
}

std::string QNEncryption::encryptionForPost(const Value& parameters, const std::string& function) {
    std::string keyList;
    for (auto& key : sortedKeys(parameters.keys()))
        keyList += (keyList.empty() ? "" : ", ") + key;
    // Only key names are logged, never the values being signed.
    NSLog("array -> (%s)", keyList.c_str());
    return MD5::md5(signingText(parameters, function));
}
