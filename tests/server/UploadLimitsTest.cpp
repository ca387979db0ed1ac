// Picture uploads of signed-in customers, whom anyone can become: each customer is held to
// bytes a minute and a day and to pictures a day by the shop's clock, each request to a few
// pictures, and all uploads together to what the uploads folder may hold, every picture
// counted as the whole disk blocks it takes. Whoever goes past them gets a refusal with a
// message, nothing stored is dropped or changed, another customer is served as before, and
// an upload that is refused or cannot be stored costs nothing.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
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

// The disk blocks of the folder the shop's run folder is made in: what a picture costs is
// counted in them.
const std::size_t kBlock = blockBytesOf(fs::temp_directory_path().string());
// A picture far smaller than a block, which still costs one.
constexpr std::size_t kTiny = 100;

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
    static inline const std::size_t kPerMinute = 10 * kBlock, kPerDay = 25 * kBlock;
    static constexpr std::size_t kPicturesPerDay = 12;

    void configure(ServerOptions& options) override {
        options.customerLimits.uploadBytesPerMinute = kPerMinute;
        options.customerLimits.uploadBytesPerDay = kPerDay;
        options.customerLimits.uploadPicturesPerDay = kPicturesPerDay;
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

    // Envelope of an upload of pictures of that many bytes each (one under "PhyPath", more
    // each under "Filedata[]", as the app sends them), with the session token given.
    nlohmann::json upload(const std::string& token, std::size_t bytes, std::size_t pictures = 1) {
        httplib::MultipartFormDataItems parts;
        for (std::size_t i = 0; i < pictures; ++i)
            parts.push_back({pictures == 1 ? "PhyPath" : "Filedata[]", pictureOf(bytes), "IMG.PNG", "applicaiton/json"});
        return envelopeOf(web->Post("/Common/UploadImg?FileType=HEADIMG", {{"Authorization", "Bearer " + token}}, parts));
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
    std::size_t bytes;   // of each picture
    int code;
    const char* message = nullptr;
    bool diskFull = false;  // the picture cannot be written
    bool other = false;     // sent by another customer
    std::size_t pictures = 1;
};

TEST_F(UploadLimits, EachCustomerIsHeldToBytesAMinuteAndADayAndPicturesADayByTheShopsClock) {
    const std::int64_t midnight = chinaMidnightAfter(kStartTime + 3 * 3600);
    const std::size_t b = kBlock;
    constexpr const char* kPictures = "最多上传9张图片";
    struct Case {
        const char* name;
        std::int64_t start;  // seconds from a China midnight
        std::vector<Step> steps;
    } cases[] = {
        {"a minute's bytes, then more once the first are a minute old; a tiny picture costs a block",
         -3 * 3600,
         {{0, 4 * b, 200}, {10, 4 * b, 200}, {10, 4 * b, 423, kTooOften}, {39, 2 * b, 200}, {0, kTiny, 423, kTooOften},
          {1, 4 * b, 200}}},
        {"a day's bytes over minutes, then nothing until midnight China time, while another is served",
         -600,
         {{0, 5 * b, 200}, {60, 5 * b, 200}, {60, 5 * b, 200}, {60, 5 * b, 200}, {60, 5 * b, 200},
          {60, kTiny, 423, kDaySpent}, {0, 5 * b, 200, nullptr, false, true}, {299, kTiny, 423, kDaySpent},
          {1, 10 * b, 200}}},
        {"a day spent is told before a minute spent",
         -5 * 3600,
         {{0, 10 * b, 200}, {60, 10 * b, 200}, {60, 5 * b, 200}, {10, 6 * b, 423, kDaySpent}}},
        {"a refused upload costs nothing",
         -5 * 3600,
         {{0, 10 * b, 200}, {1, 10 * b, 423, kTooOften}, {59, 10 * b, 200}, {60, 5 * b, 200},
          {60, kTiny, 423, kDaySpent}}},
        {"an upload that cannot be stored costs nothing",
         -5 * 3600,
         {{0, 6 * b, 500, "图片保存失败，请稍后再试", true}, {0, 6 * b, 500, "图片保存失败，请稍后再试", true},
          {0, 10 * b, 200}, {60, 10 * b, 200}, {60, 5 * b, 200}}},
        {"a few pictures a request, however small, each a block",
         -5 * 3600,
         {{0, kTiny, 544, kPictures, false, false, 10}, {0, kTiny, 200, nullptr, false, false, 9},
          {0, kTiny, 423, kTooOften, false, false, 2}, {0, kTiny, 200}}},
        {"a day's pictures, however small, until midnight China time, while another is served",
         -600,
         {{0, kTiny, 200, nullptr, false, false, 9}, {60, kTiny, 200, nullptr, false, false, 3},
          {60, kTiny, 423, kDaySpent}, {0, kTiny, 200, nullptr, false, true, 9}, {479, kTiny, 423, kDaySpent},
          {1, kTiny, 200, nullptr, false, false, 9}}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock = midnight + c.start;
        const auto one = newCustomer(), another = newCustomer();
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const auto& step = c.steps[i];
            clock += step.after;
            const auto storedBefore = storedFiles().size();
            nlohmann::json reply;
            {
                // Small enough for the listener to keep the body in memory, so only the
                // picture's own file meets the full disk.
                std::optional<FileSizeLimit> full;
                if (step.diskFull) full.emplace(16 * 1024);
                reply = upload(step.other ? another : one, step.bytes, step.pictures);
            }
            EXPECT_EQ(reply["Code"], step.code) << "step " << i << ": " << reply.dump();
            if (step.message) {
                EXPECT_EQ(reply["Message"], step.message) << "step " << i;
            }
            EXPECT_EQ(storedFiles().size(), storedBefore + (step.code == 200 ? step.pictures : 0)) << "step " << i;
        }
    }
    // Days on, customers whose counts have all lapsed are no longer remembered.
    clock = midnight + 2 * 24 * 3600;
    EXPECT_EQ(upload(newCustomer(), 1'000)["Code"], 200);
    EXPECT_EQ(server->state().uploadAllowance.remembered(), 1u);
}

// What the folder held at start counts, in whole blocks (pictures and whatever else is there,
// but not the half-written files a kill left, which the start removes); beyond the total every
// customer is refused, and everything stored stays.
TEST_F(UploadLimits, TheUploadsFolderHoldsAtMostItsTotalFromWhatItHeldAtStart) {
    const auto folder = fs::temp_directory_path() / ("velmora-upload-room-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "uploads");
    std::ofstream(folder / "uploads" / "0123456789abcdef0123456789abcdef.png") << std::string(10 * kBlock - 1, 'p');
    std::ofstream(folder / "uploads" / "notes.txt") << std::string(kTiny, 'n');
    std::ofstream(folder / "uploads" / ".fedcba9876543210fedcba9876543210.jpg.part") << std::string(500'000, 'h');
    const std::uint64_t heldAtStart = 11 * kBlock;  // ten blocks and one
    restart(heldAtStart + 15 * kBlock, folder.string());
    auto one = newCustomer(), another = newCustomer();
    // A picture that cannot be stored gives its room back.
    {
        FileSizeLimit full(16 * 1024);
        EXPECT_EQ(upload(one, 6 * kBlock)["Code"], 500);
    }
    EXPECT_EQ(upload(one, 10 * kBlock)["Code"], 200);
    auto refused = upload(another, 5 * kBlock + 1);
    EXPECT_EQ(refused["Code"], 503) << refused.dump();
    EXPECT_EQ(refused["Message"], kFolderFull);
    EXPECT_EQ(upload(another, 5 * kBlock)["Code"], 200);  // the total exactly
    const auto stored = storedFiles();
    EXPECT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored.at("0123456789abcdef0123456789abcdef.png"), 10 * kBlock - 1);
    EXPECT_EQ(stored.at("notes.txt"), kTiny);
    clock += 60;  // the minute's allowances are whole again
    for (auto& customer : {one, another}) {
        refused = upload(customer, kTiny);
        EXPECT_EQ(refused["Code"], 503) << refused.dump();
        EXPECT_EQ(refused["Message"], kFolderFull);
    }
    // The next start counts the folder as it is.
    restart(heldAtStart + 15 * kBlock, folder.string());
    EXPECT_EQ(upload(newCustomer(), kTiny)["Code"], 503);
    EXPECT_EQ(storedFiles(), stored);
    restart(std::uint64_t(4) << 30);  // lets go of the folder
    fs::remove_all(folder);
}

// Pictures are written without the shop's writer: with the writer held (as by a long change
// of another customer's), an upload is still stored and answered.
TEST_F(UploadLimits, PicturesAreStoredWithoutTheShopsWriter) {
    const auto token = newCustomer();
    std::future<nlohmann::json> reply;
    {
        std::lock_guard writer(server->state().database.mutex());
        reply = std::async(std::launch::async, [&] {
            httplib::Client client("127.0.0.1", server->webPort());
            httplib::MultipartFormDataItems part = {{"PhyPath", pictureOf(kTiny), "IMG.PNG", "image/png"}};
            auto result = client.Post("/Common/UploadImg?FileType=HEADIMG", {{"Authorization", "Bearer " + token}}, part);
            return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
        });
        reply.wait();
    }
    EXPECT_EQ(reply.get()["Code"], 200);
    EXPECT_EQ(storedFiles().size(), 1u);
}

}  // namespace
}  // namespace testshop
