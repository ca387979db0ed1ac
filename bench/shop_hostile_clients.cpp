// The shop under hostile clients, on this machine's loopback only:
// - BM_RequestAmongSlowClients: one normal client's request (a new connection each time)
//   while 0, 50 or 200 other connections trickle a header byte every 0.3 s and never finish
//   their request. Goal: its p99 under 100 ms with 200 slow ones.
// - BM_BigBodiesToAnUnknownPath: twenty 15 MB bodies to a path the shop does not know,
//   without a token; the process's resident memory before and after. Goal: the shop keeps
//   nothing of them (the request log is bounded by bytes).
// - BM_RequestWhileOneAddressHoldsIdleConnections: the same normal request while one other
//   address keeps 2,000 or 5,000 connections open that never send a byte, opening a new one
//   for each the shop closes. Goal: p99 under 50 ms.
// - BM_RequestWhileLargeBodiesTrickle: the same while 300 connections (from ten addresses)
//   each trickle a 4 MB upload, 16 KB every 0.1 s, and start another when one ends; resident
//   memory before the crowd and after, and what the crowd sent. Goals: p99 under 50 ms;
//   memory flat.
// - BM_SignInWhileAddressesFloodSignedSignIns: 21, 1,500 or 2,500 addresses each send
//   signed silent sign-ins as fast as they can for 150 s, while another address signs in
//   with its password every 2 s; its answer times and refusals, the most of the pool of
//   changes made before a sign-in held at once, and so how many such addresses fill it.
//   Goal: the 21 of the old attack refuse no sign-in.
// - BM_RequestWhileBadLengthsWait: a normal request on the web listener (0), the HTTPS order
//   listener (1) or the payment service (2) while one other address keeps 40 (16 for the
//   payment service) requests going whose Content-Length is "+1000000" and whose body never
//   comes. Goal: answered as without them (median and worst under 100 ms), none unanswered.
// - BM_UploadWhileOneAddressFillsTheSpool: 40 honest 600 KB uploads while one other address
//   keeps 64 uploads going that each declare 16 MB and send all but the last byte. Goal:
//   none of the 40 refused.
// - BM_SlowUploadWhileTheGateIsFull: an honest 600 KB upload sent at 100 KB/s while 60
//   addresses each keep their share of 64 idle connections, more than the gate holds. Goal:
//   none cut.
// - BM_SlowUploadFromAnOfficeAtItsShare: 50 or 70 app users behind one address (an office),
//   each sending a GET a second on a keep-alive connection, while a 600 KB upload from that
//   address is sent at 100 KB/s; the address holds at most 64 connections. Goal: no upload
//   cut.
// - BM_UploadWhileAddressesFillTheSpool: 22 honest 200 KB uploads while 40, 60 or 100
//   addresses each keep 21 uploads going that declare 16 MB and hold 1 MB sent (their spool
//   share; 50 of them fill the 1 GB spool), sending them again when the shop closes them.
//   Goal: none of the 22 refused.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackConnection.h"
#include "LoopbackPost.h"
#include "ShopState.h"
#include "TestShopServer.h"

namespace {

// Connections (from ten addresses, so that the shop keeps them all) that send
// "GET / HTTP/1.1\r\nX: " a byte every 0.3 s and never end the head; one the shop has cut is
// opened again, so the crowd stays the same size.
class SlowCrowd {
public:
    SlowCrowd(int port, int size) : port_(port) {
        for (int i = 0; i < size; ++i) fds_.push_back(connectFrom(from(i), port));
        thread_ = std::thread([this] { run(); });
    }
    ~SlowCrowd() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }

private:
    void run() {
        const std::string head = "GET /Version/ios HTTP/1.1\r\nHost: x\r\nX-Slow: ";
        std::vector<std::size_t> sent(fds_.size(), 0);
        while (!stop_) {
            for (std::size_t i = 0; i < fds_.size(); ++i) {
                char byte = sent[i] < head.size() ? head[sent[i]] : 'a';
                if (fds_[i] < 0 || send(fds_[i], &byte, 1, MSG_NOSIGNAL) != 1) {
                    if (fds_[i] >= 0) close(fds_[i]);
                    fds_[i] = connectFrom(from(i), port_);
                    sent[i] = 0;
                    continue;
                }
                ++sent[i];
            }
            for (int slice = 0; slice < 30 && !stop_; ++slice) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    static std::string from(std::size_t i) { return "127.0.0." + std::to_string(2 + i % 10); }

    int port_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A normal client's request on a new connection, timed, for each iteration.
void timeNormalRequests(benchmark::State& state, int port) {
    std::vector<double> millis;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        auto reply = client.Get("/Version/ios?apptype=0");
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        if (!reply || reply->status != 200) state.SkipWithError("the normal client got no reply");
    }
    std::sort(millis.begin(), millis.end());
    auto at = [&](double share) { return millis[std::min(millis.size() - 1, static_cast<std::size_t>(share * millis.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = millis.back();
}

void BM_RequestAmongSlowClients(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    SlowCrowd crowd(server.webPort(), static_cast<int>(state.range(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // every slow one has begun its head
    timeNormalRequests(state, server.webPort());
}
BENCHMARK(BM_RequestAmongSlowClients)->Arg(0)->Arg(50)->Arg(200)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// Connections kept open from the given addresses, each reopened when the shop closes it; a
// thread watches them and, every `pace`, sends each whatever `next` gives it (nothing for
// idle ones).
class Crowd {
public:
    using Next = std::function<std::string(std::size_t connection, std::size_t sent)>;

    Crowd(int port, std::vector<std::string> addresses, int size, std::chrono::milliseconds pace, Next next)
        : port_(port), addresses_(std::move(addresses)), pace_(pace), next_(std::move(next)) {
        for (int i = 0; i < size; ++i) fds_.push_back(connectFrom(from(i), port_));
        sent_.assign(fds_.size(), 0);
        thread_ = std::thread([this] { run(); });
    }
    ~Crowd() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    std::size_t reopened() const { return reopened_; }
    std::size_t bytesSent() const { return bytesSent_; }

private:
    std::string from(std::size_t i) const { return addresses_[i % addresses_.size()]; }

    void run() {
        auto nextSend = std::chrono::steady_clock::now();
        char sink[4096];
        while (!stop_) {
            std::vector<pollfd> watched;
            for (int fd : fds_) watched.push_back({fd, POLLIN | POLLRDHUP, 0});
            poll(watched.data(), watched.size(), 10);
            for (std::size_t i = 0; i < fds_.size(); ++i) {
                if (fds_[i] >= 0 && !(watched[i].revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR))) continue;
                // Closed, or answered (an upload ended): a fresh connection takes its place.
                if (fds_[i] >= 0) {
                    while (recv(fds_[i], sink, sizeof sink, MSG_DONTWAIT) > 0) {}
                    close(fds_[i]);
                }
                fds_[i] = connectFrom(from(i), port_);
                sent_[i] = 0;
                ++reopened_;
            }
            if (std::chrono::steady_clock::now() < nextSend) continue;
            nextSend += pace_;
            for (std::size_t i = 0; i < fds_.size(); ++i) {
                auto bytes = next_(i, sent_[i]);
                if (fds_[i] < 0 || bytes.empty()) continue;
                auto wrote = send(fds_[i], bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (wrote <= 0) continue;
                sent_[i] += static_cast<std::size_t>(wrote);
                bytesSent_ += static_cast<std::size_t>(wrote);
            }
        }
    }

    int port_;
    std::vector<std::string> addresses_;
    std::chrono::milliseconds pace_;
    Next next_;
    std::vector<int> fds_;
    std::vector<std::size_t> sent_;
    std::atomic<std::size_t> reopened_{0}, bytesSent_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_RequestWhileOneAddressHoldsIdleConnections(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    Crowd crowd(server.webPort(), {"127.0.0.2"}, static_cast<int>(state.range(0)), std::chrono::milliseconds(100),
                [](std::size_t, std::size_t) { return std::string(); });
    auto begin = std::chrono::steady_clock::now();
    timeNormalRequests(state, server.webPort());
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    state.counters["greedy_reopened_per_s"] = static_cast<double>(crowd.reopened()) / seconds;
}
BENCHMARK(BM_RequestWhileOneAddressHoldsIdleConnections)->Arg(2000)->Arg(5000)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

double residentMegabytes();

void BM_RequestWhileLargeBodiesTrickle(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    {
        httplib::Client warm("127.0.0.1", server.webPort());
        for (int i = 0; i < 20; ++i) warm.Get("/Version/ios?apptype=0");
    }
    const double before = residentMegabytes();
    constexpr std::size_t kBody = 4 * 1024 * 1024;
    const std::string head = "POST /Common/UploadImg HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; "
                             "boundary=b\r\nContent-Length: " + std::to_string(kBody) + "\r\n\r\n";
    const std::string piece(16 * 1024, 'x');
    std::vector<std::string> addresses;
    for (int i = 2; i < 12; ++i) addresses.push_back("127.0.0." + std::to_string(i));
    Crowd crowd(server.webPort(), addresses, static_cast<int>(state.range(0)), std::chrono::milliseconds(100),
                [&](std::size_t, std::size_t sent) {
                    if (sent == 0) return head + piece;
                    return sent < head.size() + kBody ? piece : std::string();
                });
    std::this_thread::sleep_for(std::chrono::seconds(5));  // every upload well into its body
    timeNormalRequests(state, server.webPort());
    state.counters["crowd_sent_mb"] = static_cast<double>(crowd.bytesSent()) / (1024.0 * 1024.0);
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = residentMegabytes();
}
BENCHMARK(BM_RequestWhileLargeBodiesTrickle)->Arg(300)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_BigBodiesToAnUnknownPath(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    // A form whose one field (not a file) is 15 MB.
    const httplib::MultipartFormDataItems form = {{"Note", std::string(15 * 1024 * 1024, 'x'), "", ""}};
    httplib::Client client("127.0.0.1", server.webPort());
    client.Post("/No/SuchPath", form);
    const double before = residentMegabytes();
    for (auto _ : state)
        for (int i = 0; i < 20; ++i) client.Post("/No/SuchPath", form);
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = residentMegabytes();
    state.counters["log_kb"] = static_cast<double>(server.state().log.bytes()) / 1024.0;
}
BENCHMARK(BM_BigBodiesToAnUnknownPath)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();


// Addresses sending signed silent sign-ins as fast as they can, each from its own address
// on a connection of its own per request, each signed to be remembered longest; another
// address signs in with a password every 2 s (a person's pace at its fastest), signed.
void BM_SignInWhileAddressesFloodSignedSignIns(benchmark::State& state) {
    testshop::ServerOptions options;
    options.dataDir = testshop::ServerOptions::demoDataDir();
    testshop::TestShopServer server(options);
    server.start();
    const int port = server.webPort();
    const auto signing = server.signing();
    const auto addresses = static_cast<int>(state.range(0));
    const auto wallSeconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    };
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> floodSent{0}, floodRefused{0};
    std::vector<std::thread> flooders;
    for (int t = 0; t < 16; ++t)
        flooders.emplace_back([&, t] {
            for (std::uint64_t n = 0; !stop;)
                for (int i = t; i < addresses && !stop; i += 16, ++n) {
                    auto from = "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
                    auto body = testshop::signedCopy(
                        {{"Openid", "flood-" + std::to_string(t) + "-" + std::to_string(n)}}, "/Account/JointLogin",
                        signing, wallSeconds() + signing.maxSkewSeconds);
                    auto reply = postFrom(from, port, "/Account/JointLogin", body.dump());
                    ++floodSent;
                    if (reply.find("\"Code\":423") != std::string::npos) ++floodRefused;
                }
        });
    std::vector<double> millis;  // of the sign-ins taken
    std::size_t signIns = 0, refused = 0, most = 0;
    double firstRefusedAt = -1;
    httplib::Client honest("127.0.0.1", port);
    honest.set_read_timeout(30, 0);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state)
        for (int second = 0; second < 150; second += 2) {
            std::this_thread::sleep_until(begin + std::chrono::seconds(second));
            auto body = testshop::signedCopy({{"Loginname", "13800138000"}, {"Pwd", "velmora123"}}, "/Account/Login",
                                             signing, wallSeconds());
            auto sent = std::chrono::steady_clock::now();
            auto reply = honest.Post("/Account/Login", body.dump(), "application/json");
            auto took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
            ++signIns;
            if (reply && reply->body.find("\"Code\":200") != std::string::npos) {
                millis.push_back(took);
            } else {
                ++refused;
                if (firstRefusedAt < 0) firstRefusedAt = second;
            }
            most = std::max(most, server.state().limits.rememberedSignatures());
        }
    stop = true;
    for (auto& flooder : flooders) flooder.join();
    std::sort(millis.begin(), millis.end());
    state.counters["honest_signins"] = static_cast<double>(signIns);
    state.counters["honest_refused"] = static_cast<double>(refused);
    state.counters["honest_first_refused_s"] = firstRefusedAt;
    state.counters["honest_taken_p50_ms"] = millis.empty() ? -1 : millis[millis.size() / 2];
    state.counters["honest_taken_max_ms"] = millis.empty() ? -1 : millis.back();
    state.counters["flood_sent"] = static_cast<double>(floodSent);
    state.counters["flood_refused"] = static_cast<double>(floodRefused);
    state.counters["pool_most"] = static_cast<double>(most);
    // What one flooding address held at most, and how many such addresses fill the pool.
    const double perAddress = static_cast<double>(most) / addresses;
    state.counters["per_address_most"] = perAddress;
    state.counters["addresses_to_fill"] = static_cast<double>(options.signatureLimits.clientPool) / perAddress;
}
BENCHMARK(BM_SignInWhileAddressesFloodSignedSignIns)->Arg(21)->Arg(1500)->Arg(2500)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// An honest client's answer times and how often it got no answer or a refusal (and, of
// those, how many were a 503 for want of room).
struct HonestAnswers {
    std::vector<double> millis;
    int failed = 0, refused503 = 0;

    void add(std::chrono::steady_clock::time_point begin, bool answered, bool refusedForRoom = false) {
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        failed += !answered;
        refused503 += refusedForRoom;
    }
    void report(benchmark::State& state) {
        std::sort(millis.begin(), millis.end());
        state.counters["p50_ms"] = millis.empty() ? 0 : millis[millis.size() / 2];
        state.counters["max_ms"] = millis.empty() ? 0 : millis.back();
        state.counters["failed"] = failed;
        state.counters["refused_503"] = refused503;
        state.counters["of"] = static_cast<double>(millis.size());
    }
};

int portOf(const std::string& baseURL) {
    auto colon = baseURL.rfind(':');
    return std::stoi(baseURL.substr(colon + 1));
}

// Threads that each call `attack` again and again until stopped.
class Attackers {
public:
    Attackers(int count, std::function<void(int, const std::atomic<bool>&)> attack) {
        for (int i = 0; i < count; ++i)
            threads_.emplace_back([this, i, attack] {
                while (!stop_) attack(i, stop_);
            });
    }
    ~Attackers() {
        stop_ = true;
        for (auto& thread : threads_) thread.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

void BM_RequestWhileBadLengthsWait(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    const int listener = static_cast<int>(state.range(0));
    const int port = listener == 0 ? server.webPort() : listener == 1 ? server.orderPort()
                                                                       : portOf(server.paymentsBaseURL());
    auto client = [&](const std::string& from) -> std::unique_ptr<httplib::ClientImpl> {
        std::unique_ptr<httplib::ClientImpl> made;
        if (listener == 1) {
            auto secure = std::make_unique<httplib::SSLClient>("127.0.0.1", port);
            secure->set_ca_cert_path(server.caFilePath().c_str());
            secure->enable_server_certificate_verification(true);
            made = std::move(secure);
        } else {
            made = std::make_unique<httplib::ClientImpl>("127.0.0.1", port);
        }
        made->set_interface(from.c_str());
        made->set_read_timeout(60, 0);
        return made;
    };
    const int crowd = listener == 2 ? 16 : 40;
    Attackers attackers(crowd, [&](int, const std::atomic<bool>&) {
        auto attacker = client("127.0.0.2");
        auto begin = std::chrono::steady_clock::now();
        attacker->Post("/Order/OrderList", {{"Content-Length", "+1000000"}}, "", "application/json");
        // Refused at once: the attacker tries again a little later, not in a tight loop.
        if (std::chrono::steady_clock::now() - begin < std::chrono::milliseconds(100))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));  // every attacker has sent its head
    HonestAnswers honest;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        auto reply = client("127.0.0.1")->Get("/Version/ios?apptype=0");
        honest.add(begin, static_cast<bool>(reply));
    }
    honest.report(state);
}
BENCHMARK(BM_RequestWhileBadLengthsWait)->DenseRange(0, 2)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

bool sendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        auto wrote = send(fd, data, size, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// The reply to an upload, read until the shop closes the connection or `seconds` pass.
std::string replyOf(int fd, int seconds) {
    timeval wait{seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string reply;
    char buffer[4096];
    for (long n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
    return reply;
}

std::string uploadHead(std::size_t bodyBytes) {
    return "POST /No/SuchPath HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n"
           "Content-Length: " + std::to_string(bodyBytes) + "\r\n\r\n";
}

// Honest uploads of the body to a path the shop does not know, one per iteration, timed.
void timeHonestUploads(benchmark::State& state, int port, const std::string& body) {
    HonestAnswers honest;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(30, 0);
        client.set_write_timeout(30, 0);
        auto reply = client.Post("/No/SuchPath", body, "application/octet-stream");
        honest.add(begin, reply && reply->status == 200 && reply->body.find("\"Code\":404") != std::string::npos,
                   reply && reply->status == 503);
    }
    honest.report(state);
}

void BM_UploadWhileOneAddressFillsTheSpool(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    const int port = server.webPort();
    constexpr std::size_t kDeclared = 16 * 1024 * 1024;
    const std::string piece(1024 * 1024, 'x');
    Attackers attackers(64, [&](int, const std::atomic<bool>& stop) {
        int fd = connectFrom("127.0.0.2", port);
        auto head = uploadHead(kDeclared);
        bool sent = fd >= 0 && sendAll(fd, head.data(), head.size());
        for (std::size_t at = 0; sent && at < kDeclared - 1; at += piece.size())
            sent = sendAll(fd, piece.data(), std::min(piece.size(), kDeclared - 1 - at));
        // All but the last byte sent: held until the shop closes it.
        while (sent && !stop) {
            pollfd watched{fd, POLLIN | POLLRDHUP, 0};
            if (poll(&watched, 1, 50) > 0) break;
        }
        if (fd >= 0) close(fd);
        if (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the spool has filled
    timeHonestUploads(state, port, std::string(600 * 1024, 'u'));
}
BENCHMARK(BM_UploadWhileOneAddressFillsTheSpool)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UploadWhileAddressesFillTheSpool(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    const int port = server.webPort();
    // Each address keeps 21 uploads going that declare 16 MB and hold 1 MB sent: its share
    // of the spool (21 MB here). One the shop closes is opened and sent again.
    constexpr std::size_t kHeld = 1024 * 1024;
    std::vector<std::string> addresses;
    for (int i = 0; i < state.range(0); ++i) addresses.push_back("127.0.1." + std::to_string(i + 1));
    const std::string held = uploadHead(16 * 1024 * 1024) + std::string(kHeld, 'x');
    Crowd crowd(port, addresses, 21 * static_cast<int>(addresses.size()), std::chrono::milliseconds(100),
                [&](std::size_t, std::size_t sent) { return sent < held.size() ? held.substr(sent, 256 * 1024) : std::string(); });
    std::this_thread::sleep_for(std::chrono::seconds(15));  // the spool has filled
    timeHonestUploads(state, port, std::string(200 * 1024, 'u'));
    state.counters["crowd_reopened"] = static_cast<double>(crowd.reopened());
}
BENCHMARK(BM_UploadWhileAddressesFillTheSpool)->Arg(40)->Arg(60)->Arg(100)->Iterations(22)->Unit(benchmark::kMillisecond)->UseRealTime();

// Honest 600 KB uploads from the address sent at 100 KB/s, one per iteration, timed.
void timeSlowUploads(benchmark::State& state, int port, const std::string& from) {
    constexpr std::size_t kBody = 600 * 1024, kPiece = 10 * 1024;
    const std::string piece(kPiece, 'u');
    HonestAnswers honest;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        int fd = connectFrom(from, port);
        auto head = uploadHead(kBody);
        bool sent = fd >= 0 && sendAll(fd, head.data(), head.size());
        for (std::size_t at = 0; sent && at < kBody; at += kPiece) {
            sent = sendAll(fd, piece.data(), kPiece);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        auto reply = sent ? replyOf(fd, 30) : std::string();
        if (fd >= 0) close(fd);
        honest.add(begin, reply.rfind("HTTP/1.1 200", 0) == 0 && reply.find("\"Code\":404") != std::string::npos);
    }
    honest.report(state);
}

void BM_SlowUploadWhileTheGateIsFull(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    const int port = server.webPort();
    std::vector<std::string> addresses;
    for (int i = 2; i < 62; ++i) addresses.push_back("127.0.0." + std::to_string(i));
    Crowd crowd(port, addresses, 60 * 64, std::chrono::milliseconds(100),
                [](std::size_t, std::size_t) { return std::string(); });
    std::this_thread::sleep_for(std::chrono::seconds(2));
    timeSlowUploads(state, port, "127.0.0.1");
    state.counters["crowd_reopened"] = static_cast<double>(crowd.reopened());
}
BENCHMARK(BM_SlowUploadWhileTheGateIsFull)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SlowUploadFromAnOfficeAtItsShare(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    const int port = server.webPort();
    const std::string office = "127.0.0.2";
    std::atomic<std::size_t> asked{0}, unanswered{0};
    Attackers users(static_cast<int>(state.range(0)), [&](int, const std::atomic<bool>& stop) {
        httplib::Client app("127.0.0.1", port);
        app.set_interface(office);
        app.set_keep_alive(true);
        app.set_read_timeout(30, 0);
        for (auto next = std::chrono::steady_clock::now(); !stop; next += std::chrono::seconds(1)) {
            auto reply = app.Get("/Version/ios?apptype=0");
            ++asked;
            if (!reply || reply->status != 200) ++unanswered;
            while (!stop && std::chrono::steady_clock::now() < next + std::chrono::seconds(1))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(2));  // every user has its connection
    timeSlowUploads(state, port, office);
    state.counters["users_asked"] = static_cast<double>(asked);
    state.counters["users_unanswered"] = static_cast<double>(unanswered);
}
BENCHMARK(BM_SlowUploadFromAnOfficeAtItsShare)->Arg(50)->Arg(70)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
