/*
 * Gives a user's dictionary form and a log description, and the token appears in neither.
 */
#include "kits/share/SocialUser.h"

Value SocialUser::rawData() const {
    return Value::dictionary({{"uid", Value(uid_)}, {"nickname", Value(nickname_)}, {"icon", Value(icon_)},
                              {"platformType", Value(platformType_)}});
}

std::string SocialUser::description() const {
    return "<SocialUser platform " + std::to_string(platformType_) + ">";
}
