// Feedback sent without a sign-in, as fast as a few addresses can send it: `velmora-server`
// started as a process in a fresh run folder, then 1 and 20 loopback addresses (127.0.0.10,
// ...) each keep their connections busy with signed 4,000-byte feedback for 15 s (at most 40
// threads, each taking its connections in turn), while every second another address
// (127.1.0.x, each once) sends one short feedback as a person would. Printed for each: the
// replies by code, the rows the feedback table holds (read from the database once the shop
// has stopped), the run folder on disk (blocks in use) at the start, at the flood's end (the
// WAL included) and once the shop has stopped, and the honest senders' codes and times.
//
//   bench_shop_feedback_flood [--server PATH] [--seconds 15] [--addresses 1,20] [--connections 2]
//
// 0 addresses measures the shop left alone for the seconds given.
//
// --server picks another build of the shop (an earlier one, say); it is started with its own
// demo data. Traffic goes to 127.0.0.0/8 only, for the seconds given.

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/LoopbackConnection.h"
#include "RequestSignature.h"
#include "ServerProcess.h"
#include "ShopDatabase.h"
#include "WallSeconds.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using serverprocess::diskMegabytes;

std::string feedbackRequest(const std::string& info, const std::string& connection) {
    static const auto signing = testshop::SigningSettings::fromEnvironment();
    auto body = testshop::signedCopy({{"OSType", 1}, {"OSVersion", "8.0"}, {"AppVersion", "2.3.1"}, {"Info", info}},
                                     "/Common/Feedback", signing, wallSeconds())
                    .dump();
    return "POST /Common/Feedback HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: " + connection +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One request on a connection and its reply: the envelope's Code, -1 when the connection
// failed; closed says whether the shop ends the connection after it.
int exchange(int fd, const std::string& request, bool& closed) {
    for (std::size_t sent = 0; sent < request.size();) {
        auto n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return -1;
        sent += std::size_t(n);
    }
    std::string reply;
    char buffer[8192];
    std::size_t headEnd = std::string::npos, length = 0;
    while (headEnd == std::string::npos || reply.size() < headEnd + 4 + length) {
        auto n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return -1;
        reply.append(buffer, std::size_t(n));
        if (headEnd == std::string::npos && (headEnd = reply.find("\r\n\r\n")) != std::string::npos) {
            std::string head = reply.substr(0, headEnd);
            std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
            auto at = head.find("content-length:");
            length = at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 15, nullptr, 10);
            closed = head.find("connection: close") != std::string::npos;
        }
    }
    auto code = reply.find("\"Code\":", headEnd);
    return code == std::string::npos ? 0 : std::atoi(reply.c_str() + code + 7);
}

struct Tally {
    std::atomic<long> sent{0}, failed{0};
    std::mutex mutex;
    std::map<int, long> codes;
    void count(int code) {
        ++sent;
        if (code < 0) {
            ++failed;
            return;
        }
        std::lock_guard lock(mutex);
        ++codes[code];
    }
};

// Keeps a connection from each of its addresses busy in turn until told to stop, signing
// anew each second.
void flood(const std::vector<std::string>& froms, int port, const std::atomic<bool>& stop, Tally& tally) {
    const std::string info(4000, 'x');
    std::string request;
    std::int64_t signedAt = 0;
    std::vector<int> fds(froms.size(), -1);
    for (std::size_t turn = 0; !stop; ++turn) {
        auto& fd = fds[turn % fds.size()];
        if (fd < 0) {
            if ((fd = connectFrom(froms[turn % fds.size()], port)) < 0) {
                tally.count(-1);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            timeval wait{30, 0};  // a shop that stops answering ends the run instead of hanging it
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        }
        if (wallSeconds() != signedAt) {
            signedAt = wallSeconds();
            request = feedbackRequest(info, "keep-alive");
        }
        bool closed = false;
        int code = exchange(fd, request, closed);
        tally.count(code);
        if (code < 0 || closed) {
            close(fd);
            fd = -1;
        }
    }
    for (int fd : fds)
        if (fd >= 0) close(fd);
}

// A person's feedback from an address of their own: the Code and the milliseconds it took.
std::pair<int, double> honestFeedback(const std::string& from, int port) {
    auto begin = Clock::now();
    int fd = connectFrom(from, port);
    if (fd < 0) return {-1, 0};
    timeval wait{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    bool closed = false;
    int code = exchange(fd, feedbackRequest("结算页打不开，点提交没有反应", "close"), closed);
    close(fd);
    return {code, std::chrono::duration<double, std::milli>(Clock::now() - begin).count()};
}

struct Rows {
    long all = 0, anonymous = 0;
};

Rows feedbackRows(const fs::path& database) {
    testshop::ShopDatabase db(database.string());
    testshop::Statement query(db, "SELECT COUNT(*), COALESCE(SUM(cus_no = 0), 0) FROM feedback");
    Rows rows;
    if (query.step()) rows = {long(query.integer(0)), long(query.integer(1))};
    return rows;
}

// False when the shop did not start: no figures then.
bool run(const std::string& server, int addresses, int connections, int seconds) {
    auto folder = fs::temp_directory_path() / ("velmora-feedback-flood-" + std::to_string(getpid()));
    serverprocess::ServerProcess shop(server, folder);
    if (shop.webPort == 0) {
        std::fprintf(stderr, "%s did not start\n", server.c_str());
        return false;
    }
    const double before = diskMegabytes(folder / "shop");
    Tally tally;
    std::atomic<bool> stop{false};
    // At most 40 threads, each with its share of the connections.
    const int threads = std::min(addresses * connections, 40);
    std::vector<std::vector<std::string>> shares(static_cast<std::size_t>(threads));
    for (int i = 0; i < addresses * connections; ++i) {
        int a = i / connections;
        shares[std::size_t(i % threads)].push_back("127.0." + std::to_string(a / 240) + "." + std::to_string(10 + a % 240));
    }
    std::vector<std::thread> flooders;
    for (auto& share : shares) flooders.emplace_back(flood, std::cref(share), shop.webPort, std::cref(stop), std::ref(tally));
    std::vector<std::pair<int, double>> honest;
    auto begin = Clock::now();
    for (int second = 0; second < seconds; ++second) {
        std::this_thread::sleep_until(begin + std::chrono::seconds(second) + std::chrono::milliseconds(500));
        honest.push_back(honestFeedback("127.1.0." + std::to_string(1 + second), shop.webPort));
    }
    std::this_thread::sleep_until(begin + std::chrono::seconds(seconds));
    stop = true;
    for (auto& thread : flooders) thread.join();
    const double during = std::chrono::duration<double>(Clock::now() - begin).count();
    const double after = diskMegabytes(folder / "shop");
    honest.push_back(honestFeedback("127.1.1.1", shop.webPort));
    shop.stop();
    const double stopped = diskMegabytes(folder / "shop");
    auto rows = feedbackRows(shop.database());

    std::printf("%d address%s, %d connection%s each, %.1f s, 4,000-byte Info:\n", addresses, addresses == 1 ? "" : "es",
                connections, connections == 1 ? "" : "s", during);
    std::printf("  sent %ld, no reply %ld;", tally.sent.load(), tally.failed.load());
    for (auto& [code, count] : tally.codes) std::printf(" Code %d: %ld", code, count);
    std::printf("\n  feedback rows kept: %ld (%ld without a sign-in)\n", rows.all, rows.anonymous);
    std::printf("  run folder on disk: %.2f MB at the start, %.2f MB at the end (+%.2f MB, %.2f MB/s), %.2f MB stopped\n",
                before, after, after - before, (after - before) / during, stopped);
    std::vector<double> times;
    int accepted = 0;
    for (auto& [code, ms] : honest) {
        accepted += code == 200;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("  honest feedback from other addresses: %d of %zu accepted, median %.1f ms, worst %.1f ms\n", accepted,
                honest.size(), times[times.size() / 2], times.back());
    std::fflush(stdout);
    return true;
}

std::vector<int> numbers(const std::string& list) {
    std::vector<int> values;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) values.push_back(std::atoi(item.c_str()));
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    std::string server = std::string(VELMORA_BINARY_DIR) + "/velmora-server";
    std::string addresses = "1,20";
    int seconds = 15, connections = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--server")
            server = argv[i + 1];
        else if (flag == "--seconds")
            seconds = std::clamp(std::atoi(argv[i + 1]), 1, 120);
        else if (flag == "--addresses")
            addresses = argv[i + 1];
        else if (flag == "--connections")
            connections = std::clamp(std::atoi(argv[i + 1]), 1, 8);
    }
    server = fs::absolute(server).string();  // the shop starts in its run folder
    std::printf("server: %s\n", server.c_str());
    for (int count : numbers(addresses))
        if (!run(server, std::clamp(count, 0, 2000), connections, seconds)) return 1;
    return 0;
}
