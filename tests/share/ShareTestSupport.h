#pragma once
// A headless window with a fresh share library, and answers collected from callbacks.

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/HeadlessHost.h"
#include "kits/hud/ProgressHUD.h"
#include "kits/share/ShareLibrary.h"
#include "kits/share/URLSchemeShareLibrary.h"
#include "testing/UIDriver.h"

// One answer of a user request.
struct UserAnswer {
    SocialResponseState state = SocialResponseState::Begin;
    std::shared_ptr<SocialUser> user;
    std::shared_ptr<NSError> error;
};

class ShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShareLibrary::reset();
        URLSchemeShareLibrary::reset();
    }
    void TearDown() override {
        ProgressHUD::dismiss();
        ShareLibrary::reset();
    }

    // A handler that keeps its answer in *answer.
    static ShareLibrary::UserHandler keep(std::optional<UserAnswer>& answer) {
        return [&answer](SocialResponseState state, std::shared_ptr<SocialUser> user, std::shared_ptr<NSError> error) {
            answer = UserAnswer{state, std::move(user), std::move(error)};
        };
    }

    HeadlessHost host;
    UIDriver driver{host};
};
