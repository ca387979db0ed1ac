#pragma once
// A test shop on free loopback ports with the demo data, a clock the test sets, and
// plain HTTP clients for both listeners.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "PictureBytes.h"
#include "RequestSignature.h"
#include "TestShopServer.h"

namespace testshop {

class ShopServerFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStartTime = 1'800'000'000;
    // The demo customer with an address.
    static constexpr const char* kDemoPhone = "13800138000";
    static constexpr const char* kDemoPassword = "velmora123";
    static constexpr std::int64_t kDemoCusNo = 10001;

    // The second demo customer, with one address.
    static constexpr const char* kOtherPhone = "13900139000";
    static constexpr const char* kOtherPassword = "shop2026";
    static constexpr std::int64_t kOtherCusNo = 10002;

    std::atomic<std::int64_t> clock{kStartTime};
    // A session token that postJson and postForm send as "Authorization: Bearer ..." when set.
    std::string sessionToken;
    std::unique_ptr<TestShopServer> server;
    std::unique_ptr<httplib::Client> web;

    // A fixture's own settings, over those of the demo shop.
    virtual void configure(ServerOptions&) {}

    void SetUp() override {
        ServerOptions options;
        options.dataDir = ServerOptions::demoDataDir();
        options.passwordHashIterations = 1000;  // fast tests; the stored form is the same
        options.clock = [this] { return clock.load(); };
        configure(options);
        server = std::make_unique<TestShopServer>(options);
        server->start();
        web = std::make_unique<httplib::Client>("127.0.0.1", server->webPort());
    }

    void TearDown() override { server->stop(); }

    // The reply body as JSON; a failed exchange or a non-200 status fails the test.
    static nlohmann::json envelopeOf(const httplib::Result& result) {
        if (!result) {
            ADD_FAILURE() << "no reply: " << httplib::to_string(result.error());
            return nullptr;
        }
        EXPECT_EQ(result->status, 200);
        auto parsed = nlohmann::json::parse(result->body, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << result->body;
        return parsed;
    }

    // The shop takes a signature once: each signed request carries a time of its own,
    // counting back a second at a time from the shop's now (within its window), as
    // requests a second apart would.
    std::int64_t signingTime() { return clock.load() - (signedSoFar++ % (server->signing().maxSkewSeconds + 1)); }
    int signedSoFar = 0;

    nlohmann::json signedBody(const nlohmann::json& body, const std::string& path) {
        return signedCopy(body, path, server->signing(), signingTime());
    }

    // A JSON post, signed under its own path unless told otherwise.
    nlohmann::json postJson(const std::string& path, const nlohmann::json& body, bool sign = true) {
        auto sent = sign ? signedBody(body, path) : body;
        return envelopeOf(web->Post(path.c_str(), authorization(), sent.dump(), "application/json"));
    }

    httplib::Params signedForm(const std::string& path, httplib::Params fields) {
        fields.emplace("T", std::to_string(signingTime()));
        auto text = signingText(RequestFields::fromPairs({fields.begin(), fields.end()}), path, server->signing());
        fields.emplace("val", md5Hex(text));
        return fields;
    }

    nlohmann::json postForm(const std::string& path, const httplib::Params& fields) {
        return envelopeOf(web->Post(path.c_str(), authorization(), fields));
    }

    // Asks for an SMS code and answers it.
    std::string smsCode(const std::string& phone, int actionType) {
        auto reply = postJson("/Common/SendSms", {{"Phone", phone}, {"ActionType", actionType}});
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        return server->smsCodeFor(phone).value_or("");
    }

    nlohmann::json login(const std::string& phone, const std::string& password) {
        return postJson("/Account/Login", {{"Loginname", phone}, {"Pwd", password}}, false);
    }

    // Signs in and keeps the session token for the requests that follow.
    void signIn(const std::string& phone, const std::string& password) {
        auto reply = login(phone, password);
        ASSERT_EQ(reply["Code"], 200) << reply.dump();
        sessionToken = reply["Data"]["Token"].get<std::string>();
    }

    // Uploads a small PNG as the avatar picker does, signed in; answers the picture's address.
    std::string uploadPicture() {
        httplib::MultipartFormDataItems part = {{"PhyPath", pngOfSize(2, 2), "avatar.jpg", "image/jpeg"}};
        auto reply = envelopeOf(web->Post("/Common/UploadImg?FileType=HEADIMG", authorization(), part));
        EXPECT_EQ(reply["Code"], 200) << reply.dump();
        return reply["Data"].is_string() ? reply["Data"].get<std::string>() : "";
    }

    httplib::Headers authorization() const {
        if (sessionToken.empty()) return {};
        return {{"Authorization", "Bearer " + sessionToken}};
    }
};

}  // namespace testshop
