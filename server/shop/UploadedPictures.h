#pragma once
// Addresses of pictures uploaded to this shop, as clients send them back: only an
// address under the shop's own "/uploads/" naming a file the upload stored is taken, and
// it is kept by its path, so that nothing stored can point others at a foreign host.

#include <optional>
#include <string>

namespace testshop {

class ShopState;

// "/uploads/<name>" for an address of a stored upload; nothing for any other text.
std::optional<std::string> uploadedPicturePath(const std::string& address, const ShopState& state);

}  // namespace testshop
