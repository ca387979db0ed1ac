#include "AppCore/Account/FKUser.h"

#include "AppCore/Settings/QNSettingModel.h"
#include "Orders/Address/VLAddressModel.h"

std::shared_ptr<FKUser> FKUser::sharedInstance() {
    static const std::shared_ptr<FKUser> instance = std::make_shared<FKUser>();
    return instance;
}

// Shown until a silent sign-in brings the real nickname.
static const char* const kSigningInName = "登录中";

FKUser::FKUser() : userid_(QNSettingModel::sharedInstance()->consumer()), uname_(kSigningInName) {}
