// The version record of the iOS app.

#include "ShopRouter.h"

namespace testshop {

namespace {

ShopReply iosVersion(const ShopRequest&, ShopState& state) {
    auto record = state.versionRecord();
    for (auto* key : {"DownloadUrl", "StartupImg"})
        if (record.contains(key) && record[key].is_string()) record[key] = state.link(record[key].get<std::string>());
    return ShopReply::success(record);
}

}  // namespace

void addVersionEndpoints(ShopRouter& router) { router.add("/Version/ios", Signing::IfPresent, iosVersion); }

}  // namespace testshop
