// Picture uploads of signed-in customers, whom anyone can become: each customer is held to
// bytes a minute and a day by the shop's clock, and all uploads together to what the
// uploads folder may hold. Whoever goes past them gets a refusal with a message, nothing
// stored is dropped or changed, another customer is served as before, and an upload that
// is refused or cannot be stored costs nothing.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "ShopServerFixture.h"
#include "ShopState.h"

namespace testshop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTooOften = "上传过于频繁，请稍后再试";
constexpr const char* kDaySpent = "今日上传已达上限，请明天再试";
constexpr const char* kFolderFull = "图片存储空间已满，请稍后再试";

// A PNG of exactly that many bytes: a header the shop reads, then padding.
std::string pictureOf(std::size_t bytes) {
    auto picture = pngOfSize(3, 2);
    picture.resize(bytes, '\0');
    return picture;
}

// The next midnight in China time after the time.
std::int64_t chinaMidnightAfter(std::int64_t seconds) {
    constexpr std::int64_t kDay = 24 * 3600, kOffset = 8 * 3600;
    return seconds - (seconds + kOffset) % kDay + kDay;
}

class UploadLimits : public ShopServerFixture {
protected:
    static constexpr std::size_t kPerMinute = 100'000, kPerDay = 250'000;

    void configure(ServerOptions& options) override {
        options.customerLimits.uploadBytesPerMinute = kPerMinute;
        options.customerLimits.uploadBytesPerDay = kPerDay;
        options.customerLimits.uploadsFolderBytes = folderBytes;
        options.runDir = runDir;
    }

    // A fresh shop with these settings, on the run folder when given.
    void restart(std::uint64_t folder, const std::string& folderToRunIn = "") {
        server->stop();
        server.reset();
        folderBytes = folder;
        runDir = folderToRunIn;
        SetUp();
    }

    // A new customer, signed in; the session token is kept.
    std::string newCustomer() {
        auto phone = "1370000" + std::to_string(1000 + customers++);
        server->addCustomer(phone, "upload123");
        signIn(phone, "upload123");
        return sessionToken;
    }

    // Envelope of an upload of one picture of that many bytes, with the session token given.
    nlohmann::json upload(const std::string& token, std::size_t bytes) {
        httplib::MultipartFormDataItems part = {{"PhyPath", pictureOf(bytes), "IMG.PNG", "applicaiton/json"}};
        return envelopeOf(web->Post("/Common/UploadImg?FileType=HEADIMG", {{"Authorization", "Bearer " + token}}, part));
    }

    // Name and size of every file in the uploads folder.
    std::map<std::string, std::uintmax_t> storedFiles() {
        std::map<std::string, std::uintmax_t> files;
        for (auto& entry : fs::directory_iterator(fs::path(server->runDir()) / "uploads"))
            files[entry.path().filename().string()] = entry.file_size();
        return files;
    }

    std::uint64_t folderBytes = std::uint64_t(4) << 30;
    std::string runDir;
    int customers = 0;
};

// Steps of one customer (or another, `other`), each after some seconds of the shop's clock.
struct Step {
    std::int64_t after;  // seconds since the step before
    std::size_t bytes;
    int code;
    const char* message = nullptr;
    bool diskFull = false;  // the picture cannot be written
    bool other = false;     // sent by another customer
};

TEST_F(UploadLimits, EachCustomerIsHeldToBytesAMinuteAndADayByTheShopsClock) {
    const std::int64_t midnight = chinaMidnightAfter(kStartTime + 3 * 3600);
    struct Case {
        const char* name;
        std::int64_t start;  // seconds from a China midnight
        std::vector<Step> steps;
    } cases[] = {
        {"a minute's bytes, then more once the first are a minute old",
         -3 * 3600,
         {{0, 40'000, 200}, {10, 40'000, 200}, {10, 40'000, 423, kTooOften}, {39, 20'000, 200}, {0, 1'000, 423, kTooOften},
          {1, 40'000, 200}}},
        {"a day's bytes over minutes, then nothing until midnight China time, while another is served",
         -600,
         {{0, 50'000, 200}, {60, 50'000, 200}, {60, 50'000, 200}, {60, 50'000, 200}, {60, 50'000, 200},
          {60, 1'000, 423, kDaySpent}, {0, 50'000, 200, nullptr, false, true}, {299, 1'000, 423, kDaySpent},
          {1, 100'000, 200}}},
        {"a day spent is told before a minute spent",
         -5 * 3600,
         {{0, 100'000, 200}, {60, 100'000, 200}, {60, 50'000, 200}, {10, 60'000, 423, kDaySpent}}},
        {"a refused upload costs nothing",
         -5 * 3600,
         {{0, 100'000, 200}, {1, 100'000, 423, kTooOften}, {59, 100'000, 200}, {60, 50'000, 200},
          {60, 1'000, 423, kDaySpent}}},
        {"an upload that cannot be stored costs nothing",
         -5 * 3600,
         {{0, 60'000, 500, "图片保存失败，请稍后再试", true}, {0, 60'000, 500, "图片保存失败，请稍后再试", true},
          {0, 100'000, 200}, {60, 100'000, 200}, {60, 50'000, 200}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = midnight + c.start;
        const auto one = newCustomer(), another = newCustomer();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const auto& step = c.steps[i];
            clock += step.after;
            nlohmann::json reply;
            {
                // Small enough for the listener to keep the body in memory, so only the
                // picture's own file meets the full disk.
                std::optional<FileSizeLimit> full;
                if (step.diskFull) full.emplace(16 * 1024);
                reply = upload(step.other ? another : one, step.bytes);
            }
            EXPECT_EQ(reply["Code"], step.code) << "step " << i << ": " << reply.dump();
            if (step.message) {
                EXPECT_EQ(reply["Message"], step.message) << "step " << i;
            }
        }
    }
    // Days on, customers whose counts have all lapsed are no longer remembered.
    clock = midnight + 2 * 24 * 3600;
    EXPECT_EQ(upload(newCustomer(), 1'000)["Code"], 200);
    EXPECT_EQ(server->state().uploadAllowance.remembered(), 1u);
}

// What the folder held at start counts (pictures and whatever else is there, but not the
// half-written files a kill left, which the start removes); beyond the total every customer
// is refused, and everything stored stays.
TEST_F(UploadLimits, TheUploadsFolderHoldsAtMostItsTotalFromWhatItHeldAtStart) {
    const auto folder = fs::temp_directory_path() / ("velmora-upload-room-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "uploads");
    std::ofstream(folder / "uploads" / "0123456789abcdef0123456789abcdef.png") << std::string(100'000, 'p');
    std::ofstream(folder / "uploads" / "notes.txt") << std::string(50'000, 'n');
    std::ofstream(folder / "uploads" / ".fedcba9876543210fedcba9876543210.jpg.part") << std::string(500'000, 'h');
    restart(150'000 + 120'000, folder.string());
    auto one = newCustomer(), another = newCustomer();
    // A picture that cannot be stored gives its room back.
    {
        FileSizeLimit full(16 * 1024);
        EXPECT_EQ(upload(one, 60'000)["Code"], 500);
    }
    EXPECT_EQ(upload(one, 100'000)["Code"], 200);
    auto refused = upload(another, 30'000);
    EXPECT_EQ(refused["Code"], 503) << refused.dump();
    EXPECT_EQ(refused["Message"], kFolderFull);
    EXPECT_EQ(upload(another, 20'000)["Code"], 200);  // 270,000 bytes held: the total exactly
    const auto stored = storedFiles();
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.at("0123456789abcdef0123456789abcdef.png"), 100'000u);
    EXPECT_EQ(stored.at("notes.txt"), 50'000u);
    clock += 60;  // the minute's allowances are whole again
    for (auto& customer : {one, another}) {
        refused = upload(customer, 1'000);
        EXPECT_EQ(refused["Code"], 503) << refused.dump();
        EXPECT_EQ(refused["Message"], kFolderFull);
    }
    // The next start counts the folder as it is.
    restart(150'000 + 120'000, folder.string());
    EXPECT_EQ(upload(newCustomer(), 1'000)["Code"], 503);
    EXPECT_EQ(storedFiles(), stored);
    restart(std::uint64_t(4) << 30);  // lets go of the folder
    fs::remove_all(folder);
}

}  // namespace
}  // namespace testshop
