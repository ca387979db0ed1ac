#pragma once
// How the shop and the payment providers vouch for what they hand each other:
//   - Alipay order strings and the providers' notices: HMAC-SHA256 over "k=v&k=v" in key
//     order ("sign" and "sign_type" left out), lower-case hex;
//   - the WeChat Pay request that opens WeChat: WeChat Pay's MD5 scheme, "k=v&" for each
//     non-empty value in key order ("sign" and "key" left out), then "key=" and the
//     merchant key, upper-case hex.
// An Alipay order string is key="value" pairs joined by "&".

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace testpay {

using Fields = std::map<std::string, std::string>;

std::string hmacSignature(const Fields& fields, const std::string& key);
bool hmacSignatureMatches(const Fields& fields, const std::string& sign, const std::string& key);

std::string weChatPaySignature(const Fields& fields, const std::string& key);
bool weChatPaySignatureMatches(const Fields& fields, const std::string& sign, const std::string& key);

// The longest order string taken; the shop's are well under a kilobyte.
inline constexpr std::size_t kLongestOrderString = 4096;

std::string orderString(const Fields& fields);
// The pairs of an order string, quotes taken off. Read strictly, so that the pairs are
// exactly those the signature covers: every piece is a known key, once, "=" and a quoted
// value without quotes or "&" in it; anything else, or a string past kLongestOrderString,
// gives nothing.
std::optional<Fields> orderStringFields(const std::string& text);

}  // namespace testpay
