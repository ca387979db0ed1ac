#pragma once
// Platform codes and answer states of the share and social sign-in library.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <string>

// The library's platform codes. QZone is what a QQ user-information request answers
// with; WeChat sessions and Moments are the two WeChat share targets.
enum SocialPlatformType : int {
    SocialPlatformTypeUnknown = 0,
    SocialPlatformTypeSinaWeibo = 1,
    SocialPlatformTypeTencentWeibo = 2,
    SocialPlatformTypeQZone = 6,
    SocialPlatformTypeWechatSession = 22,
    SocialPlatformTypeWechatTimeline = 23,
    SocialPlatformTypeWechat = 997,
    SocialPlatformTypeQQ = 998,
};

// What a request came to; the numbers are the library's.
enum class SocialResponseState : int {
    Begin = 0,
    Success = 1,
    Fail = 2,
    Cancel = 3,
};

// The social network a platform code belongs to: QQ and QZone share one QQ account,
// WeChat and its two share targets one WeChat account.
enum class SocialNetwork { None, QQ, WeChat, SinaWeibo, TencentWeibo };

SocialNetwork socialNetworkOf(int platformType);
// "QQ", "微信", "新浪微博", "腾讯微博"; empty for none.
std::string socialNetworkName(SocialNetwork network);

VELMORA_PLATFORM_EXPORT_END
