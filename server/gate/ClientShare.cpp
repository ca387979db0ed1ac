/*
 * Turns a client address into the key that its room is counted under.
 */
#include "ClientShare.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace testgate {

std::string clientShare(const std::string& address) {
    in6_addr v6{};
    // Text with no colon, or that does not parse as IPv6, is returned as written.
    if (address.find(':') == std::string::npos || inet_pton(AF_INET6, address.c_str(), &v6) != 1) return address;
    if (IN6_IS_ADDR_V4MAPPED(&v6)) {
        char v4[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &v6.s6_addr[12], v4, sizeof v4);
        return v4;
    }
    // Zeroing the last eight bytes keeps the /64 prefix: 2001:db8::1:2 becomes 2001:db8::/64.
    std::memset(&v6.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN];
    inet_ntop(AF_INET6, &v6, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace testgate
