/*
 * Sends the profile change as a POST to Account/UserInfoSet. The user id is sent as decimal text
 * under CusNo, alongside NickName and HeadUrl. The parameters pass through
 * QNEncryption::encryption with the path before sending, and both blocks are handed on unchanged.
 */
#include "AppCore/Profile/QNUserInfoRequest.h"

#include "AppCore/Account/FKUser.h"
#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/QNEncryption.h"

void sendUserInfoSet(const std::string& nickName, const std::string& headUrl, ZWNetworkManager::SuccessBlock success,
                     ZWNetworkManager::FailureBlock failure) {
    Value parameters = Value::dictionary({{"CusNo", Value(std::to_string(FKUser::sharedInstance()->userid()))},
                                          {"NickName", Value(nickName)},
                                          {"HeadUrl", Value(headUrl)}});
    ZWNetworkManager::POST(VLAppConfig::sharedInstance().webApiBase() + "Account/UserInfoSet",
                           QNEncryption::encryption(parameters, "/Account/UserInfoSet"), std::move(success),
                           std::move(failure));
}
