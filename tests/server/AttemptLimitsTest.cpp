// What the memories of wrong passwords and of SMS codes sent keep: each entry until it can
// no longer matter, and never more entries than their size, without a flood of tries at
// other numbers lifting a number's wait.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "AttemptLimits.h"
#include "DatabaseConnection.h"

namespace testshop {
namespace {

constexpr std::int64_t kStart = 1'800'000'000;

// A wrong password for the number when it may try now; false when it was refused.
bool missAt(AttemptLimits& limits, const std::string& phone, std::int64_t now) {
    auto attempt = limits.trySignIn(phone, now);
    if (!attempt) return false;
    attempt.failed(now);
    return true;
}

std::string numberOf(int i) { return std::to_string(13700000000LL + i); }
std::string clientOf(int i) { return "10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256); }

TEST(AttemptLimits, ANumbersMissesAreForgottenADayAfterItsWaitEnds) {
    AttemptLimits limits;
    std::int64_t now = kStart;
    for (int i = 0; i < AttemptLimits::kFreeWrongPasswords; ++i) ASSERT_TRUE(missAt(limits, "13800138000", now));
    EXPECT_FALSE(limits.trySignIn("13800138000", now));  // waits 30 s
    // Within the day after its wait, the number is tried once a wait, each longer.
    now += AttemptLimits::kFirstWait + AttemptLimits::kForgetMissesAfter - 1;
    ASSERT_TRUE(missAt(limits, "13800138000", now));
    EXPECT_FALSE(limits.trySignIn("13800138000", now + 2 * AttemptLimits::kFirstWait - 1));
    EXPECT_EQ(limits.held().numbersWithMisses, 1u);
    // A day after that wait, nothing is kept of it and its free tries are back.
    now += 2 * AttemptLimits::kFirstWait + AttemptLimits::kForgetMissesAfter;
    EXPECT_TRUE(missAt(limits, "13900139000", now));
    EXPECT_EQ(limits.held().numbersWithMisses, 1u);
    for (int i = 0; i < AttemptLimits::kFreeWrongPasswords; ++i) EXPECT_TRUE(missAt(limits, "13800138000", now)) << i;
}

TEST(AttemptLimits, AFullMemoryOfMissesKeepsFurtherNumbersOnDiskAndNeverLiftsAWait) {
    TryMemorySizes sizes;
    sizes.numbersWithMisses = 10;
    AttemptLimits limits({}, sizes);
    const std::int64_t now = kStart;
    for (int i = 0; i < AttemptLimits::kFreeWrongPasswords; ++i) ASSERT_TRUE(missAt(limits, "13800138000", now));
    int taken = 0;
    for (int i = 0; i < 1000; ++i) taken += missAt(limits, numberOf(i), now + 1);
    EXPECT_EQ(taken, 1000);
    EXPECT_EQ(limits.held().numbersWithMisses, 10u);
    EXPECT_EQ(limits.numbersWithMissesOnDisk(), 991u);
    EXPECT_FALSE(limits.trySignIn("13800138000", now + 1));  // still waits
    // A number kept on disk counts its misses as one in memory does.
    for (int i = 1; i < AttemptLimits::kFreeWrongPasswords; ++i) ASSERT_TRUE(missAt(limits, numberOf(999), now + 1)) << i;
    EXPECT_FALSE(limits.trySignIn(numberOf(999), now + 1));
    EXPECT_TRUE(limits.trySignIn(numberOf(999), now + 1 + AttemptLimits::kFirstWait));
    // A right password forgets them.
    limits.trySignIn(numberOf(500), now + 2).succeeded();
    EXPECT_EQ(limits.numbersWithMissesOnDisk(), 990u);
    // Its wait over, the number tries again; a day later nothing is kept of the flood.
    EXPECT_TRUE(limits.trySignIn("13800138000", now + AttemptLimits::kFirstWait));
    EXPECT_TRUE(limits.trySignIn(numberOf(0), now + 1 + AttemptLimits::kFirstWait + AttemptLimits::kForgetMissesAfter));
    EXPECT_EQ(limits.held().numbersWithMisses, 0u);
    EXPECT_EQ(limits.numbersWithMissesOnDisk(), 0u);
}

// The file of misses at path reads and sweeps as before but takes no further miss, as on a
// full disk: its table refuses every new row and every change of one.
void refuseFurtherMisses(const std::string& path) {
    DatabaseConnection file(path, DatabaseConnection::Role::Writer);
    file.execute("CREATE TRIGGER no_new_rows BEFORE INSERT ON misses BEGIN SELECT RAISE(FAIL, 'disk full'); END");
    file.execute("CREATE TRIGGER no_changes BEFORE UPDATE ON misses BEGIN SELECT RAISE(FAIL, 'disk full'); END");
}

TEST(AttemptLimits, ANumberWhoseNextMissCannotBeKeptOnDiskIsRefusedAndNumbersInMemoryGoOn) {
    const auto path = std::filesystem::temp_directory_path() / ("velmora-misses-" + std::to_string(getpid()) + ".db");
    auto removeFile = [&] {
        for (const char* end : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + end);
    };
    removeFile();
    {
        TryMemorySizes sizes;
        sizes.numbersWithMisses = 1;
        AttemptLimits limits({}, sizes, path.string());
        const std::int64_t now = kStart;
        ASSERT_TRUE(missAt(limits, "13800138000", now));  // held in memory
        ASSERT_TRUE(missAt(limits, numberOf(1), now));    // on disk
        ASSERT_EQ(limits.numbersWithMissesOnDisk(), 1u);
        refuseFurtherMisses(path.string());
        // The miss that finds the disk failing is lost; from then on the number is refused
        // before its password is checked, though its four free tries still read as left.
        int taken = 0;
        for (int i = 0; i < 20; ++i) taken += missAt(limits, numberOf(1), now);
        EXPECT_EQ(taken, 1);
        EXPECT_FALSE(limits.trySignIn(numberOf(2), now));  // new to the full memory
        // The number held in memory counts on: its free tries, then its wait.
        for (int i = 1; i < AttemptLimits::kFreeWrongPasswords; ++i)
            EXPECT_TRUE(missAt(limits, "13800138000", now)) << i;
        EXPECT_FALSE(limits.trySignIn("13800138000", now));
        EXPECT_TRUE(limits.trySignIn("13800138000", now + AttemptLimits::kFirstWait));
    }
    removeFile();
}

TEST(AttemptLimits, TheMemoryOfCodesSentKeepsItsSizeAndForgetsLapsedSends) {
    TryMemorySizes sizes;
    sizes.numbersSentCodes = 10;
    sizes.clientsSentCodes = 10;
    AttemptLimits limits({}, sizes);
    std::int64_t now = kStart;
    for (std::size_t i = 0; i < AttemptLimits::kSmsPerNumber; ++i) ASSERT_TRUE(limits.takeSms("13800138000", "192.0.2.1", now));
    EXPECT_FALSE(limits.takeSms("13800138000", "192.0.2.2", now));
    // Fewer other numbers than the memory holds leave the number at its count.
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(limits.takeSms(numberOf(i), clientOf(i), now + 1));
    EXPECT_FALSE(limits.takeSms("13800138000", "192.0.2.2", now + 1));
    for (int i = 9; i < 1000; ++i) ASSERT_TRUE(limits.takeSms(numberOf(i), clientOf(i), now + 1));
    auto held = limits.held();
    EXPECT_EQ(held.numbersSentCodes, 10u);
    EXPECT_EQ(held.clientsSentCodes, 10u);
    now += 1 + AttemptLimits::kSmsWindow;
    EXPECT_TRUE(limits.takeSms("13800138000", "192.0.2.1", now));
    held = limits.held();
    EXPECT_EQ(held.numbersSentCodes, 1u);
    EXPECT_EQ(held.clientsSentCodes, 1u);
}

TEST(AttemptLimits, AnIPv6ClientCountsItsCodesByItsSlash64) {
    AttemptLimits limits;
    int sent = 0;
    for (int i = 0; i < 40; ++i)
        sent += limits.takeSms(numberOf(i), "2001:db8:0:1::" + std::to_string(i + 1), kStart);
    EXPECT_EQ(sent, static_cast<int>(AttemptLimits::kSmsPerClient));
    EXPECT_TRUE(limits.takeSms(numberOf(99), "2001:db8:0:2::1", kStart));  // the next /64 is another client
}

}  // namespace
}  // namespace testshop
