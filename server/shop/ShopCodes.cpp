/*
 * Maps each ShopCode to the text shown to the user. Every enumerator has its own case, and any
 * other value gets the generic busy text.
 */
#include "ShopCodes.h"

namespace testshop {

const char* refusalMessage(ShopCode code) {
    // A new enumerator added without a case here falls through to the generic text at the end of
    // the function.
    switch (code) {
        // Success has a text too, though it is not a refusal.
        case ShopCode::Success: return "成功";
        case ShopCode::BadRequest: return "请求参数错误";
        case ShopCode::BadSignature: return "签名校验失败";
        // This text asks the user to correct the phone's clock, because a stale request means its
        // T is further from the shop's clock than the signing skew allows.
        case ShopCode::StaleRequest: return "请求已过期，请校准手机时间";
        case ShopCode::UnknownPath: return "接口不存在";
        case ShopCode::WrongPassword: return "账号或密码错误";
        case ShopCode::PhoneTaken: return "该号码已被注册";
        case ShopCode::PhoneUnknown: return "该号码不存在";
        case ShopCode::WrongSmsCode: return "验证码错误";
        case ShopCode::SmsCodeExpired: return "验证码已失效，请重新获取";
        case ShopCode::UnknownCustomer: return "用户不存在";
        case ShopCode::BadPicture: return "图片格式不正确";
        case ShopCode::BadPhone: return "请输入正确的手机号码";
        case ShopCode::BadPasswordLength: return "密码长度不正确";
        case ShopCode::ReplayedRequest: return "请求重复，请勿重复提交";
        case ShopCode::TooManyTries: return "尝试次数过多，请稍后再试";
        // One text covers a missing token, an unknown one and an expired one alike, which are the
        // cases where SessionStore::customerOf gives nothing.
        case ShopCode::SignInRequired: return "登录已失效，请重新登录";
        case ShopCode::WrongCustomer: return "无权访问该用户的数据";
        case ShopCode::SocialProofFailed: return "第三方账号验证失败，请重新授权";
        case ShopCode::AddressUnknown: return "地址不存在";
        case ShopCode::BadAddress: return "地址信息不完整";
        case ShopCode::GoodsUnknown: return "商品不存在或已下架";
        case ShopCode::OptionUnknown: return "请选择正确的商品分类";
        case ShopCode::OutOfStock: return "商品库存不足";
        case ShopCode::OverLimit: return "超出该商品的限购数量";
        case ShopCode::TicketRuleUnknown: return "该优惠券不存在";
        case ShopCode::TicketHeld: return "您已领取过该优惠券";
        case ShopCode::TicketNotForYou: return "该优惠券仅限新用户领取";
        case ShopCode::TicketStateUnknown: return "优惠券状态有误";
        case ShopCode::NoOptions: return "该商品没有分类";
        case ShopCode::PictureTooLarge: return "图片太大，请换一张";
        case ShopCode::ForeignPicture: return "头像图片无效，请重新上传";
        // ServerFault and ServerBusy share one text, so only the numeric code tells them apart.
        case ShopCode::ServerFault: return "服务器繁忙，请稍后再试";
        case ShopCode::ServerBusy: return "服务器繁忙，请稍后再试";
        case ShopCode::OrderLinesWrong: return "订单商品信息有误，请重新下单";
        case ShopCode::OrderPriceWrong: return "商品价格已变动，请重新下单";
        case ShopCode::TicketUnusable: return "该优惠券不可用";
        case ShopCode::OrderUnknown: return "订单不存在";
        case ShopCode::OrderNotAwaiting: return "该订单无需支付";
        case ShopCode::PayModeUnknown: return "不支持该支付方式";
        case ShopCode::ProviderSignatureWrong: return "支付通知签名错误";
        case ShopCode::PaymentAmountWrong: return "支付金额与订单不符";
        case ShopCode::CartLineUnknown: return "购物车中没有该商品";
        case ShopCode::OrderAddressMissing: return "请选择收货地址！";
        case ShopCode::OrderAddressNotOwn: return "收货地址不存在，请重新选择收货地址";
        case ShopCode::TooManyAwaiting: return "待付款订单过多，请先支付已有订单";
        case ShopCode::AfterSaleTaken: return "该商品的售后申请正在处理中";
        // The code covers both a line already reviewed and one that may not be reviewed, but the
        // text speaks only of the first.
        case ShopCode::ReviewNotOpen: return "该商品已评价过了";
        case ShopCode::AfterSaleTypeUnknown: return "请选择售后类型";
        case ShopCode::TextTooLong: return "内容过长";
        case ShopCode::TooManyPictures: return "图片数量过多";
        case ShopCode::PictureUnknown: return "图片不存在，请重新上传";
        case ShopCode::ReviewTextMissing: return "请输入评价内容";
        case ShopCode::AfterSaleAmountWrong: return "申请数量或退款金额不正确";
        case ShopCode::OrderNotPaid: return "订单尚未付款";
        case ShopCode::OrderLineUnknown: return "订单中没有该商品";
        case ShopCode::OrderNotShippable: return "订单未付款或已失效，不能发货";
        case ShopCode::OrderNotShipped: return "订单尚未发货";
        case ShopCode::GroupBuyJoined: return "您已经助力过该团了";
        case ShopCode::GroupBuyUnknown: return "团购活动不存在";
        case ShopCode::GroupBuyNotOpen: return "团购暂未开启";
        case ShopCode::GroupBuyFormed: return "该团已组团成功";
        case ShopCode::GroupBuyEnded: return "团购已结束";
    }
    // This is reached only for a value cast from an int that names no enumerator. It gives the
    // same text as ServerFault.
    return "服务器繁忙，请稍后再试";
}

}  // namespace testshop
