#pragma once
// The signed profile change both profile boards send: Account/UserInfoSet with the
// signed-in user's CusNo, a nickname and an avatar address. The whole reply reaches the
// success block, which tests Code.

#include <functional>
#include <memory>
#include <string>

#include "AppCore/Network/ZWNetworkManager.h"

void sendUserInfoSet(const std::string& nickName, const std::string& headUrl, ZWNetworkManager::SuccessBlock success,
                     ZWNetworkManager::FailureBlock failure);
