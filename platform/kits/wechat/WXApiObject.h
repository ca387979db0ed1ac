#pragma once
// What the WeChat app answers with when it reopens this app: a base response with an
// error code, and the kinds the app may act on.

#include "foundation/PlatformExport.h"
VELMORA_PLATFORM_EXPORT_BEGIN

#include <cstdint>
#include <string>

#include "foundation/Value.h"

enum WXErrCode {
    WXSuccess = 0,
    WXErrCodeCommon = -1,      // failed, or an answer that could not be read
    WXErrCodeUserCancel = -2,  // the user went back without finishing
    WXErrCodeSentFail = -3,
    WXErrCodeAuthDeny = -4,
    WXErrCodeUnsupport = -5,
};

class BaseResp : public NSObject {
public:
    int errCode() const { return errCode_; }
    void setErrCode(int code) { errCode_ = code; }
    const std::string& errStr() const { return errStr_; }
    void setErrStr(std::string text) { errStr_ = std::move(text); }
    std::string className() const override { return "BaseResp"; }

private:
    int errCode_ = WXSuccess;
    std::string errStr_;
};

// A WeChat Pay request: the merchant's prepayment, signed with the merchant key.
struct PayReq {
    std::string openID;  // the app id
    std::string partnerId, prepayId, nonceStr, package, sign;
    std::uint32_t timeStamp = 0;
};

// The end of a WeChat Pay payment. Only the error code says how it went; the app asks
// its own server whether the order is paid.
class PayResp : public BaseResp {
public:
    const std::string& returnKey() const { return returnKey_; }
    void setReturnKey(std::string key) { returnKey_ = std::move(key); }
    std::string className() const override { return "PayResp"; }

private:
    std::string returnKey_;
};

// The end of a WeChat sign-in: a one-time code the app's server exchanges for the user.
class SendAuthResp : public BaseResp {
public:
    const std::string& code() const { return code_; }
    void setCode(std::string code) { code_ = std::move(code); }
    const std::string& state() const { return state_; }
    void setState(std::string state) { state_ = std::move(state); }
    std::string className() const override { return "SendAuthResp"; }

private:
    std::string code_;
    std::string state_;
};

VELMORA_PLATFORM_EXPORT_END
