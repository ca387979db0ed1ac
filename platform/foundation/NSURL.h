#pragma once
// A URL: its absolute text and the parts a caller asks for. Made only from text that is a
// well-formed URL reference (RFC 3986 characters; anything else must be percent-encoded),
// so a URL object always holds something a loader can send.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>
#include <string_view>

#include "foundation/Value.h"

class NSURL : public NSObject {
public:
    // The longest address taken; a longer one is refused with a log line (no page,
    // record or server has a reason to send one, and every layer would copy it).
    static constexpr std::size_t kMaxLength = 64 * 1024;

    // nullptr for empty text, text longer than kMaxLength, or text with characters a URL
    // may not carry unencoded (spaces, quotes, braces, non-ASCII bytes, control characters).
    static std::shared_ptr<NSURL> URLWithString(std::string_view text);

    const std::string& absoluteString() const { return text_; }
    // Parts as written (not decoded); the scheme is lower-cased. Empty when absent.
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    const std::string& path() const { return path_; }
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }
    // What follows "scheme:" (the whole text when there is no scheme).
    std::string resourceSpecifier() const;

    std::string className() const override { return "NSURL"; }
    std::string description() const override { return text_; }
    bool isEqual(const NSObject& other) const override;

    explicit NSURL(std::string text);

private:
    std::string text_, scheme_, host_, path_, query_, fragment_;
};

VELMORA_PLATFORM_EXPORT_END
