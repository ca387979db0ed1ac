#pragma once
// The paces feedback is sent at, from a flood to a person's, with what a burst and a rate let
// through of each: senders without a sign-in and customers are held to the same figures.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ClientRate.h"

namespace testshop {

struct FeedbackPace {
    const char* what;
    int sends;
    std::vector<std::int64_t> gaps;  // seconds after each send, in turn
    std::size_t taken;
};

inline std::vector<FeedbackPace> feedbackPaces(const ClientRateLimits& rate) {
    return {
        {"forty at once", 40, {0}, rate.burst},
        {"one a second for two minutes", 120, {1}, rate.burst + 119 * rate.perMinute / 60},
        {"a person writing every ten minutes for an hour", 7, {600}, 7},
        {"a person sending twice, a minute apart, four times an hour", 8, {60, 840}, 8},
    };
}

// Sends at the pace, moving the shop's clock after each send; every refusal must be the
// rate's. Answers the texts taken, in order.
template <class Send>
std::vector<std::string> sendAtPace(const FeedbackPace& pace, std::atomic<std::int64_t>& clock, Send send,
                                    const char* tooOften) {
    std::vector<std::string> taken;
    for (int i = 0; i < pace.sends; ++i) {
        auto info = std::string(pace.what) + " " + std::to_string(i);
        nlohmann::json reply = send(info);
        if (reply["Code"] == 200) {
            taken.push_back(info);
        } else {
            EXPECT_EQ(reply["Code"], 423) << pace.what << ": " << reply.dump();
            EXPECT_EQ(reply["Message"], tooOften) << pace.what;
        }
        clock += pace.gaps[std::size_t(i) % pace.gaps.size()];
    }
    EXPECT_EQ(taken.size(), pace.taken) << pace.what;
    return taken;
}

}  // namespace testshop
