#pragma once
// One test shop server for the whole binary, with the app's configuration pointed at it,
// and a way to wait for what a request brings back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AppCore/Config/VLAppConfig.h"
#include "AppCore/Network/ZWNetworkManager.h"
#include "TestShopServer.h"
#include "foundation/RunLoop.h"
#include "tests/support/ShopUntilExit.h"

struct Outcome {
    bool done = false;
    int calls = 0;
    Value object;
    std::shared_ptr<NSError> error;
};

class ShopServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!server_) {
            server_ = stoppedAtExit(new testshop::TestShopServer());  // lives until the binary ends
            server_->start();
        }
    }
    void SetUp() override {
        RunLoop::main().setClock(std::make_shared<SystemClock>());
        server_->clearRequests();
        server_->clearScriptedReplies();
        auto& config = VLAppConfig::sharedInstance();
        config.setWebApiBase(server_->webBaseURL());
        config.setOrderApiBase(server_->orderBaseURL());
        config.setImageHost(server_->imageBaseURL());
        config.setStaticPageHost(server_->pageBaseURL());
        config.setCAFile(server_->caFilePath());
    }
    testshop::TestShopServer& server() { return *server_; }
    std::string web(const std::string& path) const { return server_->webBaseURL() + path; }

    void script(const std::string& path, std::string body, std::string type = "application/json") {
        testshop::ScriptedReply reply;
        reply.body = std::move(body);
        reply.contentType = std::move(type);
        server_->scriptReply(path, reply);
    }

    // Sends through the given call and runs the main loop until a block answers.
    template <class Send>
    Outcome wait(Send send) {
        auto outcome = std::make_shared<Outcome>();
        send(
            [outcome](const Value& object) {
                outcome->done = true;
                outcome->calls++;
                outcome->object = object;
            },
            [outcome](const std::shared_ptr<NSError>& error) {
                outcome->done = true;
                outcome->calls++;
                outcome->error = error;
            });
        EXPECT_TRUE(RunLoop::main().runUntil([outcome] { return outcome->done; }, 30));
        RunLoop::main().runPending();  // a second answer would show here
        return *outcome;
    }

private:
    static inline testshop::TestShopServer* server_ = nullptr;
};
