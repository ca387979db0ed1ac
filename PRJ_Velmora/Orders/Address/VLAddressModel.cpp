#include "Orders/Address/VLAddressModel.h"

std::shared_ptr<VLAddressModel> VLAddressModel::addressWithId(std::int64_t addressId) {
    auto address = std::make_shared<VLAddressModel>();
    address->setAddressId(addressId);
    return address;
}
