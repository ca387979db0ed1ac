#pragma once
// A platform user as the library hands it back after an authorisation: the user's id
// on the platform (the open id), nickname, picture and the platform, and the access
// token of the authorisation.
//
// The description names only the platform: ids, names and tokens stay out of logs.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <memory>
#include <string>

#include "foundation/Value.h"

class SocialUser : public NSObject {
public:
    SocialUser(int platformType, std::string uid, std::string nickname, std::string icon, std::string token)
        : platformType_(platformType), uid_(std::move(uid)), nickname_(std::move(nickname)),
          icon_(std::move(icon)), token_(std::move(token)) {}

    int platformType() const { return platformType_; }
    const std::string& uid() const { return uid_; }
    const std::string& nickname() const { return nickname_; }
    // The picture's URL; empty when the account has none.
    const std::string& icon() const { return icon_; }
    const std::string& credentialToken() const { return token_; }
    // What the platform said about the user (id, nickname, picture), without the token.
    Value rawData() const;

    std::string className() const override { return "SocialUser"; }
    std::string description() const override;

private:
    int platformType_;
    std::string uid_, nickname_, icon_, token_;
};

VELMORA_PLATFORM_EXPORT_END
