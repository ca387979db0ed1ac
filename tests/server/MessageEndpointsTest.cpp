// The message centre's endpoint and the customer-service chat service: paging checks, whose
// messages a customer sees, the test route that adds one, and the scripted agent's answers.

#include "ShopServerFixture.h"

namespace testshop {
namespace {

// Every message-centre request goes out as a signed form carrying CusNo, Skip and Take.
class MessageEndpointsTest : public ShopServerFixture {
protected:
    nlohmann::json page(const std::string& cusNo, const std::string& skip, const std::string& take) {
        return postForm("/Account/MessageCenter",
                        signedForm("/Account/MessageCenter", {{"CusNo", cusNo}, {"Skip", skip}, {"Take", take}}));
    }
};

TEST_F(MessageEndpointsTest, PagesAreCheckedAndHoldOnlyTheSignedInCustomersMessages) {
    struct Case {
        const char* cusNo;
        const char* skip;
        const char* take;
        int code;
        std::size_t count;
    };
    signIn(kOtherPhone, kOtherPassword);
    // Signed in as customer 10002, who has four messages: skip 2 leaves 2 and skip 10 leaves none.
    // Asking for 10001 gives 421. A negative or non-numeric Skip, or a Take of 0 or 51, gives 400.
    for (auto c : {Case{"10002", "0", "10", 200, 4}, Case{"10002", "2", "10", 200, 2}, Case{"10002", "10", "10", 200, 0},
                   Case{"10001", "0", "10", 421, 0}, Case{"10002", "-1", "10", 400, 0}, Case{"10002", "0", "0", 400, 0},
                   Case{"10002", "0", "51", 400, 0}, Case{"10002", "x", "10", 400, 0}}) {
        SCOPED_TRACE(std::string(c.cusNo) + " " + c.skip + " " + c.take);
        auto reply = page(c.cusNo, c.skip, c.take);
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
        if (c.code == 200) {
            EXPECT_EQ(reply["Data"].size(), c.count);
        }
    }
    auto first = page("10002", "0", "1")["Data"][0];
    EXPECT_EQ(first["Title"], "双十二返场 满199减50");
    // The display time keeps only the month, day, hour and minute.
    EXPECT_EQ(first["CreateTimeStr"], "01-13 12:00");  // two days before the shop's clock, 15 January 2027
    EXPECT_EQ(first["Action"]["ActionData"]["ActionType"], 90);
    // Without a session token the same request gets 420 instead of a page.
    sessionToken.clear();
    EXPECT_EQ(page("10002", "0", "10")["Code"], 420);
}

TEST_F(MessageEndpointsTest, TheTestRouteAddsAMessageWhoseActionIsWrittenOutWhenAskedFor) {
    // The test route takes plain, unsigned params. Action is JSON text whose Web Url is a page
    // path under /pages/.
    auto added = envelopeOf(web->Post("/_test/message", httplib::Params{{"CusNo", "10002"},
                                                                        {"Title", "新品到货"},
                                                                        {"MsgType", "2"},
                                                                        {"CreateTimeStr", "2027-01-15 08:00"},
                                                                        {"Action", R"({"Web":{"Url":"/pages/notice/member-day.html"}})"}}));
    ASSERT_EQ(added["Code"], 200) << added.dump();
    // Refused: an unknown CusNo, a missing Title, and an Action that is not valid JSON.
    for (auto bad : {httplib::Params{{"CusNo", "99"}, {"Title", "x"}}, httplib::Params{{"CusNo", "10002"}},
                     httplib::Params{{"CusNo", "10002"}, {"Title", "x"}, {"Action", "{"}}})
        EXPECT_EQ(envelopeOf(web->Post("/_test/message", bad))["Code"], 400);
    // Signing in only after adding the message shows it is stored, not tied to a session.
    signIn(kOtherPhone, kOtherPassword);
    auto newest = page("10002", "0", "10")["Data"][0];
    EXPECT_EQ(newest["Title"], "新品到货");
    // The leading /pages/ of the stored path is replaced with the server's page base URL.
    EXPECT_EQ(newest["Action"]["ActionData"]["Url"], server->pageBaseURL() + "notice/member-day.html");
}

TEST_F(MessageEndpointsTest, TheChatServiceGreetsAndAnswersByKeyword) {
    struct Case {
        httplib::Params fields;
        int code;
        const char* answerStart;
    };
    // Text and GoodsTitle each make a valid request alone, while SettingId is required. 1503 bytes
    // of 'a' is refused, the same size as 501 three-byte UTF-8 characters.
    for (auto& c : std::vector<Case>{
             {{{"SettingId", "s"}, {"Text", "怎么退货"}}, 200, "收货7天内"},
             {{{"SettingId", "s"}, {"Text", "随便问问"}}, 200, "收到，小薇"},
             {{{"SettingId", "s"}, {"GoodsTitle", "奶粉"}}, 200, "您咨询的「奶粉」"},
             {{{"SettingId", "s"}}, 400, ""},
             {{{"Text", "在吗"}}, 400, ""},
             {{{"SettingId", "s"}, {"Text", std::string(501 * 3, 'a')}}, 400, ""},
         }) {
        auto reply = envelopeOf(web->Post("/Chat/Send", c.fields));
        EXPECT_EQ(reply["Code"], c.code) << reply.dump();
        if (c.code == 200) {
            // rfind with position 0 can only match at the start, so this is a starts-with check.
            EXPECT_EQ(reply["Data"][0]["Text"].get<std::string>().rfind(c.answerStart, 0), 0u) << reply.dump();
        }
    }
    // Opening a chat needs only SettingId. The reply's first entry names the agent.
    auto greeting = envelopeOf(web->Post("/Chat/Open", httplib::Params{{"SettingId", "s"}}));
    EXPECT_EQ(greeting["Data"][0]["Name"], "韦尔莫客服小薇");
}

}  // namespace
}  // namespace testshop
