#pragma once
// The delivery address the benchmarks' customers order to: the shop takes an order only to
// one of the customer's own addresses, so each is given this one first.

#include "AddressStore.h"

inline testshop::AddressRecord demoDeliveryAddress() {
    testshop::AddressRecord address;
    address.name = "王大维";
    address.phone = "13611112222";
    address.provinceId = 33;
    address.province = "浙江省";
    address.cityId = 3301;
    address.city = "杭州市";
    address.areaId = 330106;
    address.area = "西湖区";
    address.streetId = 330106004;
    address.street = "西溪街道";
    address.detail = "文三路 259 号昌地火炬大厦 1 号楼 12 层";
    return address;
}
