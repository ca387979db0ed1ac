// SMS codes and picture uploads.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "FieldRules.h"
#include "PictureSize.h"
#include "SignedInCustomer.h"
#include "UploadNames.h"
#include "ShopRouter.h"

namespace testshop {

namespace {

ShopReply sendSms(const ShopRequest& request, ShopState& state) {
    auto phone = request.fields.nonEmptyText("Phone");
    auto action = request.fields.text("ActionType");
    if (!phone || !isPhoneNumber(*phone)) return ShopReply::refusal(ShopCode::BadPhone);
    if (!action || (*action != "0" && *action != "1")) return ShopReply::refusal(ShopCode::BadRequest);
    bool registering = *action == "0";
    bool known = state.customers.byPhone(*phone).has_value();
    if (registering && known) return ShopReply::refusal(ShopCode::PhoneTaken);
    if (!registering && !known) return ShopReply::refusal(ShopCode::PhoneUnknown);
    if (!state.limits.takeSms(*phone, request.remoteAddress, state.now()))
        return ShopReply::refusal(ShopCode::TooManyTries, "验证码发送过于频繁，请稍后再试");
    state.sms.issue(*phone, registering ? SmsAction::Register : SmsAction::ResetPassword, state.now());
    return ShopReply::success("", "验证码已发送");
}

// Each picture is written under a temporary name and renamed once all of it is on disk,
// so a failure (a full disk) leaves nothing behind; a request stores all its pictures or
// none. Answers the names stored.
std::optional<std::vector<std::string>> storeUploads(const std::vector<UploadedFile>& files,
                                                     const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    auto removeStored = [&] {
        std::error_code ignored;
        for (auto& name : names) fs::remove(fs::path(folder) / name, ignored);
    };
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return std::nullopt;
    for (auto& file : files) {
        auto name = newUploadName(file.content);
        auto path = fs::path(folder) / name, partial = fs::path(folder) / partialUploadName(name);
        bool written = false;
        {
            std::ofstream out(partial, std::ios::binary);
            out.write(file.content.data(), static_cast<std::streamsize>(file.content.size()));
            out.close();
            written = !out.fail();
        }
        if (written) fs::rename(partial, path, error);
        if (!written || error) {
            std::fprintf(stderr, "velmora-server: an upload could not be stored in %s\n", folder.c_str());
            fs::remove(partial, error);
            removeStored();
            return std::nullopt;
        }
        names.push_back(name);
    }
    return names;
}

// Only a signed-in customer uploads, a few pictures at a time, pictures whose decoded size
// stays within bounds, no more bytes a minute and a day and no more pictures a day than the
// allowance, and no more than the uploads folder may hold; each picture counts what it costs
// on disk. A refused or failed upload costs nothing. The pictures are written outside the
// shop's writer, so no other customer's change waits behind them: only the counts are shared.
ShopReply uploadImage(const ShopRequest& request, ShopState& state) {
    auto customer = signedInCustomer(request, state);
    if (!customer) return *customer.refusal;
    if (request.files.empty()) return ShopReply::refusal(ShopCode::BadRequest);
    const auto most = state.customerLimits.uploadPicturesPerRequest;
    if (request.files.size() > most)
        return ShopReply::refusal(ShopCode::TooManyPictures, "最多上传" + std::to_string(most) + "张图片");
    std::size_t bytes = 0;
    for (auto& file : request.files) {
        if (file.content.size() > kLargestUpload) return ShopReply::refusal(ShopCode::PictureTooLarge);
        auto size = pictureSize(file.content);
        if (!size) return ShopReply::refusal(ShopCode::BadPicture);
        if (size->width > kLargestPictureSide || size->height > kLargestPictureSide)
            return ShopReply::refusal(ShopCode::PictureTooLarge, "图片尺寸不能超过4096×4096像素");
        bytes += state.uploadRoom.cost(file.content.size());
    }
    const auto pictures = request.files.size();
    auto takenAt = state.now();
    switch (state.uploadAllowance.take(customer.cusNo, bytes, pictures, takenAt)) {
        case UploadAllowance::Verdict::DayFull:
            return ShopReply::refusal(ShopCode::TooManyTries, "今日上传已达上限，请明天再试");
        case UploadAllowance::Verdict::MinuteFull:
            return ShopReply::refusal(ShopCode::TooManyTries, "上传过于频繁，请稍后再试");
        case UploadAllowance::Verdict::Taken: break;
    }
    if (!state.uploadRoom.take(bytes)) {
        state.uploadAllowance.giveBack(customer.cusNo, bytes, pictures, takenAt);
        return ShopReply::refusal(ShopCode::ServerBusy, "图片存储空间已满，请稍后再试");
    }
    auto stored = storeUploads(request.files, state.uploadsDir);
    if (!stored) {
        state.uploadRoom.giveBack(bytes);
        state.uploadAllowance.giveBack(customer.cusNo, bytes, pictures, takenAt);
        return ShopReply::refusal(ShopCode::ServerFault, "图片保存失败，请稍后再试");
    }
    nlohmann::json addresses = nlohmann::json::array();
    for (auto& name : *stored) addresses.push_back(state.link("/uploads/" + name));
    // One picture answers with its address, several with the list of addresses.
    return ShopReply::success(addresses.size() == 1 ? addresses[0] : addresses, "上传成功");
}

}  // namespace

void addCommonEndpoints(ShopRouter& router) {
    Endpoint sms;
    sms.path = "/Common/SendSms";
    sms.handle = sendSms;
    sms.effect = Effect::Changes;
    sms.forCustomer = false;  // registration and password reset ask before any sign-in
    router.add(std::move(sms));
    Endpoint upload;
    upload.path = "/Common/UploadImg";
    upload.signing = Signing::IfPresent;
    upload.handle = uploadImage;
    upload.effect = Effect::Changes;
    upload.slowWork = true;  // writes files, not the database
    router.add(std::move(upload));
}

}  // namespace testshop
