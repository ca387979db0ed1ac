// No payment key travels with the app: whoever holds the app could otherwise sign a
// notice that marks any order paid, or a pay request of his own.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ShopState.h"
#include "TestShopServer.h"

namespace {

std::vector<std::string> appBinaries() {
    std::vector<std::string> files;
    std::stringstream list(VELMORA_APP_BINARIES);
    for (std::string file; std::getline(list, file, '|');) files.push_back(file);
    return files;
}

// The secrets found in the file, read in large blocks that overlap by a secret's length.
std::vector<std::string> secretsIn(const std::string& file, const std::vector<std::string>& secrets) {
    constexpr std::size_t kBlock = 8 << 20, kOverlap = 64;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> found;
    std::string block;
    std::vector<char> buffer(kBlock);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        block.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        for (auto& secret : secrets)
            if (block.find(secret) != std::string::npos) found.push_back(secret);
        if (block.size() > kOverlap) block.erase(0, block.size() - kOverlap);
    }
    return found;
}

TEST(PaymentKeys, NoPaymentKeyIsInTheAppsBuiltLibraries) {
    testshop::TestShopServer shop;  // makes the keys of its run folder
    const auto& keys = shop.state().payment.keys;
    const std::vector<std::string> secrets{
        keys.merchant, keys.alipay, keys.weChatPay,
        // keys the app once carried as defaults
        "VelmoraDemoPayProviderKey2026", "VelmoraDemoMerchantKey2026abcdef"};
    auto files = appBinaries();
    ASSERT_EQ(files.size(), 5u);  // the app, both frameworks, the platform and its window host
    for (auto& file : files) {
        ASSERT_TRUE(std::ifstream(file, std::ios::binary)) << file;
        EXPECT_EQ(secretsIn(file, secrets), std::vector<std::string>{}) << file;
    }
}

}  // namespace
