// Clients that try to take the whole shop, or the payment service, for themselves: one
// address holding every connection, connections that never send a byte, uploads sent
// slowly, heads past their bound. Real sockets against the in-process shop; "another
// client" is another loopback address (127.0.0.2, 127.0.0.3, ...).

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ClientShare.h"
#include "GatedHttpServer.h"
#include "tests/support/LoopbackConnection.h"
#include "ShopServerFixture.h"

namespace testshop {
namespace {

bool sendAll(int fd, const std::string& bytes) {
    return send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// What the server sends until it closes the connection; `closed` says it did within the
// failure deadline.
std::string readToEnd(int fd, bool& closed, int deadlineSeconds = 30) {
    timeval wait{deadlineSeconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string got;
    char buffer[4096];
    for (;;) {
        auto n = recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            got.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        closed = n == 0;
        return got;
    }
}

// One whole reply on a connection that stays open: its head and the body its length states.
std::string readOneReply(int fd) {
    timeval wait{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string got;
    char buffer[4096];
    for (;;) {
        auto headEnd = got.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            auto stated = got.find("Content-Length: ");
            std::size_t length = stated < headEnd ? std::stoul(got.substr(stated + 16)) : 0;
            if (got.size() >= headEnd + 4 + length) return got;
        }
        auto n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return got;
        got.append(buffer, static_cast<std::size_t>(n));
    }
}

// One request on a fresh connection from the address, read to its end.
std::string askFrom(const std::string& from, int port, const std::string& request) {
    int fd = connectFrom(from, port);
    if (fd < 0) return "no connection";
    bool closed = false;
    auto reply = sendAll(fd, request) ? readToEnd(fd, closed) : "not sent";
    close(fd);
    return reply;
}

const std::string kVersionRequest = "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";

bool answeredWith200(const std::string& reply) { return reply.rfind("HTTP/1.1 200", 0) == 0; }

// An upload of the body to a path the shop does not know, on a connection that ends with it.
std::string unknownPathUpload(const std::string& body) {
    return "POST /No/SuchPath HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\n"
           "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The shop's answer to such an upload once whole.
bool answeredUnknownPath(const std::string& reply) {
    return answeredWith200(reply) && reply.find("\"Code\":404") != std::string::npos;
}

// Waits, up to a failure deadline, until the server has closed `expected` of the
// connections; answers which it closed.
std::vector<bool> closedByServer(const std::vector<int>& fds, std::size_t expected) {
    std::vector<bool> closed(fds.size(), false);
    std::size_t count = 0;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (count < expected && std::chrono::steady_clock::now() < giveUp) {
        std::vector<pollfd> watched;
        for (int fd : fds) watched.push_back({fd, POLLIN | POLLRDHUP, 0});
        if (poll(watched.data(), watched.size(), 100) <= 0) continue;
        count = 0;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            closed[i] = closed[i] || (watched[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
            count += closed[i];
        }
    }
    // Those left open stay open: nothing more is in flight once the expected ones closed.
    std::vector<pollfd> watched;
    for (int fd : fds) watched.push_back({fd, POLLIN | POLLRDHUP, 0});
    poll(watched.data(), watched.size(), 0);
    for (std::size_t i = 0; i < fds.size(); ++i)
        closed[i] = closed[i] || (watched[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
    return closed;
}

void closeAll(std::vector<int>& fds) {
    for (int fd : fds)
        if (fd >= 0) close(fd);
    fds.clear();
}

// Two uploads of 120 KB to a path the shop does not know, 100 KB of each sent, from the two
// addresses given, where the spool has room for one: the refused one's reply, and the kept
// one, whose last 20 KB `finish` sends.
struct TwoHalfSentUploads {
    TwoHalfSentUploads(int port, const std::string& first, const std::string& second) {
        for (const auto& from : {first, second}) {
            uploads.push_back(connectFrom(from, port));
            EXPECT_TRUE(sendAll(uploads.back(), request.substr(0, part)));
        }
        auto refused = closedByServer(uploads, 1);
        EXPECT_NE(refused[0], refused[1]) << "exactly one is refused";
        kept = refused[0] ? uploads[1] : uploads[0];
        bool closed = false;
        refusal = readToEnd(refused[0] ? uploads[0] : uploads[1], closed);
    }
    ~TwoHalfSentUploads() { closeAll(uploads); }
    // The kept one's answer once it is whole.
    std::string finish() {
        EXPECT_TRUE(sendAll(kept, request.substr(part)));
        bool closed = false;
        return readToEnd(kept, closed);
    }
    static bool unknownPath(const std::string& reply) { return answeredUnknownPath(reply); }

    const std::string body = std::string(120000, 'x');
    const std::string request = unknownPathUpload(body);
    const std::size_t part = request.size() - 20000;
    std::vector<int> uploads;
    int kept = -1;
    std::string refusal;
};

TEST(ConnectionGate, OneAddressCannotHoldEveryConnection) {
    ServerOptions options;
    options.maxConnections = 40;
    options.maxConnectionsPerClient = 8;
    options.requestReadLimitMs = 120000;  // nothing is cut for time here: only for room
    options.firstByteLimitMs = 120000;
    TestShopServer server(options);
    server.start();
    struct Listener {
        const char* name;
        int port;
    } listeners[] = {{"web", server.webPort()}, {"order", server.orderPort()}};
    for (auto& listener : listeners) {
        SCOPED_TRACE(listener.name);
        // One address opens far more connections than the gate keeps, and sends nothing.
        std::vector<int> greedy;
        for (int i = 0; i < 100; ++i) {
            greedy.push_back(connectFrom("127.0.0.2", listener.port));
            ASSERT_GE(greedy.back(), 0);
        }
        // Other addresses, which connected after all of them, are served.
        for (int client = 3; client < 13; ++client) {
            if (listener.port == server.webPort()) {
                auto reply = askFrom("127.0.0." + std::to_string(client), listener.port, kVersionRequest);
                EXPECT_TRUE(answeredWith200(reply)) << "client " << client << ": " << reply.substr(0, 80);
            } else {
                httplib::SSLClient order("127.0.0.1", listener.port);
                order.set_interface("127.0.0." + std::to_string(client));
                order.set_ca_cert_path(server.caFilePath().c_str());
                order.enable_server_certificate_verification(true);
                order.set_read_timeout(30, 0);
                auto reply = order.Get("/Version/ios?apptype=0");
                EXPECT_TRUE(reply && reply->status == 200)
                    << "client " << client << ": " << (reply ? reply->body : httplib::to_string(reply.error()));
            }
        }
        // The greedy address keeps its newest eight; the older ones made room.
        std::vector<bool> olderOnes(greedy.size(), false);
        std::fill(olderOnes.begin(), olderOnes.begin() + 92, true);
        EXPECT_EQ(closedByServer(greedy, 92), olderOnes);

        // When the gate is full, the longest waiting connection makes room for a newcomer,
        // whatever its address.
        std::vector<int> fillers;
        for (int address = 3; address < 7; ++address)
            for (int i = 0; i < 8; ++i) {
                fillers.push_back(connectFrom("127.0.0." + std::to_string(address), listener.port));
                ASSERT_GE(fillers.back(), 0);
            }
        if (listener.port == server.webPort()) {
            EXPECT_TRUE(answeredWith200(askFrom("127.0.0.20", listener.port, kVersionRequest)));
        } else {
            int fd = connectFrom("127.0.0.20", listener.port);
            ASSERT_TRUE(sendAll(fd, "\x16\x03\x01"));  // a handshake begun: the gate keeps it
            fillers.push_back(fd);
        }
        auto oldest = closedByServer({greedy[92]}, 1);
        EXPECT_TRUE(oldest[0]) << "the longest waiting connection was kept";
        EXPECT_EQ(closedByServer(fillers, 0), std::vector<bool>(fillers.size(), false));
        closeAll(greedy);
        closeAll(fillers);
    }
}

TEST(ConnectionGate, ANewConnectionThatSendsNothingIsCutSoon) {
    ServerOptions options;
    options.firstByteLimitMs = 100;
    options.requestReadLimitMs = 120000;
    TestShopServer server(options);
    server.start();
    for (int port : {server.webPort(), server.orderPort()}) {
        int silent = connectFrom("127.0.0.2", port);
        int begun = connectFrom("127.0.0.2", port);
        ASSERT_TRUE(sendAll(begun, port == server.webPort() ? "GET /Version/ios HTTP/1.1\r\n" : "\x16\x03\x01"));
        bool closed = false;
        EXPECT_EQ(readToEnd(silent, closed), "");
        EXPECT_TRUE(closed) << "port " << port;
        // One that has begun its request has the whole read limit.
        EXPECT_FALSE(closedByServer({begun}, 0)[0]) << "port " << port;
        close(silent);
        close(begun);
    }
}

TEST(ConnectionGate, EveryHeadPastItsBoundAndEveryBodyPastTheUploadBoundIsRefused) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;
    TestShopServer server(options);
    server.start();
    const std::string longHeader = "X-Long: " + std::string(76 * 1024, 'a') + "\r\n";
    struct Case {
        const char* name;
        std::string sent;
        const char* status;
    } cases[] = {
        {"a whole long head in one piece", "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n" + longHeader + "\r\n",
         "HTTP/1.1 431"},
        {"a long head never ended", "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n" + longHeader, "HTTP/1.1 431"},
        {"a body past the upload bound",
         "POST /Common/UploadImg HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
         "Content-Length: 17000000\r\n\r\n--b\r\n",
         "HTTP/1.1 413"},
        {"a body of no stated length",
         "POST /Account/Login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
         "Transfer-Encoding: chunked\r\n\r\n5\r\n{\"a\":",
         "HTTP/1.1 411"},
    };
    for (auto& c : cases) {
        int fd = connectFrom("127.0.0.2", server.webPort());
        ASSERT_GE(fd, 0);
        (void)sendAll(fd, c.sent);
        bool closed = false;
        auto reply = readToEnd(fd, closed);
        close(fd);
        EXPECT_EQ(reply.substr(0, 12), c.status) << c.name << ": " << reply.substr(0, 80);
        EXPECT_NE(reply.find("\"Code\":400"), std::string::npos) << c.name << ": " << reply.substr(0, 200);
        EXPECT_TRUE(closed) << c.name;
    }
    EXPECT_TRUE(answeredWith200(askFrom("127.0.0.3", server.webPort(), kVersionRequest)));
}

TEST(ConnectionGate, AConnectionPastItsDeadlineIsClosedAndNothingOfItIsTakenAsARequest) {
    ServerOptions options;
    options.requestReadLimitMs = 300;
    TestShopServer server(options);
    server.start();
    struct Case {
        const char* name;
        std::size_t declared, sent;  // body bytes
    } cases[] = {{"a head never ended", 0, 0}, {"a small body not all sent", 1000, 10}, {"a large body not all sent", 200000, 70000}};
    for (auto& c : cases) {
        int fd = connectFrom("127.0.0.2", server.webPort());
        ASSERT_GE(fd, 0);
        std::string head = "POST /Account/Login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n";
        if (c.declared) head += "Content-Length: " + std::to_string(c.declared) + "\r\n\r\n";
        ASSERT_TRUE(sendAll(fd, head + std::string(c.sent, ' ')));
        bool closed = false;
        auto reply = readToEnd(fd, closed);
        EXPECT_EQ(reply, "") << c.name;
        EXPECT_TRUE(closed) << c.name;
        close(fd);
    }
}

// A shop with few workers and the demo data; requests read slowly do not wait for time-outs.
class SlowUploads : public ShopServerFixture {
protected:
    void configure(ServerOptions& options) override {
        options.listenerWorkers = 2;
        options.requestReadLimitMs = 120000;
    }
    void SetUp() override {
        ShopServerFixture::SetUp();
        web->set_read_timeout(30, 0);
    }

    // A multipart upload of the picture as the app sends it, whole.
    std::string uploadRequest(const std::string& picture) {
        std::string body = "--gate\r\nContent-Disposition: form-data; name=\"PhyPath\"; filename=\"big.png\"\r\n"
                           "Content-Type: image/png\r\n\r\n" +
                           picture + "\r\n--gate--\r\n";
        return "POST /Common/UploadImg?FileType=HEADIMG HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + sessionToken +
               "\r\nContent-Type: multipart/form-data; boundary=gate\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\n\r\n" + body;
    }
};

TEST_F(SlowUploads, HoldNoWorkerAndArriveWhole) {
    signIn(kDemoPhone, kDemoPassword);
    // A picture well past what the gate keeps in memory, every byte telling its place.
    std::string filler;
    for (int i = 0; filler.size() < 300000; ++i) filler += std::to_string(i) + ",";
    const std::string picture = pngOfSize(64, 64).insert(33, pngChunk("tEXt", std::string("Note\0", 5) + filler));
    const std::string request = uploadRequest(picture);
    // More uploads than workers, each stopped part way through its body.
    std::vector<int> uploads;
    for (int i = 0; i < 6; ++i) {
        uploads.push_back(connectFrom("127.0.0." + std::to_string(2 + i), server->webPort()));
        ASSERT_TRUE(sendAll(uploads.back(), request.substr(0, 100000)));
    }
    // Others are answered meanwhile.
    for (int i = 0; i < 3; ++i) {
        auto reply = envelopeOf(web->Get("/Version/ios?apptype=0"));
        EXPECT_EQ(reply["Code"], 200);
    }
    // The rest arrives and the picture is kept byte for byte.
    ASSERT_TRUE(sendAll(uploads[0], request.substr(100000)));
    timeval wait{30, 0};
    setsockopt(uploads[0], SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string reply;
    char buffer[4096];
    while (reply.find("}") == std::string::npos) {
        auto n = recv(uploads[0], buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ASSERT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply;
    auto envelope = nlohmann::json::parse(reply.substr(reply.find("\r\n\r\n") + 4), nullptr, false);
    ASSERT_EQ(envelope["Code"], 200) << envelope.dump();
    auto address = envelope["Data"].get<std::string>();
    auto stored = web->Get(address.substr(server->webBaseURL().size() - 1).c_str());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->body == picture) << "stored " << stored->body.size() << " bytes of " << picture.size();
    closeAll(uploads);
}

TEST(ConnectionGate, SpooledBodiesShareABudgetAndGiveItBackWhenAnswered) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;
    options.maxSpooledBytes = 150000;
    TestShopServer server(options);
    server.start();
    // The budget holds one of two uploads from two addresses.
    TwoHalfSentUploads two(server.webPort(), "127.0.0.2", "127.0.0.3");
    EXPECT_EQ(two.refusal.substr(0, 12), "HTTP/1.1 503") << two.refusal.substr(0, 80);
    EXPECT_NE(two.refusal.find("no room"), std::string::npos) << two.refusal;
    // The kept one is answered once whole (the shop knows no such path), and its room is
    // given back for the next.
    EXPECT_TRUE(two.unknownPath(two.finish()));
    EXPECT_TRUE(two.unknownPath(askFrom("127.0.0.4", server.webPort(), two.request)));
}

TEST(ConnectionGate, ThePaymentServiceAnswersWhileClientsTrickle) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;
    TestShopServer server(options);
    server.start();
    const int port = std::stoi(server.paymentsBaseURL().substr(server.paymentsBaseURL().rfind(':') + 1));
    // Many clients, each sending a byte of a request head now and then.
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(connectFrom("127.0.0." + std::to_string(2 + i % 4), port));
        ASSERT_GE(slow.back(), 0);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string head = "POST /alipay/order HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        for (std::size_t at = 0; !done; ++at) {
            for (int fd : slow) (void)send(fd, at < head.size() ? &head[at] : "a", 1, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the attacker's pace
        }
    });
    httplib::Client payments("127.0.0.1", port);
    payments.set_read_timeout(30, 0);
    auto reply = payments.Post("/alipay/order", "order_string=nothing", "application/x-www-form-urlencoded");
    done = true;
    trickle.join();
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(nlohmann::json::parse(reply->body, nullptr, false)["Code"], 400) << reply->body;
    closeAll(slow);
}

// What the server answered to one request on a fresh connection from the address, over
// TLS when a CA file is given, read until it closed (`closed`) or the failure deadline.
struct Exchange {
    std::string reply;
    bool closed = false;
};

Exchange exchangeOverTls(int fd, const std::string& caFile, const std::string& request) {
    Exchange result;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free);
    SSL_CTX_load_verify_locations(context.get(), caFile.c_str(), nullptr);
    SSL_CTX_set_verify(context.get(), SSL_VERIFY_PEER, nullptr);
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context.get()), SSL_free);
    SSL_set_fd(ssl.get(), fd);
    if (SSL_connect(ssl.get()) != 1 ||
        SSL_write(ssl.get(), request.data(), static_cast<int>(request.size())) != static_cast<int>(request.size())) {
        ERR_clear_error();
        result.reply = "no TLS session";
        return result;
    }
    char buffer[4096];
    for (;;) {
        int got = SSL_read(ssl.get(), buffer, sizeof buffer);
        if (got > 0) {
            result.reply.append(buffer, static_cast<std::size_t>(got));
            continue;
        }
        // Out of time is the only end that is not the server's close.
        result.closed = SSL_get_error(ssl.get(), got) != SSL_ERROR_WANT_READ;
        ERR_clear_error();
        return result;
    }
}

Exchange exchange(const std::string& from, int port, const std::string& caFile, const std::string& request) {
    int fd = connectFrom(from, port);
    if (fd < 0) return {"no connection", false};
    timeval wait{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    Exchange result;
    if (!caFile.empty()) {
        result = exchangeOverTls(fd, caFile, request);
    } else if (sendAll(fd, request)) {
        result.reply = readToEnd(fd, result.closed);
    }
    close(fd);
    return result;
}

// The shop's three listeners behind the gate, each with a path it answers a POST on.
struct GatedListener {
    const char* name;
    int port;
    std::string caFile;  // empty for plain HTTP
    const char* path;
};

// A shop where a worker that waited for a body would wait long.
std::unique_ptr<TestShopServer> shopWhoseWorkersWouldWaitLong() {
    ServerOptions options;
    options.requestReadLimitMs = 120000;
    auto server = std::make_unique<TestShopServer>(options);
    server->start();
    return server;
}

std::vector<GatedListener> gatedListeners(const TestShopServer& server) {
    return {
        {"web", server.webPort(), "", "/No/SuchPath"},
        {"order", server.orderPort(), server.caFilePath(), "/No/SuchPath"},
        {"payments", std::stoi(server.paymentsBaseURL().substr(server.paymentsBaseURL().rfind(':') + 1)), "",
         "/alipay/order"},
    };
}

TEST(ConnectionGate, AContentLengthThatIsNotPlainDigitsIsRefusedBeforeAWorkerWaitsForTheBody) {
    auto server = shopWhoseWorkersWouldWaitLong();
    const auto listeners = gatedListeners(*server);
    const std::string body = "order_string";  // 12 bytes
    struct Case {
        const char* lengths;  // the Content-Length lines
        bool refused;
    } cases[] = {
        {"Content-Length: +1000000\r\n", true},
        {"Content-Length: 1000000x\r\n", true},
        {"Content-Length: -1\r\n", true},
        {"Content-Length: \r\n", true},
        {"Content-Length: 0x10\r\n", true},
        {"Content-Length: 1 2\r\n", true},
        {"Content-Length: 12\r\nContent-Length: 13\r\n", true},
        {"Content-Length: 12, 13\r\n", true},
        {"Content-Length: 12,\r\n", true},
        {"Content-Length: 12\r\n", false},
        {"Content-Length: \t 12 \r\n", false},
        {"Content-Length: 12\r\ncontent-length: 12\r\n", false},
        {"Content-Length: 12, 12\r\n", false},
    };
    // All at once: a worker held by one of them would not hold up the rest.
    struct Sent {
        std::string what;
        bool refused;
        std::future<Exchange> answer;
    };
    std::vector<Sent> sent;
    for (auto& listener : listeners)
        for (auto& c : cases) {
            auto request = std::string("POST ") + listener.path +
                           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                           "Connection: close\r\n" + c.lengths + "\r\n" + body;
            sent.push_back({std::string(listener.name) + " with " + c.lengths, c.refused,
                            std::async(std::launch::async, exchange, "127.0.0.2", listener.port, listener.caFile,
                                       request)});
        }
    for (auto& s : sent) {
        auto answer = s.answer.get();
        if (s.refused) {
            EXPECT_EQ(answer.reply.substr(0, 12), "HTTP/1.1 400") << s.what << answer.reply.substr(0, 80);
            EXPECT_NE(answer.reply.find("\"Code\":400"), std::string::npos) << s.what << answer.reply;
        } else {
            EXPECT_EQ(answer.reply.substr(0, 12), "HTTP/1.1 200") << s.what << answer.reply.substr(0, 80);
        }
        EXPECT_TRUE(answer.closed) << s.what;
    }
}

// The statuses of the answers in what the server sent, interim "100 Continue" left out.
std::vector<int> answerStatuses(const std::string& reply) {
    std::vector<int> statuses;
    for (auto at = reply.find("HTTP/1.1 "); at != std::string::npos; at = reply.find("HTTP/1.1 ", at + 1)) {
        int status = std::atoi(reply.substr(at + 9, 3).c_str());
        if (status != 100) statuses.push_back(status);
    }
    return statuses;
}

TEST(ConnectionGate, EveryHeadEndsWhereTheHTTPLibraryEndsItAndABodyItWouldWaitForIsRefused) {
    auto server = shopWhoseWorkersWouldWaitLong();
    const auto listeners = gatedListeners(*server);
    const std::string form = "order_string";  // 12 bytes
    const std::string smuggled = "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n\r\n";
    struct Case {
        const char* name;
        std::string afterRequestLine;  // the rest of the head and what follows it
        std::vector<int> statuses;     // the answers, in order, before the server closes
    } cases[] = {
        // The library reads on past a bare "\n\n" to the next CR LF CR LF.
        {"a bare LF LF, then a length", "Host: x\r\nX: y\n\nContent-Length: 1000000\r\n\r\n{", {400}},
        {"a bare LF LF, then chunks", "Host: x\r\nX: y\n\nTransfer-Encoding: chunked\r\n\r\n1\r\n{", {400}},
        // It skips a line that ends in a bare LF, and so the length on it.
        {"a length on a line ending in a bare LF", "Host: x\r\nContent-Length: 12\n\r\n" + form, {400}},
        // Without a stated length it reads the body until the client closes.
        {"no length at all", "Host: x\r\nContent-Type: application/x-www-form-urlencoded\r\n\r\n" + form, {411}},
        // It fails a head at a line past 8 KB and reads on from there as a new request.
        {"a header line past 8 KB",
         "Host: x\r\nX-Long: " + std::string(8200, 'a') + "\r\nContent-Length: " + std::to_string(smuggled.size()) +
             "\r\n\r\n" + smuggled,
         {431}},
        // It answers a range it cannot serve before the body, and reads the body as a request.
        {"a range asked with a body",
         "Host: x\r\nRange: none\r\nContent-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
         {400}},
        // It inflates a compressed body in memory, however large that makes it.
        {"a compressed body", "Host: x\r\nContent-Encoding: gzip\r\nContent-Length: 12\r\n\r\n" + form, {415}},
        // It gives up on a form whose parts it cannot find without reading its body.
        {"a form of parts without a boundary",
         "Host: x\r\nContent-Type: multipart/form-data\r\nContent-Length: " + std::to_string(smuggled.size()) +
             "\r\n\r\n" + smuggled,
         {400}},
        // Honest forms are answered as before.
        {"a body sent with Expect: 100-continue",
         "Host: x\r\nExpect: 100-continue\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: 12\r\nConnection: close\r\n\r\n" + form,
         {200}},
        {"two requests on one connection",
         "Host: x\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 12\r\n\r\n" + form +
             "POST {path} HTTP/1.1\r\nHost: x\r\nContent-Length: 12\r\nConnection: close\r\n\r\n" + form,
         {200, 200}},
    };
    // All at once: a worker held by one of them would not hold up the rest.
    struct Sent {
        std::string what;
        std::vector<int> statuses;
        std::future<Exchange> answer;
    };
    std::vector<Sent> sent;
    for (auto& listener : listeners)
        for (auto& c : cases) {
            auto rest = c.afterRequestLine;
            for (auto at = rest.find("{path}"); at != std::string::npos; at = rest.find("{path}"))
                rest.replace(at, 6, listener.path);
            auto request = std::string("POST ") + listener.path + " HTTP/1.1\r\n" + rest;
            sent.push_back({std::string(listener.name) + ", " + c.name, c.statuses,
                            std::async(std::launch::async, exchange, "127.0.0.2", listener.port, listener.caFile,
                                       request)});
        }
    for (auto& s : sent) {
        auto answer = s.answer.get();
        EXPECT_EQ(answerStatuses(answer.reply), s.statuses) << s.what << ": " << answer.reply.substr(0, 300);
        EXPECT_TRUE(answer.closed) << s.what;
    }
}

// Waits, up to a failure deadline, until the peer has taken in every byte sent on the socket.
bool allTakenIn(int fd) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int unacknowledged = 0;
    while (ioctl(fd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return unacknowledged == 0;
}

TEST(ConnectionGate, AFullGateMakesRoomWithTheLongestSilentConnectionNotAnUploadUnderWay) {
    struct Crowd {
        const char* name;
        std::string sends;  // what each of the crowd sends once, after the upload has begun
    } crowds[] = {{"a crowd that sends nothing", ""},
                  {"a crowd that has begun its heads", "GET /Version/ios?apptype=0 HTTP/1.1\r\nX-Slow: a"}};
    for (auto& crowd : crowds) {
        SCOPED_TRACE(crowd.name);
        ServerOptions options;
        options.maxConnections = 40;
        options.maxConnectionsPerClient = 8;
        options.requestReadLimitMs = 120000;  // nothing is cut for time here: only for room
        options.firstByteLimitMs = 120000;
        TestShopServer server(options);
        server.start();
        const int port = server.webPort();
        // The first connection is an upload, sent slowly.
        const std::string upload = unknownPathUpload(std::string(200000, 'u'));
        int uploading = connectFrom("127.0.0.2", port);
        ASSERT_TRUE(sendAll(uploading, upload.substr(0, 50000)));
        // Then the crowd fills the gate; its last asks once and stays, and its answer tells
        // that the gate has taken every one before it.
        std::vector<int> others;
        for (int i = 0; i < 39; ++i) {
            others.push_back(connectFrom("127.0.0." + std::to_string(3 + i / 8), port));
            ASSERT_GE(others.back(), 0);
            if (i < 38) {
                ASSERT_TRUE(sendAll(others.back(), crowd.sends));
            }
        }
        ASSERT_TRUE(sendAll(others.back(), "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n\r\n"));
        char reply[4096];
        ASSERT_GT(recv(others.back(), reply, sizeof reply, 0), 0);
        ASSERT_TRUE(sendAll(others.back(), crowd.sends));
        // The upload goes on, and a newcomer finds the gate full.
        ASSERT_TRUE(sendAll(uploading, upload.substr(50000, 50000)));
        ASSERT_TRUE(allTakenIn(uploading));
        int newcomer = connectFrom("127.0.0.20", port);
        ASSERT_GE(newcomer, 0);
        EXPECT_TRUE(closedByServer({others.front()}, 1)[0]) << "the longest silent connection was kept";
        EXPECT_FALSE(closedByServer({uploading}, 0)[0]) << "the upload under way was cut";
        // The upload ends and is answered (the shop knows no such path).
        ASSERT_TRUE(sendAll(uploading, upload.substr(100000)));
        bool closed = false;
        auto answer = readToEnd(uploading, closed);
        EXPECT_TRUE(answeredUnknownPath(answer)) << answer.substr(0, 200);
        close(uploading);
        close(newcomer);
        closeAll(others);
    }
}

TEST(ConnectionGate, AnAddressAtItsShareMakesRoomWithItsSilentLongestConnectionNotAnUploadUnderWay) {
    enum Opened { Upload, KeepAlive };
    struct Case {
        const char* name;
        std::vector<Opened> opened;         // the address's connections, in the order opened
        std::vector<std::size_t> goOn;      // uploads that send more once all are open
        std::size_t givesWay;               // the one closed for the address's next connection
    } cases[] = {
        {"a keep-alive connection between requests, not the upload opened before it",
         {Upload, KeepAlive, KeepAlive, KeepAlive}, {}, 1},
        {"the upload silent longest, not the older one that went on", {Upload, Upload, Upload, Upload}, {0, 2, 3}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerOptions options;
        options.maxConnections = 40;
        options.maxConnectionsPerClient = 4;
        options.listenerWorkers = 1;  // an answer tells that the connection answered before is back
        options.requestReadLimitMs = 120000;  // nothing is cut for time here: only for room
        options.firstByteLimitMs = 120000;
        TestShopServer server(options);
        server.start();
        const int port = server.webPort();
        // Another address's answer tells that the gate has taken in what came before it.
        auto settled = [&] { return answeredWith200(askFrom("127.0.0.3", port, kVersionRequest)); };
        const std::string upload = unknownPathUpload(std::string(200000, 'u'));
        constexpr std::size_t kPiece = 50000;
        std::vector<int> fds;
        std::vector<std::size_t> sent;
        for (auto opened : c.opened) {
            fds.push_back(connectFrom("127.0.0.2", port));
            ASSERT_GE(fds.back(), 0);
            sent.push_back(0);
            if (opened == Upload) {
                ASSERT_TRUE(sendAll(fds.back(), upload.substr(0, kPiece)));
                sent.back() = kPiece;
            } else {
                ASSERT_TRUE(sendAll(fds.back(), "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n\r\n"));
                ASSERT_TRUE(answeredWith200(readOneReply(fds.back())));
            }
            ASSERT_TRUE(settled());
        }
        for (auto i : c.goOn) {
            ASSERT_TRUE(sendAll(fds[i], upload.substr(sent[i], kPiece)));
            sent[i] += kPiece;
            ASSERT_TRUE(settled());
        }
        int newcomer = connectFrom("127.0.0.2", port);
        ASSERT_GE(newcomer, 0);
        std::vector<bool> closed(fds.size(), false);
        closed[c.givesWay] = true;
        EXPECT_EQ(closedByServer(fds, 1), closed);
        // The uploads kept end and are answered (the shop knows no such path).
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (c.opened[i] != Upload || i == c.givesWay) continue;
            ASSERT_TRUE(sendAll(fds[i], upload.substr(sent[i])));
            bool ended = false;
            auto answer = readToEnd(fds[i], ended);
            EXPECT_TRUE(answeredUnknownPath(answer)) << "upload " << i << ": " << answer.substr(0, 200);
        }
        fds.push_back(newcomer);
        closeAll(fds);
    }
}

TEST(ConnectionGate, OneAddressSpoolsNoMoreThanItsShare) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;
    options.maxSpooledBytes = 1000000;
    options.maxSpooledBytesPerClient = 150000;
    TestShopServer server(options);
    server.start();
    // One address's share holds one of its two uploads.
    TwoHalfSentUploads two(server.webPort(), "127.0.0.2", "127.0.0.2");
    EXPECT_EQ(two.refusal.substr(0, 12), "HTTP/1.1 503") << two.refusal.substr(0, 80);
    EXPECT_NE(two.refusal.find("\"Code\":503"), std::string::npos) << two.refusal;
    // Another address has the room the first could not take.
    EXPECT_TRUE(two.unknownPath(askFrom("127.0.0.3", server.webPort(), two.request)));
    // The kept one is answered once whole, and its share is given back for the next.
    EXPECT_TRUE(two.unknownPath(two.finish()));
    EXPECT_TRUE(two.unknownPath(askFrom("127.0.0.2", server.webPort(), two.request)));
}

TEST(ConnectionGate, AFullSpoolMakesRoomWithTheBodySilentLongestForOneThatArrives) {
    struct Case {
        const char* name;
        bool firstGoesOn;     // the first half-sent body sends more after the second
        std::size_t givesWay;  // which of the two half-sent bodies
    } cases[] = {
        {"the body half-sent first", false, 0},
        {"the other, once the first has gone on", true, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerOptions options;
        options.requestReadLimitMs = 120000;
        options.maxSpooledBytes = 300000;  // two bodies of 100 KB so far, and not a third of 180 KB
        options.maxSpooledBytesPerClient = 200000;
        TestShopServer server(options);
        server.start();
        const int port = server.webPort();
        // Larger than the gate reads at once, so that it spools even a body sent whole.
        const std::string upload = unknownPathUpload(std::string(180000, 'x'));
        const std::size_t half = upload.size() - 80000;
        std::vector<int> held;
        for (const char* from : {"127.0.0.2", "127.0.0.3"}) {
            held.push_back(connectFrom(from, port));
            ASSERT_TRUE(sendAll(held.back(), upload.substr(0, half)));
            ASSERT_TRUE(allTakenIn(held.back()));
        }
        std::size_t firstSent = half;
        if (c.firstGoesOn) {
            ASSERT_TRUE(sendAll(held[0], upload.substr(firstSent, 10000)));
            firstSent += 10000;
        }
        // Another address's answer tells that the gate has spooled what came before it.
        ASSERT_TRUE(answeredWith200(askFrom("127.0.0.9", port, kVersionRequest)));
        // A body that arrives whole is taken and answered.
        auto arriving = askFrom("127.0.0.4", port, upload);
        EXPECT_TRUE(answeredUnknownPath(arriving)) << arriving.substr(0, 200);
        // The one silent longest gave way with a 503; the other ends and is answered.
        bool closed = false;
        auto refusal = readToEnd(held[c.givesWay], closed);
        EXPECT_EQ(refusal.substr(0, 12), "HTTP/1.1 503") << refusal.substr(0, 80);
        EXPECT_NE(refusal.find("\"Code\":503"), std::string::npos) << refusal;
        EXPECT_TRUE(closed);
        const std::size_t kept = 1 - c.givesWay;
        ASSERT_TRUE(sendAll(held[kept], upload.substr(kept == 0 ? firstSent : half)));
        auto answer = readToEnd(held[kept], closed);
        EXPECT_TRUE(answeredUnknownPath(answer)) << answer.substr(0, 200);
        // Within a request's time, the address that gave way takes no room from others: it
        // cannot take back what it lost by sending its body again.
        closeAll(held);
        for (const char* from : {"127.0.0.4", "127.0.0.5"}) {
            held.push_back(connectFrom(from, port));
            ASSERT_TRUE(sendAll(held.back(), upload.substr(0, half)));
            ASSERT_TRUE(allTakenIn(held.back()));
        }
        ASSERT_TRUE(answeredWith200(askFrom("127.0.0.9", port, kVersionRequest)));
        auto again = askFrom(c.givesWay == 0 ? "127.0.0.2" : "127.0.0.3", port, upload);
        EXPECT_EQ(again.substr(0, 12), "HTTP/1.1 503") << again.substr(0, 200);
        EXPECT_FALSE(closedByServer(held, 0)[0]) << "a body gave way to an address that had just lost one";
        closeAll(held);
    }
}

TEST(ConnectionGate, ABodyReadWholeGivesItsRoomBackBeforeItIsAnswered) {
    testgate::GateLimits limits;
    limits.workers = 2;
    limits.requestReadLimit = std::chrono::milliseconds(120000);
    limits.maxSpooledBytesPerClient = 250000;  // one body of 200 KB at a time
    testgate::GatedHttpServer server(limits, nullptr, [](int, const std::string& why) { return why; });
    // The first request's worker holds it after its reply has gone out, as a busy machine
    // may before it lets the request go, until the test lets it go.
    std::promise<void> letGo;
    std::shared_future<void> letGoOfTheFirst = letGo.get_future().share();
    std::atomic<int> taken{0};
    server.Post("/upload", [&](const httplib::Request& request, httplib::Response& response) {
        auto reply = std::to_string(request.body.size());
        bool first = taken++ == 0;
        response.set_content_provider(reply.size(), "text/plain",
                                      [reply, first, letGoOfTheFirst](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write(reply.data(), reply.size());
                                          if (first) letGoOfTheFirst.wait();
                                          return true;
                                      });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread listening([&] { server.listen_after_bind(); });
    // Larger than the gate reads at once, so that it spools the body even sent whole.
    const std::string request = "POST /upload HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\n"
                                "Connection: close\r\nContent-Length: 200000\r\n\r\n" + std::string(200000, 'x');
    int first = connectFrom("127.0.0.2", port);
    EXPECT_TRUE(sendAll(first, request));  // no assertion from here: the listening thread must be joined
    auto firstReply = readOneReply(first);
    EXPECT_TRUE(answeredWith200(firstReply) && firstReply.ends_with("\r\n\r\n200000")) << firstReply;
    // The same address's next body has its share's room while the first is still held.
    auto secondReply = askFrom("127.0.0.2", port, request);
    EXPECT_TRUE(answeredWith200(secondReply) && secondReply.ends_with("\r\n\r\n200000")) << secondReply.substr(0, 200);
    letGo.set_value();
    close(first);
    while (!server.is_running()) std::this_thread::yield();
    server.stop();
    listening.join();
    server.stopGate();
}

// One connection kept across requests, over TLS when a CA file is given.
class KeptConnection {
public:
    KeptConnection(const std::string& from, int port, const std::string& caFile) : fd_(connectFrom(from, port)) {
        timeval wait{30, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (fd_ < 0 || caFile.empty()) return;
        context_.reset(SSL_CTX_new(TLS_client_method()));
        SSL_CTX_load_verify_locations(context_.get(), caFile.c_str(), nullptr);
        SSL_CTX_set_verify(context_.get(), SSL_VERIFY_PEER, nullptr);
        ssl_.reset(SSL_new(context_.get()));
        SSL_set_fd(ssl_.get(), fd_);
        if (SSL_connect(ssl_.get()) != 1) ssl_.reset();
        ERR_clear_error();
    }
    ~KeptConnection() {
        ssl_.reset();
        if (fd_ >= 0) close(fd_);
    }
    bool send(const std::string& bytes) {
        if (!ssl_) return fd_ >= 0 && sendAll(fd_, bytes);
        return SSL_write(ssl_.get(), bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    // The head and the body its length states of the next reply; what came when the
    // connection ended first.
    std::string reply() {
        for (;;) {
            auto headEnd = buffer_.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                auto head = buffer_.substr(0, headEnd);
                auto stated = head.find("Content-Length: ");
                std::size_t length = stated != std::string::npos ? std::stoul(head.substr(stated + 16)) : 0;
                if (buffer_.size() >= headEnd + 4 + length) {
                    auto whole = buffer_.substr(0, headEnd + 4 + length);
                    buffer_.erase(0, whole.size());
                    return whole;
                }
            }
            if (!receive()) return std::exchange(buffer_, "");
        }
    }
    // Whether the server closed the connection (within the failure deadline) with nothing more sent.
    bool endedByServer() { return !receive() && buffer_.empty(); }
    // The same, and it ended as a close does (over TLS with a close_notify), not with a reset.
    bool endedCleanly() { return endedByServer() && endedCleanly_; }
    // Waits, up to the failure deadline, until bytes of a reply have come.
    bool replyArriving() const {
        pollfd watched{fd_, POLLIN, 0};
        return poll(&watched, 1, 30000) == 1;
    }

private:
    bool receive() {
        char chunk[16 * 1024];
        long got = ssl_ ? SSL_read(ssl_.get(), chunk, sizeof chunk) : recv(fd_, chunk, sizeof chunk, 0);
        endedCleanly_ = ssl_ ? got == 0 && SSL_get_error(ssl_.get(), static_cast<int>(got)) == SSL_ERROR_ZERO_RETURN
                             : got == 0;
        ERR_clear_error();
        if (got <= 0) return false;
        buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }

    int fd_;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context_{nullptr, SSL_CTX_free};
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl_{nullptr, SSL_free};
    std::string buffer_;
    bool endedCleanly_ = false;
};

// A POST of the body as a form of one file part.
std::string multipartUpload(const char* path, const std::string& body) {
    const std::string part = "--b0undary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                             "Content-Type: image/jpeg\r\n\r\n" + body + "\r\n--b0undary--\r\n";
    return std::string("POST ") + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b0undary\r\n"
           "Content-Length: " + std::to_string(part.size()) + "\r\n\r\n" + part;
}

bool saysClose(const std::string& reply) {
    return reply.substr(0, reply.find("\r\n\r\n")).find("\r\nConnection: close\r\n") != std::string::npos;
}

TEST(ConnectionGate, AKeptConnectionOutlivesSpooledBodiesAndAReplyAfterWhichItEndsSaysSo) {
    // Bodies past 2 KB are spooled, so that the payment service, whose bound is 8 KB, spools too.
    ServerOptions options;
    options.bodyInMemoryBytes = 2048;
    TestShopServer server(options);
    server.start();
    const std::string get = "GET /Version/ios?apptype=0 HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const auto& listener : gatedListeners(server)) {
        SCOPED_TRACE(listener.name);
        const std::size_t size = std::string(listener.name) == "payments" ? 6000 : 300000;
        const std::string upload = multipartUpload(listener.path, std::string(size, 'x'));
        // An urlencoded form larger than the HTTP library takes whole: it reads it, then refuses it.
        const std::string form = std::string("POST ") + listener.path +
                                 " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                                 "Content-Length: " + std::to_string(size) + "\r\n\r\n" + std::string(size, 'x');
        KeptConnection kept("127.0.0.2", listener.port, listener.caFile);
        for (const auto* request : {&upload, &upload, &form, &get}) {
            ASSERT_TRUE(kept.send(*request));
            auto reply = kept.reply();
            ASSERT_FALSE(reply.empty()) << "the connection ended after " << request->substr(0, 60);
            EXPECT_FALSE(saysClose(reply)) << reply.substr(0, 300);
        }
        // The HTTP library gives up on a form of parts it cannot find at once, leaving its body
        // unread: the connection ends with the reply, and the reply says so.
        ASSERT_TRUE(kept.send(std::string("POST ") + listener.path +
                              " HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data\r\nContent-Length: " +
                              std::to_string(size) + "\r\n\r\n" + std::string(size, 'x')));
        auto refusal = kept.reply();
        EXPECT_EQ(refusal.substr(0, 12), "HTTP/1.1 400") << refusal.substr(0, 300);
        EXPECT_TRUE(saysClose(refusal)) << refusal.substr(0, 300);
        EXPECT_TRUE(kept.endedByServer());
        // An HTTP/1.0 request that does not ask to keep the connection ends it.
        KeptConnection once("127.0.0.2", listener.port, listener.caFile);
        ASSERT_TRUE(once.send("GET /Version/ios?apptype=0 HTTP/1.0\r\n\r\n"));
        EXPECT_TRUE(saysClose(once.reply()));
        EXPECT_TRUE(once.endedByServer());
    }
}

// A write to a connection the peer has reset fails instead of ending the process (OpenSSL
// writes without MSG_NOSIGNAL).
class SigpipeIgnored {
public:
    SigpipeIgnored() : previous_(std::signal(SIGPIPE, SIG_IGN)) {}
    ~SigpipeIgnored() { std::signal(SIGPIPE, previous_); }

private:
    void (*previous_)(int);
};

// The head of a POST of a body of that many bytes to a path the shop does not know.
std::string bodyHead(std::size_t declared) {
    return "POST /No/SuchPath HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
           std::to_string(declared) + "\r\n\r\n";
}

// A client that goes on sending its body after the gate has refused it still reads the
// refusal, and the connection ends as a close, not a reset that would cost it the reply.
TEST(ConnectionGate, ARefusalReachesAClientThatGoesOnSendingItsBody) {
    ServerOptions options;
    options.requestReadLimitMs = 120000;
    options.lingerMs = 120000;  // the client's pace decides nothing here
    options.maxSpooledBytesPerClient = 150000;
    TestShopServer server(options);
    server.start();
    SigpipeIgnored sigpipe;
    struct Case {
        const char* name;
        std::size_t declared;       // the body's length, as its head states it
        std::size_t before, after;  // body bytes sent before the refusal has come, and after it
        const char* status;
        const char* code;
    } cases[] = {
        {"a body past its address's spool share", 1'000'000, 300'000, 700'000, "HTTP/1.1 503", "\"Code\":503"},
        {"a body past the upload bound", 17'000'000, 100'000, 2'000'000, "HTTP/1.1 413", "\"Code\":400"},
    };
    const auto listeners = gatedListeners(server);
    for (const auto& listener : {listeners[0], listeners[1]})
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(listener.name) + ", " + c.name);
            KeptConnection client("127.0.0.2", listener.port, listener.caFile);
            ASSERT_TRUE(client.send(bodyHead(c.declared) + std::string(c.before, 'x')));
            ASSERT_TRUE(client.replyArriving());
            constexpr std::size_t kPiece = 16 * 1024;
            for (std::size_t sent = 0; sent < c.after; sent += kPiece)
                ASSERT_TRUE(client.send(std::string(std::min(kPiece, c.after - sent), 'y'))) << "cut after " << sent;
            auto reply = client.reply();
            EXPECT_EQ(reply.substr(0, 12), c.status) << reply.substr(0, 200);
            EXPECT_NE(reply.find(c.code), std::string::npos) << reply;
            EXPECT_TRUE(client.endedCleanly());
        }
}

// After its refusal a client is read from only so long and so much: one that keeps sending
// past the rest of a body of the upload bound is cut, and so is one that neither sends nor
// closes, once the linger time is over. Meanwhile a lingering connection is the first to
// give way when its address needs room.
TEST(ConnectionGate, ALingerAfterARefusalIsBoundedAndGivesWayFirst) {
    struct Case {
        const char* name;
        std::chrono::milliseconds lingerTime;
        std::size_t after;  // body bytes sent after the refusal has come
        bool readsWhole;    // the client reads the refusal and a close
    } cases[] = {
        {"the rest of a body within the bound", std::chrono::milliseconds(120000), 80'000, true},
        {"bytes past the bound", std::chrono::milliseconds(120000), 8'000'000, false},
        {"nothing, and no close", std::chrono::milliseconds(100), 0, true},
    };
    SigpipeIgnored sigpipe;
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        testgate::GateLimits limits;
        limits.requestReadLimit = std::chrono::milliseconds(120000);
        limits.firstByteLimit = std::chrono::milliseconds(120000);
        limits.maxHeadBytes = 1024;
        limits.maxBodyBytes = 100'000;  // a linger reads at most 101,024 bytes
        limits.maxConnectionsPerClient = 2;
        limits.lingerTime = c.lingerTime;
        testgate::GatedHttpServer server(limits, nullptr, [](int, const std::string& why) { return why; });
        server.Get("/ask", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("answered", "text/plain");
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        std::thread listening([&] { server.listen_after_bind(); });
        // No assertion until the listening thread is joined.
        KeptConnection refused("127.0.0.2", port, "");
        EXPECT_TRUE(refused.send(bodyHead(1'000'000) + std::string(1000, 'x')));
        EXPECT_TRUE(refused.replyArriving());
        bool allSent = true;
        constexpr std::size_t kPiece = 16 * 1024;
        for (std::size_t sent = 0; allSent && sent < c.after; sent += kPiece)
            allSent = refused.send(std::string(std::min(kPiece, c.after - sent), 'y'));
        EXPECT_EQ(allSent, c.readsWhole);
        if (c.readsWhole) {
            auto reply = refused.reply();
            EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 413") << reply;
            EXPECT_TRUE(refused.endedCleanly());
        }
        if (c.lingerTime.count() < 1000) {
            // Neither sending nor closing, it is closed once its time is over.
            auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (server.connections() > 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_EQ(server.connections(), 0u);
        } else if (c.readsWhole) {
            // The address at its share of two: a request begun, then a newcomer. The lingering
            // connection makes the room; the one begun is answered.
            KeptConnection begun("127.0.0.2", port, "");
            EXPECT_TRUE(begun.send("GET /ask HTTP/1.1\r\nHost: x\r\n"));
            KeptConnection newcomer("127.0.0.2", port, "");
            EXPECT_TRUE(newcomer.send("GET /ask HTTP/1.1\r\nHost: x\r\n\r\n"));
            EXPECT_TRUE(newcomer.reply().ends_with("answered"));
            EXPECT_TRUE(begun.send("\r\n"));
            EXPECT_TRUE(begun.reply().ends_with("answered"));
        }
        while (!server.is_running()) std::this_thread::yield();
        server.stop();
        listening.join();
        server.stopGate();
    }
}

TEST(ConnectionGate, AnIPv6ClientIsCountedByItsSlash64) {
    struct Case {
        const char* one;
        const char* other;
        bool sameShare;
    } cases[] = {
        {"2001:db8:1:2::1", "2001:db8:1:2:ffff:ffff:ffff:fffe", true},
        {"2001:db8:1:2::1", "2001:db8:1:3::1", false},
        {"::ffff:10.0.0.3", "10.0.0.3", true},
        {"10.0.0.3", "10.0.0.4", false},
        {"127.0.0.2", "127.0.0.2", true},
    };
    for (auto& c : cases)
        EXPECT_EQ(testgate::clientShare(c.one) == testgate::clientShare(c.other), c.sameShare) << c.one << " " << c.other;
}

}  // namespace
}  // namespace testshop
