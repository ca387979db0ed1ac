/*
 * Tests HTTPClient against a LocalServer on loopback: GET query encoding, form, JSON and multipart
 * POST bodies, error domains, codes and descriptions, time-outs, and the rule that completions
 * arrive later on the main run loop. SetUp installs routes that echo back what arrived, answer
 * with non-JSON, an empty body, a 404, an oversized body, or nothing until teardown. wait() hands
 * a pair of completion blocks to a send function and spins the main loop until one of them has
 * filled an Outcome. Query-string building and multipart file parts are also tested on their own.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "LocalServer.h"
#include "foundation/JSON.h"
#include "foundation/RunLoop.h"
#include "net/HTTPClient.h"

namespace {

// Encodes a Value as JSON text, or "null" when it cannot be encoded.
std::string json(const Value& value) { return JSONSerialization::encode(value).value_or("null"); }

// What a request brought back: the decoded reply or the error, and the thread it came on.
struct Outcome {
    bool done = false;
    Value object;
    std::shared_ptr<NSError> error;
    long status = 0;
    std::thread::id thread;
};

// Fixture that owns the local server and the client each test uses.
class HTTPClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A real clock, so that runUntil's 20-second limit and the client's time-out count real
        // time.
        RunLoop::main().setClock(std::make_shared<SystemClock>());
        // Echoes method, query or form params, multipart parts, raw body and Content-Type as JSON,
        // so a test can read what actually arrived.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            auto params = Value::mutableDictionary();
            for (auto& [k, v] : req.params) params.set(k, Value(v));
            auto files = Value::mutableArray();
            for (auto& [k, f] : req.files)
                files.add(Value::dictionary({{"name", Value(f.name)},
                                             {"fileName", Value(f.filename)},
                                             {"type", Value(f.content_type)},
                                             {"content", Value(f.content)}}));
            res.set_content(json(Value::dictionary({{"method", Value(req.method)},
                                                    {"params", params},
                                                    {"files", files},
                                                    {"body", Value(req.body)},
                                                    {"contentType", Value(req.get_header_value("Content-Type"))}})),
                            "application/json");
        };
        server.http().Get("/echo", echo);
        server.http().Post("/echo", echo);
        server.http().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>not json</html>", "text/html");
        });
        server.http().Get("/empty", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("", "application/json");
        });
        server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content(R"({"Code":404})", "application/json");
        });
        // A 2 << 20 = 2,097,152-character JSON string, quoted so it is valid JSON and the only
        // thing wrong with it is its length.
        server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("\"" + std::string(2 << 20, 'x') + "\"", "application/json");
        });
        // Never answers on its own; the server's destructor releases it at teardown.
        server.http().Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
            server.holdUntilReleased();
            res.set_content("{}", "application/json");
        });
        server.start();
    }

    Outcome wait(const std::function<void(HTTPSuccessBlock, HTTPFailureBlock)>& send) {
        // Shared with both blocks, so that a completion arriving after runUntil gives up still has
        // an Outcome to write to.
        auto outcome = std::make_shared<Outcome>();
        send(
            [outcome](const HTTPResponse& response, const Value& object) {
                outcome->done = true;
                outcome->object = object;
                outcome->status = response.statusCode;
                outcome->thread = std::this_thread::get_id();
            },
            [outcome](const HTTPResponse& response, const std::shared_ptr<NSError>& error) {
                outcome->done = true;
                outcome->error = error;
                outcome->status = response.statusCode;
                outcome->thread = std::this_thread::get_id();
            });
        // Fails the test when neither block has run within 20 seconds; the Outcome is returned
        // either way.
        EXPECT_TRUE(RunLoop::main().runUntil([outcome] { return outcome->done; }, 20));
        return *outcome;
    }

    Outcome get(const std::string& path, const Value& parameters = Value(), std::shared_ptr<HTTPClient> c = nullptr) {
        if (!c) c = client;
        // The references are used only inside this call, because wait calls send at once.
        return wait([&](auto ok, auto fail) { c->GET(server.url(path), parameters, ok, fail); });
    }

    LocalServer server;
    std::shared_ptr<HTTPClient> client = HTTPClient::client();
};

TEST_F(HTTPClientTest, GetSendsParametersInTheQueryAndDecodesTheReply) {
    // The space, & and = and ? must be escaped, or the server would split the value; the number
    // comes back as the text "2".
    auto outcome = get("/echo", Value::dictionary({{"Word", Value("红 色&=?")}, {"PageNo", Value(2)}}));
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    EXPECT_EQ(outcome.status, 200);
    EXPECT_EQ(outcome.object["method"].text(), "GET");
    EXPECT_EQ(outcome.object["params"]["Word"].text(), "红 色&=?");
    EXPECT_EQ(outcome.object["params"]["PageNo"].text(), "2");
    // The completion runs on the test's own thread, which is the main loop's.
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

TEST_F(HTTPClientTest, PostsEncodeTheBodyByTheSerializer) {
    Value parameters = Value::dictionary({{"CusNo", Value("12")}, {"Num", Value(10)}, {"Name", Value("张 三")}});

    auto form = wait([&](auto ok, auto fail) { client->POST(server.url("/echo"), parameters, ok, fail); });
    ASSERT_FALSE(form.error);
    // The default serializer sends a URL-encoded form that the server parses back into params.
    EXPECT_EQ(form.object["contentType"].text(), "application/x-www-form-urlencoded");
    EXPECT_EQ(form.object["params"]["Name"].text(), "张 三");
    EXPECT_EQ(form.object["params"]["Num"].text(), "10");

    // The serializer stays JSON for this client's later requests.
    client->setRequestSerializer(HTTPRequestSerializer::JSON);
    auto sent = wait([&](auto ok, auto fail) { client->POST(server.url("/echo"), parameters, ok, fail); });
    ASSERT_FALSE(sent.error);
    EXPECT_EQ(sent.object["contentType"].text(), "application/json");
    // Decoding the raw body gives back the same dictionary, types included.
    EXPECT_EQ(JSONSerialization::decode(sent.object["body"].text()), parameters);
}

TEST_F(HTTPClientTest, MultipartSendsFieldsAndFilesWithNameFileNameAndType) {
    auto outcome = wait([&](auto ok, auto fail) {
        client->POST(
            server.url("/echo"), Value::dictionary({{"CusNo", Value(7)}}),
            [](MultipartFormData& form) {
                // A length of 10 keeps the embedded NUL, so the check below proves binary data
                // arrives whole, and the type string is sent exactly as given.
                form.appendPartWithFileData(std::string("\x01jpeg\0data", 10), "PhyPath", "IMG1.PNG", "applicaiton/json");
            },
            ok, fail);
    });
    ASSERT_FALSE(outcome.error) << outcome.error->description();
    Value files = outcome.object["files"];  // the server lists fields among the parts
    ASSERT_EQ(files.count(), 2u);
    // The order of the parts is not fixed, so each is picked by name.
    Value field = files[0]["name"].text() == "CusNo" ? files[0] : files[1];
    Value file = files[0]["name"].text() == "PhyPath" ? files[0] : files[1];
    EXPECT_EQ(field["content"].text(), "7");
    EXPECT_EQ(field["fileName"].text(), "");
    EXPECT_EQ(file["fileName"].text(), "IMG1.PNG");
    EXPECT_EQ(file["type"].text(), "applicaiton/json");
    EXPECT_EQ(file["content"].text(), std::string("\x01jpeg\0data", 10));
}

TEST_F(HTTPClientTest, FailuresCarryDomainCodeAndASayingDescription) {
    struct Case {
        std::string url;
        std::string domain;
        long code;
        std::string saying;
    };
    std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/echo";
    // Non-JSON and empty bodies fail as corrupt data, a 404 fails even with a JSON body, 2 MiB is
    // over the 1 MiB cap set below, a closed port refuses the connection, and an ftp URL is
    // refused before sending.
    const Case cases[] = {
        {server.url("/plain"), NSCocoaErrorDomain, NSPropertyListReadCorruptError, "not JSON"},
        {server.url("/empty"), NSCocoaErrorDomain, NSPropertyListReadCorruptError, "not JSON"},
        {server.url("/missing"), NSURLErrorDomain, NSURLErrorBadServerResponse, "not found (404)"},
        {server.url("/big"), NSURLErrorDomain, NSURLErrorDataLengthExceedsMaximum, "larger than"},
        {refused, NSURLErrorDomain, NSURLErrorCannotConnectToHost, "Could not connect"},
        {"ftp://127.0.0.1/file", NSURLErrorDomain, NSURLErrorUnsupportedURL, "not supported"},
    };
    // 1 << 20 = 1,048,576 bytes, below the 2,097,152 that /big sends.
    client->setMaximumResponseLength(1 << 20);
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto outcome = wait([&](auto ok, auto fail) { client->GET(c.url, Value(), ok, fail); });
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->domain(), c.domain);
        EXPECT_EQ(outcome.error->code(), c.code);
        EXPECT_NE(outcome.error->localizedDescription().find(c.saying), std::string::npos)
            << outcome.error->localizedDescription();
    }
}

TEST_F(HTTPClientTest, ARequestThatGetsNoAnswerEndsAtItsTimeOut) {
    // 0.3 s is much shorter than /hold's wait, which lasts until teardown.
    client->setTimeoutInterval(0.3);
    auto outcome = get("/hold");
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), NSURLErrorTimedOut);
    EXPECT_EQ(outcome.error->localizedDescription(), "The request timed out.");
}

TEST_F(HTTPClientTest, CompletionsWaitForTheMainLoop) {
    bool done = false;
    client->GET(server.url("/echo"), Value(), [&](const HTTPResponse&, const Value&) { done = true; }, nullptr);
    EXPECT_FALSE(done);  // nothing runs inside the call
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return done; }, 20));
}

// A date cannot be written as JSON, so the body fails to encode and the write error reaches the
// failure block.
TEST_F(HTTPClientTest, AnUnsentJSONBodyFailsWithoutARequest) {
    client->setRequestSerializer(HTTPRequestSerializer::JSON);
    auto outcome = wait([&](auto ok, auto fail) {
        client->POST(server.url("/echo"), Value::dictionary({{"When", Value::date(0)}}), ok, fail);
    });
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code(), NSPropertyListWriteInvalidError);
}

TEST(HTTPClientQueryString, EncodesTheWayFormsDo) {
    struct Case {
        Value parameters;
        std::string query;
    };
    // Keys come out sorted, null gives a bare key, true gives 1, arrays repeat key[] and nested
    // dictionaries give key[sub], with brackets, & and UTF-8 all percent-encoded.
    const Case cases[] = {
        {Value(), ""},
        {Value::dictionary({{"b", Value(2)}, {"a", Value("x y")}}), "a=x%20y&b=2"},
        {Value::dictionary({{"k", Value::null()}}), "k"},
        {Value::dictionary({{"f", Value::boolean(true)}, {"d", Value(1.5)}}), "d=1.5&f=1"},
        {Value::dictionary({{"list", Value::array({Value(1), Value(2)})}}), "list%5B%5D=1&list%5B%5D=2"},
        {Value::dictionary({{"m", Value::dictionary({{"x", Value("&")}})}}), "m%5Bx%5D=%26"},
        {Value::dictionary({{"名", Value("值")}}), "%E5%90%8D=%E5%80%BC"},
    };
    for (auto& c : cases) EXPECT_EQ(HTTPClient::queryString(c.parameters), c.query) << c.parameters.description();
}

TEST(MultipartFormDataTest, AFileThatCannotBeReadAddsNoPart) {
    MultipartFormData form;
    std::shared_ptr<NSError> error;
    // The error pointer is optional; given one, it receives the no-such-file code and the form
    // stays empty.
    EXPECT_FALSE(form.appendPartWithFileURL("/no/such/file.jpg", "PhyPath", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFileReadNoSuchFileError);
    EXPECT_TRUE(form.parts().empty());
    EXPECT_FALSE(form.appendPartWithFileURL("/tmp", "PhyPath"));  // a folder is not a file
}

}  // namespace
