/*
 * Checks that the path helpers resolve folders beneath a temporary home, that touch makes missing
 * folders but leaves an existing file as it is, and that free disk space is reported as positive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QXServices/Categories/NSFileManager/NSFileManager+Paths.h"
#include "foundation/Sandbox.h"

namespace fs = std::filesystem;

class Paths : public ::testing::Test {
protected:
    // Each test gets its own temporary home and keeps its path to build the expected folders.
    void SetUp() override { home = Sandbox::useTemporaryHome(); }
    std::string home;
};

TEST_F(Paths, FoldersUnderTheHome) {
    struct Case {
        std::string path, expected;
    } cases[] = {
        {appPath(), home + "/Applications"},
        {docPath(), home + "/Documents"},
        {libPrefPath(), home + "/Library/Preference"},
        {libCachePath(), home + "/Library/Caches"},
        {tmpPath(), home + "/Library/tmp"},
    };
    // Both sides are lexically normalised, so a doubled or trailing separator cannot make equal
    // paths compare unequal.
    for (const auto& c : cases) EXPECT_EQ(fs::path(c.path).lexically_normal(), fs::path(c.expected).lexically_normal());
}

TEST_F(Paths, TouchMakesMissingFoldersOnly) {
    std::string nested = libCachePath() + "/resources/deep";
    EXPECT_TRUE(touch(nested));
    EXPECT_TRUE(fs::is_directory(nested));

    std::string file = docPath() + "/settings.plist";
    fs::create_directories(docPath());
    std::ofstream(file) << "x";
    EXPECT_TRUE(touch(file));  // exists: nothing made, the file stays a file
    EXPECT_TRUE(fs::is_regular_file(file));

    EXPECT_FALSE(touch(file + "/below"));  // a file is in the way
}

TEST_F(Paths, FreeSpaceIsReported) {
    EXPECT_GT(availableDiskSpace(), 0.0);
}
