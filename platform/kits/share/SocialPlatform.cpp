/*
 * Maps the library's platform codes onto the social account they belong to, and names each network
 * for display.
 */
#include "kits/share/SocialPlatform.h"

SocialNetwork socialNetworkOf(int platformType) {
    switch (platformType) {
        case SocialPlatformTypeQQ:
        case SocialPlatformTypeQZone: return SocialNetwork::QQ;
        case SocialPlatformTypeWechat:
        case SocialPlatformTypeWechatSession:
        case SocialPlatformTypeWechatTimeline: return SocialNetwork::WeChat;
        case SocialPlatformTypeSinaWeibo: return SocialNetwork::SinaWeibo;
        case SocialPlatformTypeTencentWeibo: return SocialNetwork::TencentWeibo;
        // Unknown (0) and any code not listed give None, which socialNetworkName turns into the
        // empty text.
        default: return SocialNetwork::None;
    }
}

std::string socialNetworkName(SocialNetwork network) {
    switch (network) {
        case SocialNetwork::QQ: return "QQ";
        case SocialNetwork::WeChat: return "微信";
        case SocialNetwork::SinaWeibo: return "新浪微博";
        case SocialNetwork::TencentWeibo: return "腾讯微博";
        case SocialNetwork::None: break;
    }
    return {};
}
