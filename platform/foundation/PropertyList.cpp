/*
 * Converts between property lists, XML or binary, and Value through the plist library. Decoding
 * checks the input's size, refuses lists holding a U+0000 text before the library parses them,
 * then walks the parsed node tree recursively into Values. Encoding builds a node tree from the
 * Value and asks the library to serialize it. Both walks stop past kMaxDepth levels, and one node
 * that cannot be converted refuses the whole list with a message. Dates outside the library's
 * 32-bit seconds travel through one-element XML documents. Files are read whole, written through a
 * temporary file renamed into place, and a bad file can be set aside.
 */
#include "foundation/PropertyList.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <plist/plist.h>
#include <unistd.h>

#include "foundation/Log.h"
#include "foundation/ValueStorage.h"

namespace {

// Property-list dates count from 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDate = 978307200.0;
// The root counts as depth 1 in both walks, so 512 nested levels are accepted and the 513th is
// refused.
constexpr std::size_t kMaxDepth = 512;

// Every failure goes through here, so callers may pass a null error pointer; a later message
// replaces an earlier one.
void setPlistError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Deleter for PlistHandle, so a partly built tree is freed whole when a child fails and the handle
// is never released.
struct PlistFree {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

// The library's date calls take and give 32-bit seconds from 2001 (1933 to 2069), while
// the formats hold far more. Dates outside that range go through the XML form, whose
// reader and writer keep the whole range (to the second).
std::string isoDate(double unixSeconds) {
    // floor rather than truncation, so -0.5 becomes -1, the last second of the day before, not 0.
    std::time_t seconds = static_cast<std::time_t>(std::floor(unixSeconds));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// The library has no way to set a date beyond 32-bit seconds, so the date is parsed from a
// one-element XML document instead. A failed parse or a node of another type gives null with the
// message; the caller owns a returned node.
plist_t newFarDate(double unixSeconds, std::string* error) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><date>" +
                      isoDate(unixSeconds) + "</date></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.c_str(), static_cast<std::uint32_t>(xml.size()), &node);
    if (!node || plist_get_node_type(node) != PLIST_DATE) {
        if (node) plist_free(node);
        setPlistError(error, "a property list cannot carry the date " + isoDate(unixSeconds));
        return nullptr;
    }
    return node;
}

// The reverse of newFarDate: writes the node as XML, takes the text between the first date tags
// and parses it with the same format. Any missing piece, or characters left after the format,
// gives the absent value, which the PLIST_DATE case reads as no whole-second answer.
Value farDate(plist_t node) {
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &xml, &length);
    if (!xml) return {};
    std::string text(xml, length);
    plist_to_xml_free(xml);
    auto open = text.find("<date>");
    auto close = text.find("</date>");
    if (open == std::string::npos || close == std::string::npos) return {};
    // 6 is the length of the opening tag, so the cut starts after it and ends before the closing
    // tag.
    std::string iso = text.substr(open + 6, close - open - 6);
    std::tm parts{};
    const char* end = strptime(iso.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    if (!end || *end) return {};
    return Value::date(static_cast<double>(timegm(&parts)));
}

// The absent value means refusal, and every container passes it straight up, so one unreadable
// node anywhere refuses the whole list.
Value fromPlist(plist_t node, bool mutableContainers, std::size_t depth) {
    if (!node || depth > kMaxDepth) return {};
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            std::uint8_t flag = 0;
            plist_get_bool_val(node, &flag);
            return Value::boolean(flag != 0);
        }
        case PLIST_UINT: {
            // Read through the unsigned getter; the cast back to signed recovers negatives written
            // by toPlist, so a stored 2^64 - 1 comes back as -1.
            std::uint64_t raw = 0;
            plist_get_uint_val(node, &raw);
            // Negative integers are stored in two's complement.
            return Value(static_cast<long long>(raw));
        }
        case PLIST_REAL: {
            double number = 0;
            plist_get_real_val(node, &number);
            return Value(number);
        }
        case PLIST_STRING:
        case PLIST_KEY: {
            // Read in place with its length: the copying reader stops the process on a text
            // holding U+0000, which cannot stand in a text here.
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            // A null pointer reads as an empty text, not as a failure.
            if (!text) return Value(std::string());
            if (std::memchr(text, '\0', length)) return {};
            return Value(std::string(text, length));
        }
        case PLIST_DATE: {
            // The 32-bit answer keeps fractions of a second but wraps outside its range;
            // the XML form is whole seconds over the whole range. Where they disagree by
            // more than a second, the 32-bit answer has wrapped.
            std::int32_t seconds = 0, micros = 0;
            plist_get_date_val(node, &seconds, &micros);
            // For example seconds 0 and micros 500000 give the reference date plus 0.5 s.
            double precise = kReferenceDate + seconds + micros / 1e6;
            Value whole = farDate(node);
            // In range the two answers differ only by the fraction, under a second, so the precise
            // one with its fraction is kept; a date past the 32-bit range wraps far from the XML
            // answer, which then wins.
            if (whole.isDate() && std::fabs(whole.dateValue() - precise) >= 1) return whole;
            return Value::date(precise);
        }
        case PLIST_DATA: {
            char* bytes = nullptr;
            std::uint64_t length = 0;
            plist_get_data_val(node, &bytes, &length);
            // The bytes are copied into the Value, so the library's buffer can be freed at once.
            Bytes out(bytes, bytes + length);
            std::free(bytes);
            return Value::data(std::move(out));
        }
        case PLIST_ARRAY: {
            std::uint32_t count = plist_array_get_size(node);
            std::vector<Value> elements;
            elements.reserve(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                Value child = fromPlist(plist_array_get_item(node, i), mutableContainers, depth + 1);
                if (child.isAbsent()) return {};
                elements.push_back(std::move(child));
            }
            return ValueFactory::array(std::move(elements), mutableContainers);
        }
        case PLIST_DICT: {
            // Entries are passed on in the iterator's order, with no check of the keys.
            std::vector<DictionaryEntry> entries;
            plist_dict_iter iter = nullptr;
            plist_dict_new_iter(node, &iter);
            while (iter) {
                char* key = nullptr;
                plist_t child = nullptr;
                plist_dict_next_item(node, iter, &key, &child);
                // A null key ends the iteration.
                if (!key) break;
                std::string name(key);
                std::free(key);
                Value value = fromPlist(child, mutableContainers, depth + 1);
                if (value.isAbsent()) {
                    // The iterator is freed on this early return too, since the free after the
                    // loop is skipped.
                    std::free(iter);
                    return {};
                }
                entries.emplace_back(std::move(name), std::move(value));
            }
            std::free(iter);
            auto result = mutableContainers ? Value::mutableDictionary(std::move(entries))
                                            : Value::dictionary(std::move(entries));
            return result;
        }
        default: return {};
    }
}

// Answers a new node the caller owns, or null with a message; containers add no message of their
// own, so the deepest failure's text reaches the caller unchanged.
plist_t toPlist(const Value& value, std::size_t depth, std::string* error) {
    if (depth > kMaxDepth) {
        setPlistError(error, "property list nests too deeply");
        return nullptr;
    }
    switch (value.kind()) {
        case Value::Kind::Text: return plist_new_string(value.text().c_str());
        // Negatives go in as their two's complement bit pattern, undone by the cast in fromPlist.
        case Value::Kind::Integer: return plist_new_uint(static_cast<std::uint64_t>(value.integerValue()));
        case Value::Kind::Floating: return plist_new_real(value.doubleValue());
        case Value::Kind::Boolean: return plist_new_bool(value.boolValue());
        case Value::Kind::Date: {
            double since = value.dateValue() - kReferenceDate;
            // NaN or infinity cannot be split into seconds and microseconds.
            if (!std::isfinite(since)) {
                setPlistError(error, "a property list cannot carry a date that is not a number");
                return nullptr;
            }
            // floor keeps the fraction non-negative: since = -1.25 gives whole -2 and 750000
            // microseconds.
            double whole = std::floor(since);
            if (whole < INT32_MIN || whole > INT32_MAX) return newFarDate(value.dateValue(), error);
            return plist_new_date(static_cast<std::int32_t>(whole),
                                  static_cast<std::int32_t>(std::lround((since - whole) * 1e6)));
        }
        case Value::Kind::Data: {
            auto& bytes = value.bytes();
            return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        case Value::Kind::Array: {
            // Held in a handle until complete, so an early return on a failing child frees the
            // array with what was already appended.
            PlistHandle array(plist_new_array());
            for (auto& element : value.elements()) {
                plist_t child = toPlist(element, depth + 1, error);
                if (!child) return nullptr;
                plist_array_append_item(array.get(), child);
            }
            return array.release();
        }
        case Value::Kind::Dictionary: {
            PlistHandle dict(plist_new_dict());
            for (auto& [key, child] : value.entries()) {
                plist_t node = toPlist(child, depth + 1, error);
                if (!node) return nullptr;
                plist_dict_set_item(dict.get(), key.c_str(), node);
            }
            return dict.release();
        }
        case Value::Kind::Absent: setPlistError(error, "a property list cannot carry an absent value"); return nullptr;
        case Value::Kind::Null: setPlistError(error, "a property list cannot carry the null value"); return nullptr;
        case Value::Kind::Object:
            setPlistError(error, "a property list cannot carry the object " + value.description());
            return nullptr;
    }
    // Reached only for a kind the switch does not list.
    return nullptr;
}

// Most significant byte first; callers pass at most 8 bytes, so the result fits.
std::uint64_t readBigEndian(const unsigned char* bytes, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes[i];
    return value;
}

// Whether a binary property list holds a text with a U+0000 character. The reader
// library cuts a dictionary's key at such a character, and its copying text reader stops
// the whole process on one (it asserts that the text's length is that of a C string), so
// these lists are refused before it sees them; a text value the scan misses is refused
// as it is read (fromPlist). Any other damage is left to the library, which checks the
// structure itself.
bool binaryHoldsNulText(std::string_view data) {
    constexpr std::size_t kTrailer = 32;
    // Data too short to hold a header and the fixed trailer is left to the library to refuse.
    if (data.size() < 8 + kTrailer) return false;
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const unsigned char* trailer = bytes + data.size() - kTrailer;
    std::size_t offsetSize = trailer[6];
    std::uint64_t count = readBigEndian(trailer + 8, 8);
    std::uint64_t tableAt = readBigEndian(trailer + 24, 8);
    // Bounds every offset-table read inside the data: count times offsetSize must fit between
    // tableAt and the end. A trailer that fails is not scanned, leaving the library to judge it.
    if (offsetSize < 1 || offsetSize > 8 || tableAt >= data.size() ||
        count > (data.size() - tableAt) / offsetSize)
        return false;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t at = readBigEndian(bytes + tableAt + i * offsetSize, offsetSize);
        // Offsets past the end are skipped, not refused; the library checks the structure.
        if (at >= data.size()) continue;
        unsigned marker = bytes[at] >> 4;
        if (marker != 0x5 && marker != 0x6 && marker != 0x7) continue;  // ASCII, UTF-16, UTF-8 texts
        // The low four bits hold the length in characters unless all are set.
        std::uint64_t length = bytes[at] & 0x0F;
        std::uint64_t start = at + 1;
        if (length == 0x0F) {  // the length follows as an integer object
            if (start >= data.size() || (bytes[start] >> 4) != 0x1) continue;
            // The integer's low four bits give its byte count as a power of two: 3 gives 8 bytes,
            // and more than 8 skips the text.
            std::size_t size = std::size_t{1} << (bytes[start] & 0x0F);
            if (size > 8 || start + 1 + size > data.size()) continue;
            length = readBigEndian(bytes + start + 1, size);
            start += 1 + size;
        }
        // UTF-16 texts take two bytes per character, the others one.
        std::uint64_t unit = marker == 0x6 ? 2 : 1;
        // Compared by division so length times unit cannot overflow; a text reaching past the end
        // is skipped.
        if (length > (data.size() - start) / unit) continue;
        for (std::uint64_t j = 0; j < length; ++j) {
            // A UTF-16 character is U+0000 only when both its bytes are zero.
            bool nul = unit == 2 ? (bytes[start + 2 * j] == 0 && bytes[start + 2 * j + 1] == 0) : bytes[start + j] == 0;
            if (nul) return true;
        }
    }
    return false;
}

}  // namespace

// Checks run before any parse: empty, size, then the U+0000 scans; format is set only when a value
// is answered.
Value PropertyListSerialization::decode(std::string_view data, unsigned options, std::string* error, Format* format) {
    if (data.empty()) {
        setPlistError(error, "property list is empty");
        return {};
    }
    // Keeps the 32-bit length casts below lossless.
    if (data.size() > 0x7fffffff) {
        setPlistError(error, "property list is too large");
        return {};
    }
    bool binary = plist_is_binary(data.data(), static_cast<std::uint32_t>(data.size()));
    plist_t root = nullptr;
    if (binary && binaryHoldsNulText(data)) {
        setPlistError(error, "binary property list holds a text with a NUL character");
        return {};
    }
    if (binary) {
        plist_from_bin(data.data(), static_cast<std::uint32_t>(data.size()), &root);
    } else {
        // XML has no place for U+0000, and the reader asserts on a text holding one.
        if (data.find('\0') != std::string_view::npos) {
            setPlistError(error, "XML property list holds a NUL character");
            return {};
        }
        // The XML reader wants the text to end there.
        std::string text(data);
        plist_from_xml(text.c_str(), static_cast<std::uint32_t>(text.size()), &root);
    }
    // Frees the library's tree on every return below, success included, since the Values hold
    // copies of everything read.
    PlistHandle handle(root);
    if (!root) {
        setPlistError(error, binary ? "binary property list is not valid" : "XML property list is not valid");
        return {};
    }
    // The root is depth 1; only the MutableContainers bit decides the containers' kind.
    Value value = fromPlist(root, options & MutableContainers, 1);
    if (value.isAbsent()) {
        setPlistError(error, "property list holds a value that cannot be read");
        return {};
    }
    if (format) *format = binary ? Format::Binary : Format::XML;
    return value;
}

Value PropertyListSerialization::decode(const Bytes& data, unsigned options, std::string* error, Format* format) {
    return decode(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), options, error, format);
}

std::optional<Bytes> PropertyListSerialization::encode(const Value& value, Format format, std::string* error) {
    PlistHandle root(toPlist(value, 1, error));
    // toPlist has already left its message.
    if (!root) return std::nullopt;
    char* out = nullptr;
    std::uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(root.get(), &out, &length);
    else
        plist_to_xml(root.get(), &out, &length);
    if (!out) {
        setPlistError(error, "property list could not be written");
        return std::nullopt;
    }
    // Copied out before the buffer is freed with the free call that matches its format.
    Bytes bytes(out, out + length);
    if (format == Format::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

// Builds and frees a whole tree just to answer; a null error pointer drops the reason.
bool PropertyListSerialization::isValidPropertyList(const Value& value) {
    PlistHandle root(toPlist(value, 1, nullptr));
    return root != nullptr;
}

Value PropertyListSerialization::readFile(const std::string& path, unsigned options, std::string* error) {
    std::error_code ec;
    // A path that exists but is no regular file, a folder for instance, gets its own message; a
    // missing path fails at the open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        setPlistError(error, path + " is not a file");
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setPlistError(error, "cannot open " + path);
        return {};
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    // The reason is gathered here so the caller's message can lead with the path.
    Value value = decode(std::string_view(bytes), options, &why);
    if (value.isAbsent()) setPlistError(error, path + ": " + why);
    return value;
}

bool PropertyListSerialization::writeFile(const Value& value, const std::string& path, Format format,
                                          std::string* error) {
    auto bytes = encode(value, format, error);
    // Nothing on disk is touched when encoding fails.
    return bytes && writeFileAtomically(path, *bytes, error);
}

std::string setAsideUnreadableFile(const std::string& path, const std::string& why, const char* owner) {
    std::string aside = path + ".corrupt";
    std::error_code ec;
    // Its error goes unreported: ec is reused by the rename, which alone decides which line is
    // logged.
    std::filesystem::remove_all(aside, ec);  // an older one makes room for this one
    std::filesystem::rename(path, aside, ec);
    if (ec)
        NSLog("%s: cannot read %s (%s) nor move it aside: %s; starting with defaults", owner, path.c_str(),
              why.c_str(), ec.message().c_str());
    else
        NSLog("%s: cannot read %s (%s); starting with defaults, the old file kept as %s", owner, path.c_str(),
              why.c_str(), aside.c_str());
    // Answers the aside path even when the move failed.
    return aside;
}

bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string* error) {
    // Beside the target so the rename stays on one file system; mkstemp replaces the six X
    // characters in place.
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        setPlistError(error, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    std::size_t written = 0;
    // Loops over short writes and retries on EINTR; any other error leaves written short, failing
    // the whole write.
    while (written < bytes.size()) {
        auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Synced before the rename, so the renamed file holds the data.
    bool ok = written == bytes.size() && fsync(fd) == 0;
    // mkstemp creates the file readable by its owner only; widened before it takes the final name.
    fchmod(fd, 0644);
    // The close runs and is checked even when ok is already false, so the descriptor is always let
    // go.
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) ok = false;
    // On failure the temporary is unlinked; on success the rename has moved it, so nothing is left
    // behind.
    if (!ok) {
        setPlistError(error, "cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temporary.c_str());
    }
    return ok;
}
