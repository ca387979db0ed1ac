// The test shop under load, beside a bare cpp-httplib server with the same worker count in
// the same run. Keep-alive clients in a closed loop (each sends its next request when the
// last is answered), every request signed as the app signs it, at 1, 8 and 64 clients:
//   goods list   Product/ProductList, Take 10 (web listener)
//   goods page   Product/ProductDetailV2 (web listener)
//   cart add     Account/CartAdd, signed in (web listener)
//   order        Order/OrderSubmitV2 with a coupon, paid on delivery (a customer has only so
//                many orders awaiting payment), signed in (HTTPS order listener)
//   bare         the bare server answering the goods list's request with its reply's bytes
// then a soak of cart adds at 8 clients (the first and the last 10 s, the process's RSS),
// a flood of signed changes beside one customer's (below), and the time to start the shop
// with the demo data, as a process (ShopProcessStart.h).
//
// The flood: four clients send signed cart adds as fast as they can as one signed-in
// customer, four more the same without a sign-in, while another customer changes her
// nickname every 100 ms; it prints how many of her changes were refused and the RSS each
// minute.
//
// A rate counts accepted replies only (Code 200); refusals and requests left without a
// reply are printed beside it, and the latencies are those of accepted replies.
//
// Goals, as docs/benchmarks.md states them, printed at the end with the figures of the run: goods
// list at 8 clients at least 30% of the bare server's rate; goods list's p99 at 64 clients
// under 50 ms; cart add at least 1,000 a second at 8 clients; the soak's last 10 s at most
// 10% below its first; start under 200 ms.
//
// Clients and shop share this process, so the CPU figures count both; the bare server's
// row shows what the clients and HTTP alone cost. Run it as `bench_shop_load [--seconds S]
// [--soak S] [--flood S] [--clients 1,8,64] [--only list,page,cart,order,bare,soak,flood,start]`; under
// `taskset -c 0,1` for the 2-core figures.

#include <httplib.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DemoDeliveryAddress.h"
#include "GoodsDetailStore.h"
#include "HttpListener.h"
#include "LoadAverage.h"
#include "RequestSignature.h"
#include "ShopProcessStart.h"
#include "ShopState.h"
#include "TestShopServer.h"
#include "WallSeconds.h"

namespace {

using namespace testshop;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : int(std::thread::hardware_concurrency());
}

bool succeeded(const httplib::Result& result) {
    return result && result->status == 200 && result->body.compare(0, 11, "{\"Code\":200") == 0;
}

// What one client does for its n-th request.
using Send = std::function<httplib::Result(httplib::Client&, std::uint64_t n)>;
using MakeClient = std::function<std::unique_ptr<httplib::Client>()>;

struct Cell {
    std::uint64_t accepted = 0, refused = 0, unanswered = 0;
    double seconds = 0, cpu = 0;
    std::vector<double> latenciesMs;  // of accepted replies
    double rate() const { return double(accepted) / seconds; }
    std::uint64_t answered() const { return accepted + refused; }
    double percentile(double p) const {
        if (latenciesMs.empty()) return 0;
        auto sorted = latenciesMs;
        auto at = std::size_t(p * double(sorted.size() - 1));
        std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
        return sorted[at];
    }
};

constexpr std::size_t kLatencySamples = 1 << 17;

// Runs the clients for the given time; perSecond, when given, gets each second's count of
// accepted replies.
Cell run(int clients, double seconds, const MakeClient& makeClient, const std::function<Send(int)>& sendFor,
         std::vector<std::uint64_t>* perSecond = nullptr, std::vector<double>* rss = nullptr) {
    std::atomic<bool> stop{false};
    std::barrier ready(clients + 1);
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    struct Counts {
        std::uint64_t accepted = 0, refused = 0, unanswered = 0;
    };
    std::vector<Counts> counts(static_cast<std::size_t>(clients));
    std::atomic<std::uint64_t> completed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            auto client = makeClient();
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);  // as libcurl does: the body goes out without waiting
            client->set_read_timeout(30, 0);
            auto send = sendFor(i);
            std::uint64_t n = 0;
            send(*client, n++);  // connects (and shakes hands) before the clock starts
            ready.arrive_and_wait();
            // A sample of at most kLatencySamples latencies, each accepted reply as likely
            // as any other to be in it, so a long soak's RSS is the shop's and not the samples'.
            auto& mine = latencies[std::size_t(i)];
            auto& count = counts[std::size_t(i)];
            mine.reserve(kLatencySamples);
            std::minstd_rand random(unsigned(i) + 1);
            while (!stop.load(std::memory_order_relaxed)) {
                auto begin = Clock::now();
                auto result = send(*client, n++);
                auto latency = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
                if (!result) {
                    ++count.unanswered;
                    continue;
                }
                if (!succeeded(result)) {
                    ++count.refused;
                    continue;
                }
                if (mine.size() < kLatencySamples) mine.push_back(latency);
                else if (auto at = random() % (count.accepted + 1); at < kLatencySamples) mine[at] = latency;
                ++count.accepted;
                completed.fetch_add(1, std::memory_order_relaxed);
            }
        });
    ready.arrive_and_wait();
    auto cpuBefore = cpuSeconds();
    auto begin = Clock::now();
    std::uint64_t last = 0;
    for (int second = 1; second <= int(seconds); ++second) {
        std::this_thread::sleep_until(begin + std::chrono::seconds(second));
        auto now = completed.load();
        if (perSecond) perSecond->push_back(now - last);
        if (rss) rss->push_back(residentMegabytes());
        last = now;
    }
    auto remainder = seconds - int(seconds);
    if (remainder > 0) std::this_thread::sleep_for(std::chrono::duration<double>(remainder));
    stop = true;
    for (auto& thread : threads) thread.join();
    Cell cell;
    cell.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    cell.cpu = cpuSeconds() - cpuBefore;
    for (int i = 0; i < clients; ++i) {
        auto& count = counts[std::size_t(i)];
        cell.accepted += count.accepted;
        cell.refused += count.refused;
        cell.unanswered += count.unanswered;
        cell.latenciesMs.insert(cell.latenciesMs.end(), latencies[std::size_t(i)].begin(), latencies[std::size_t(i)].end());
    }
    return cell;
}

void printCell(const char* name, int clients, const Cell& cell) {
    std::printf("%-12s %3d clients  %8.0f accepted/s  p50 %7.2f ms  p99 %7.2f ms  CPU %6.0f us/answer  "
                "refused %llu  unanswered %llu  load %s\n",
                name, clients, cell.rate(), cell.percentile(0.5), cell.percentile(0.99),
                cell.answered() ? cell.cpu * 1e6 / double(cell.answered()) : 0.0,
                static_cast<unsigned long long>(cell.refused), static_cast<unsigned long long>(cell.unanswered),
                loadAverage().c_str());
    std::fflush(stdout);
}

struct Options {
    double seconds = 3;
    double soak = 60;
    double flood = 60;
    std::vector<int> clients{1, 8, 64};
    std::set<std::string> only;
    bool wants(const std::string& name) const { return only.empty() || only.count(name); }
};

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        std::vector<std::string> parts;
        std::stringstream list(value);
        for (std::string part; std::getline(list, part, ',');) parts.push_back(part);
        if (flag == "--seconds") options.seconds = std::stod(value);
        else if (flag == "--soak") options.soak = std::stod(value);
        else if (flag == "--flood") options.flood = std::stod(value);
        else if (flag == "--clients") {
            options.clients.clear();
            for (auto& part : parts) options.clients.push_back(std::stoi(part));
        } else if (flag == "--only") options.only.insert(parts.begin(), parts.end());
        else {
            std::fprintf(stderr, "unknown option %s\n", flag.c_str());
            std::exit(2);
        }
    }
    return options;
}

// The shop's customers for the clients, each with a session token.
struct Customer {
    std::int64_t cusNo = 0;
    std::string token;
};

class LoadShop {
public:
    LoadShop() {
        ServerOptions options;
        options.dataDir = ServerOptions::demoDataDir();
        // Customers are made by the hundred here; nothing measured signs in.
        options.passwordHashIterations = 1000;
        server_ = std::make_unique<TestShopServer>(options);
        server_->start();
        // Goods without a limit per customer, options with room for 40 adds per cart line.
        GoodsDetailStore store(server_->state().database);
        for (auto& goods : server_->state().catalogue.goods([] {
                 GoodsQuery all;
                 all.take = 100000;
                 return all;
             }())) {
            goodsIds_.push_back(goods.id);
            auto detail = store.detail(goods.id);
            if (!detail || detail->purchaseLimit > 0) continue;
            for (auto& option : store.options(goods.id))
                if (option.stock >= 50) cartOptions_.push_back({goods.id, option.colorId, option.styleId});
        }
    }

    TestShopServer& server() { return *server_; }
    const std::vector<std::int64_t>& goodsIds() const { return goodsIds_; }
    struct CartOption {
        std::int64_t goodsId;
        std::string colorId, styleId;
    };
    const std::vector<CartOption>& cartOptions() const { return cartOptions_; }

    Customer newCustomer() {
        auto& state = server_->state();
        CustomerRecord record;
        record.phone = "170" + std::to_string(10000000 + customers_++);
        auto made = state.customers.create(record, "load-test-1");
        state.addresses.add(made->cusNo, demoDeliveryAddress());
        return {made->cusNo, state.sessions.issue(made->cusNo, state.now())};
    }

    // Coupons of rule 1 (10 off from 99), made in one change.
    std::vector<std::string> tickets(std::int64_t cusNo, int count) {
        auto& state = server_->state();
        std::lock_guard change(state.database.mutex());
        std::vector<std::string> made;
        for (int i = 0; i < count; ++i) made.push_back(state.tickets.add(cusNo, "1", state.now(), 30));
        return made;
    }

private:
    std::unique_ptr<TestShopServer> server_;
    std::vector<std::int64_t> goodsIds_;
    std::vector<CartOption> cartOptions_;
    int customers_ = 0;
};

httplib::Result post(httplib::Client& client, const std::string& path, const nlohmann::json& body,
                     const SigningSettings& signing, const std::string& token = "") {
    auto signedBody = signedCopy(body, path, signing, wallSeconds());
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client.Post(path.c_str(), headers, signedBody.dump(), "application/json");
}

nlohmann::json goodsListBody(std::uint64_t n) {
    return {{"Skip", std::to_string((n % 20) * 10)}, {"Take", "10"}, {"CateId", "0"}, {"Brand_Id", "0"}, {"OrderBy", "new"}};
}

// Cart adds for one client: each customer makes 1,000 (half of what the shop remembers of
// one customer's changes at a time), each cart line at most 40 times, signed with a time
// that differs for each of those, then the next customer.
class CartAdds {
public:
    CartAdds(LoadShop& shop, std::mutex& setup) : shop_(shop), setup_(setup) {}
    httplib::Result operator()(httplib::Client& client, std::uint64_t n) {
        auto& options = shop_.cartOptions();
        std::uint64_t perCustomer = std::min<std::uint64_t>(options.size() * 40, 1000);
        if (customers_.size() <= n / perCustomer) {
            std::lock_guard lock(setup_);
            customers_.push_back(shop_.newCustomer());
            firstUse_.push_back(wallSeconds());
        }
        auto& customer = customers_[n / perCustomer];
        auto& option = options[n % options.size()];
        auto use = std::int64_t((n % perCustomer) / options.size());
        nlohmann::json body{{"Product_ID", std::to_string(option.goodsId)}, {"Num", "1"},
                            {"CusNo", std::to_string(customer.cusNo)}, {"Color_ID", option.colorId},
                            {"Style_ID", option.styleId}};
        auto path = std::string("/Account/CartAdd");
        auto signedBody = signedCopy(body, path, shop_.server().signing(), firstUse_[n / perCustomer] - use);
        return client.Post(path.c_str(), {{"Authorization", "Bearer " + customer.token}}, signedBody.dump(),
                           "application/json");
    }

private:
    LoadShop& shop_;
    std::mutex& setup_;
    std::vector<Customer> customers_;
    std::vector<std::int64_t> firstUse_;
};

// The goals, with this run's figures where it measured them.
struct Goals {
    std::optional<double> bareAt8, listAt8, listP99At64, cartAt8, soakChangePercent, startMs;

    void print() const {
        auto verdict = [](bool met) { return met ? "met" : "missed"; };
        std::printf("goals:\n");
        if (bareAt8 && listAt8) {
            double share = *listAt8 * 100 / *bareAt8;
            std::printf("  goods list at 8 clients at least 30%% of the bare server's rate: %.0f%% (%.0f of %.0f): %s\n",
                        share, *listAt8, *bareAt8, verdict(share >= 30));
        }
        if (listP99At64)
            std::printf("  goods list's p99 at 64 clients under 50 ms: %.1f ms: %s\n", *listP99At64,
                        verdict(*listP99At64 < 50));
        if (cartAt8)
            std::printf("  cart add at 8 clients at least 1,000 a second: %.0f: %s\n", *cartAt8, verdict(*cartAt8 >= 1000));
        if (soakChangePercent)
            std::printf("  the soak's last 10 s at most 10%% below its first: %+.1f%%: %s\n", *soakChangePercent,
                        verdict(*soakChangePercent >= -10));
        if (startMs) std::printf("  start under 200 ms: %.0f ms: %s\n", *startMs, verdict(*startMs < 200));
    }
};

}  // namespace

int main(int argc, char** argv) {
    auto options = readOptions(argc, argv);
    std::printf("shop_load: %d cores usable, load average %s\n", usableCores(), loadAverage().c_str());
    Goals goals;

    if (options.wants("start")) {
        // Seven starts, each in a fresh run folder; the first may make the catalogue's ready
        // file in the temporary folder, so the median is of the other six.
        std::vector<double> starts, cpu;
        auto folder = std::filesystem::temp_directory_path() / ("velmora-start-" + std::to_string(getpid()));
        for (int i = 0; i < 7; ++i) {
            auto started = shopstart::timeShopStart(std::string(VELMORA_BINARY_DIR) + "/velmora-server",
                                                    ServerOptions::demoDataDir(), folder / std::to_string(i));
            if (!started) {
                std::printf("start with demo data: velmora-server did not start (%s/velmora-server)\n", VELMORA_BINARY_DIR);
                return 1;
            }
            starts.push_back(started->wallMs);
            cpu.push_back(started->cpuMs);
        }
        std::filesystem::remove_all(folder);
        std::sort(starts.begin() + 1, starts.end());
        std::sort(cpu.begin() + 1, cpu.end());
        goals.startMs = (starts[3] + starts[4]) / 2;
        std::printf("start with demo data, as a process to its addresses printed: first %.0f ms, then median %.0f ms "
                    "(min %.0f, max %.0f), its CPU median %.0f ms  load %s\n",
                    starts[0], (starts[3] + starts[4]) / 2, starts[1], starts[6], (cpu[3] + cpu[4]) / 2,
                    loadAverage().c_str());
    }

    LoadShop shop;
    auto& server = shop.server();
    const auto signing = server.signing();
    std::mutex setup;
    auto webClient = [&] { return std::make_unique<httplib::Client>("127.0.0.1", server.webPort()); };
    auto orderClient = [&] {
        auto client = std::make_unique<httplib::Client>("https://127.0.0.1:" + std::to_string(server.orderPort()));
        client->set_ca_cert_path(server.caFilePath().c_str());
        client->enable_server_certificate_verification(true);
        return client;
    };

    // The bare server: the same workers, the goods list's reply as it stands.
    ListenerLimits limits;
    httplib::Server bare;
    bare.new_task_queue = [workers = limits.workers] { return new httplib::ThreadPool(workers); };
    bare.set_tcp_nodelay(true);
    std::string goodsListReply;
    {
        httplib::Client client("127.0.0.1", server.webPort());
        goodsListReply = post(client, "/Product/ProductList", goodsListBody(0), signing)->body;
    }
    bare.Post(".*", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(goodsListReply, "application/json; charset=utf-8");
    });
    int barePort = bare.bind_to_any_port("127.0.0.1");
    std::thread bareThread([&] { bare.listen_after_bind(); });
    while (!bare.is_running()) std::this_thread::yield();
    std::printf("workers per listener: %zu\n", limits.workers);

    for (int clients : options.clients) {
        if (options.wants("bare")) {
            auto cell = run(clients, options.seconds, [&] { return std::make_unique<httplib::Client>("127.0.0.1", barePort); },
                            [&](int) -> Send {
                                return [&](httplib::Client& client, std::uint64_t n) {
                                    return post(client, "/Product/ProductList", goodsListBody(n), signing);
                                };
                            });
            printCell("bare", clients, cell);
            if (clients == 8) goals.bareAt8 = cell.rate();
        }
        if (options.wants("list")) {
            auto cell = run(clients, options.seconds, webClient, [&](int) -> Send {
                return [&](httplib::Client& client, std::uint64_t n) {
                    return post(client, "/Product/ProductList", goodsListBody(n), signing);
                };
            });
            printCell("goods list", clients, cell);
            if (clients == 8) goals.listAt8 = cell.rate();
            if (clients == 64) goals.listP99At64 = cell.percentile(0.99);
        }
        if (options.wants("page")) {
            auto cell = run(clients, options.seconds, webClient, [&](int i) -> Send {
                return [&, i](httplib::Client& client, std::uint64_t n) {
                    auto id = shop.goodsIds()[(n * 7 + std::uint64_t(i)) % shop.goodsIds().size()];
                    return post(client, "/Product/ProductDetailV2", {{"Product_ID", std::to_string(id)}}, signing);
                };
            });
            printCell("goods page", clients, cell);
        }
        if (options.wants("cart")) {
            auto cell = run(clients, options.seconds, webClient, [&](int) -> Send {
                auto adds = std::make_shared<CartAdds>(shop, setup);
                return [adds](httplib::Client& client, std::uint64_t n) { return (*adds)(client, n); };
            });
            printCell("cart add", clients, cell);
            if (clients == 8) goals.cartAt8 = cell.rate();
        }
        if (options.wants("order")) {
            // Enough coupons for every client at 4,000 orders a second. A customer makes only
            // so many orders a day, so a client moves to a new customer of its own at that
            // many, as many honest customers would be.
            const int perClient = int(4000 * (options.seconds + 1)) / clients + 2;
            const int ordersPerCustomer = int(CustomerLimits().ordersPerDay);
            struct Buyer {
                Customer customer;
                std::vector<std::string> tickets;
            };
            auto cell = run(clients, options.seconds, orderClient, [&](int) -> Send {
                auto buyers = std::make_shared<std::vector<Buyer>>();
                {
                    std::lock_guard lock(setup);
                    for (int left = perClient; left > 0; left -= ordersPerCustomer) {
                        auto customer = shop.newCustomer();
                        buyers->push_back({customer, shop.tickets(customer.cusNo, std::min(left, ordersPerCustomer))});
                    }
                }
                auto body = std::make_shared<nlohmann::json>(nlohmann::json{
                    {"OrderType", "ORDER_IOS"}, {"ReceiveMan", "王大维"},
                    {"Phone", "13611112222"}, {"Province", "浙江省"}, {"City", "杭州市"}, {"Area", "西湖区"},
                    {"Street", "西溪街道"}, {"DetailAddress", "文三路 259 号昌地火炬大厦 1 号楼 12 层"}, {"PayMode", "货到付款"},
                    {"OrderDetail", {{{"Product_ID", "1001"}, {"Name", "x"}, {"Color_id", "1"}, {"Color_Nm", ""},
                                      {"Style_id", "1"}, {"Style_Nm", ""}, {"OrderNum", "1"}, {"OrderPrice", "166.90"},
                                      {"OrderOldPrice", "166.90"}}}},
                    {"OrderFee", "156"}, {"Receipt_Type", "00"}, {"Receipt_Title", ""}, {"Remark", ""}});
                return [&, body, buyers](httplib::Client& client, std::uint64_t n) {
                    const auto& buyer = (*buyers)[std::min<std::size_t>(n / ordersPerCustomer, buyers->size() - 1)];
                    (*body)["CusNo"] = std::to_string(buyer.customer.cusNo);
                    (*body)["TiketNo"] = buyer.tickets[std::min<std::size_t>(n % ordersPerCustomer, buyer.tickets.size() - 1)];
                    return post(client, "/Order/OrderSubmitV2", *body, signing, buyer.customer.token);
                };
            });
            printCell("order+coupon", clients, cell);
        }
    }

    if (options.wants("soak") && options.soak >= 20) {
        std::vector<std::uint64_t> perSecond;
        std::vector<double> rss;
        auto before = residentMegabytes();
        std::vector<std::size_t> remembered;
        std::atomic<bool> sampling{true};
        std::thread sampler([&] {
            for (int second = 1; sampling; ++second) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                if (second % 60 == 0) remembered.push_back(server.state().limits.rememberedSignatures());
            }
        });
        auto cell = run(8, options.soak, webClient, [&](int) -> Send {
            auto adds = std::make_shared<CartAdds>(shop, setup);
            return [adds](httplib::Client& client, std::uint64_t n) { return (*adds)(client, n); };
        }, &perSecond, &rss);
        auto sum = [&](std::size_t from, std::size_t to) {
            std::uint64_t total = 0;
            for (auto i = from; i < to; ++i) total += perSecond[i];
            return double(total) / double(to - from);
        };
        auto first = sum(0, 10), lastTen = sum(perSecond.size() - 10, perSecond.size());
        goals.soakChangePercent = first > 0 ? (lastTen - first) * 100 / first : -100.0;
        std::printf("soak cart add 8 clients %.0f s: first 10 s %.0f accepted/s, last 10 s %.0f accepted/s (%+.1f%%), "
                    "p99 %.2f ms, refused %llu, unanswered %llu\n",
                    cell.seconds, first, lastTen, *goals.soakChangePercent, cell.percentile(0.99),
                    static_cast<unsigned long long>(cell.refused), static_cast<unsigned long long>(cell.unanswered));
        std::printf("soak RSS: before %.1f MB, after 10 s %.1f MB, at the end %.1f MB, most %.1f MB; "
                    "signatures remembered %zu  load %s\n",
                    before, rss[9], rss.back(), *std::max_element(rss.begin(), rss.end()),
                    server.state().limits.rememberedSignatures(), loadAverage().c_str());
        sampling = false;
        sampler.join();
        std::printf("soak RSS each minute (MB):");
        for (std::size_t second = 59; second < rss.size(); second += 60) std::printf(" %.1f", rss[second]);
        std::printf("\nsoak signatures remembered each minute:");
        for (auto count : remembered) std::printf(" %zu", count);
        std::printf("\n");
    }

    if (options.wants("flood") && options.flood >= 20) {
        auto flooder = shop.newCustomer(), other = shop.newCustomer();
        std::atomic<std::uint64_t> otherDone{0}, otherRefused{0};
        std::map<int, std::uint64_t> floodCodes;
        std::mutex codesMutex;
        std::vector<double> rss;
        std::vector<std::size_t> remembered;
        auto before = residentMegabytes();
        auto codeOf = [](const httplib::Result& result) {
            if (!result) return -1;
            auto envelope = nlohmann::json::parse(result->body, nullptr, false);
            return envelope.is_object() && envelope["Code"].is_number() ? envelope["Code"].get<int>() : -2;
        };
        std::atomic<bool> sampling{true};
        std::thread sampler([&] {
            for (int second = 1; sampling; ++second) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                if (second % 60 == 0) remembered.push_back(server.state().limits.rememberedSignatures());
            }
        });
        auto cell = run(9, options.flood, webClient, [&](int i) -> Send {
            if (i == 8)
                return [&](httplib::Client& client, std::uint64_t n) {
                    if (n > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    nlohmann::json body{{"CusNo", std::to_string(other.cusNo)}, {"NickName", "小林" + std::to_string(n)}};
                    auto result = post(client, "/Account/UserInfoSet", body, signing, other.token);
                    ++otherDone;
                    if (!succeeded(result)) ++otherRefused;
                    return result;
                };
            return [&, i](httplib::Client& client, std::uint64_t n) {
                // Each request signed anew: T anywhere in the window, and a count of its own.
                auto& option = shop.cartOptions()[n % shop.cartOptions().size()];
                nlohmann::json body{{"Product_ID", std::to_string(option.goodsId)}, {"Num", std::to_string(1 + n % 997)},
                                    {"CusNo", std::to_string(flooder.cusNo)}, {"Color_ID", option.colorId},
                                    {"Style_ID", option.styleId}};
                auto at = wallSeconds() - std::int64_t(n / 997 % 60);
                auto signedBody = signedCopy(body, "/Account/CartAdd", signing, at);
                httplib::Headers headers;
                if (i < 4) headers.emplace("Authorization", "Bearer " + flooder.token);
                auto result = client.Post("/Account/CartAdd", headers, signedBody.dump(), "application/json");
                std::lock_guard lock(codesMutex);
                ++floodCodes[codeOf(result)];
                return result;
            };
        }, nullptr, &rss);
        sampling = false;
        sampler.join();
        std::printf("flood %.0f s: %.0f answers a second (%.0f accepted) to 8 flooding clients and one customer; "
                    "her changes %llu, refused %llu\n",
                    cell.seconds, double(cell.answered()) / cell.seconds, cell.rate(),
                    static_cast<unsigned long long>(otherDone.load()), static_cast<unsigned long long>(otherRefused.load()));
        std::printf("flood codes:");
        for (auto& [code, count] : floodCodes) std::printf(" %d x %llu", code, static_cast<unsigned long long>(count));
        std::printf("\nflood RSS: before %.1f MB; each minute (MB):", before);
        for (std::size_t second = 59; second < rss.size(); second += 60) std::printf(" %.1f", rss[second]);
        std::printf("\nflood signatures remembered each minute:");
        for (auto count : remembered) std::printf(" %zu", count);
        std::printf("  load %s\n", loadAverage().c_str());
    }

    goals.print();
    bare.stop();
    bareThread.join();
    server.stop();
    return 0;
}
