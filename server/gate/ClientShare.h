#pragma once
// Whose share of a listener's (or any other per-client) room a client address counts
// against: an IPv4 address on its own (a mapped one as itself), an IPv6 address by its /64,
// which one subscriber usually holds whole.

#include <string>

namespace testgate {

// The address itself, or "<the /64's first address>/64" for IPv6.
std::string clientShare(const std::string& address);

}  // namespace testgate
