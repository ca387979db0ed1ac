// The shop under hostile clients, on this machine's loopback only:
// - BM_RequestAmongSlowClients: one normal client's request (a new connection each time)
//   while 0, 50 or 200 other connections trickle a header byte every 0.3 s and never finish
//   their request. Goal: its p99 under 100 ms with 200 slow ones.
// - BM_BigBodiesToAnUnknownPath: twenty 15 MB bodies to a path the shop does not know,
//   without a token; the process's resident memory before and after. Goal: the shop keeps
//   nothing of them (the request log is bounded by bytes).

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ShopState.h"
#include "TestShopServer.h"

namespace {

int connectTo(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Connections that send "GET / HTTP/1.1\r\nX: " a byte every 0.3 s and never end the head;
// one the shop has cut is opened again, so the crowd stays the same size.
class SlowCrowd {
public:
    SlowCrowd(int port, int size) : port_(port) {
        for (int i = 0; i < size; ++i) fds_.push_back(connectTo(port));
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
                    fds_[i] = connectTo(port_);
                    sent[i] = 0;
                    continue;
                }
                ++sent[i];
            }
            for (int slice = 0; slice < 30 && !stop_; ++slice) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    int port_;
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

void BM_RequestAmongSlowClients(benchmark::State& state) {
    testshop::TestShopServer server{testshop::ServerOptions{}};
    server.start();
    SlowCrowd crowd(server.webPort(), static_cast<int>(state.range(0)));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // every slow one has begun its head
    std::vector<double> millis;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        httplib::Client client("127.0.0.1", server.webPort());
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
BENCHMARK(BM_RequestAmongSlowClients)->Arg(0)->Arg(50)->Arg(200)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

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

}  // namespace

BENCHMARK_MAIN();
