// velmora-server: the test shop as a process, for the demo.
//   velmora-server [--data DIR] [--port N] [--order-port N] [--payments-port N] [--db FILE] [--host ADDRESS]
//                  [--run-dir DIR] [--web-https]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "TestShopServer.h"

namespace {

// Writes to stderr, so a --help run leaves stdout empty.
void usage() {
    std::fprintf(stderr,
                 "usage: velmora-server [--data DIR] [--port N] [--order-port N] [--payments-port N] [--db FILE] "
                 "[--host ADDRESS] [--run-dir DIR] [--web-https]\n"
                 "  --data      demo data folder (default: the source tree's server/demo)\n"
                 "  --port      web API port, plain HTTP (default 8080)\n"
                 "  --web-https serve the web API over HTTPS too (needed for sign-ins from other machines)\n"
                 "  --order-port order API port, HTTPS (default: --port + 1)\n"
                 "  --payments-port the payment providers' port, plain HTTP (default: --port + 2)\n"
                 "  --db        SQLite file kept between runs (default: a fresh one in the run folder)\n"
                 "  --host      address to listen on (default 127.0.0.1)\n"
                 "  --run-dir   folder for the certificate, the payment keys (made at the first start, kept in\n"
                 "              payment-keys/) and uploads (default: next to --db, else a fresh temporary one)\n");
}

bool readPort(const char* text, int& port) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Refuses trailing text and anything outside 0 to 65535, so "80x" or "70000" fail; 0 passes
    // and is kept as given.
    if (!end || *end || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    testshop::ServerOptions options;
    options.dataDir = testshop::ServerOptions::demoDataDir();
    options.webPort = 8080;
    // -1 marks a port as not given; the defaults derived from --port are filled in after every
    // flag is read.
    options.orderPort = -1;
    options.paymentsPort = -1;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            usage();
            return 0;
        }
        // The only flag without a value.
        if (flag == "--web-https") {
            options.webOverHttps = true;
            continue;
        }
        // Every other flag needs a following argument; a flag at the end of the line is a usage
        // error with exit status 2.
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        // The value is taken before the flag is checked, so an unknown flag is reported together
        // with the argument after it.
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--data")
            options.dataDir = value;
        else if (flag == "--port")
            ok = readPort(value, options.webPort);
        else if (flag == "--order-port")
            ok = readPort(value, options.orderPort);
        else if (flag == "--payments-port")
            ok = readPort(value, options.paymentsPort);
        else if (flag == "--db")
            options.databasePath = value;
        else if (flag == "--host")
            options.host = value;
        else if (flag == "--run-dir")
            options.runDir = value;
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "velmora-server: bad argument %s %s\n", flag.c_str(), value);
            usage();
            return 2;
        }
    }
    // Uploaded pictures live as long as the customers that point at them.
    if (!options.databasePath.empty() && options.runDir.empty()) options.runDir = options.databasePath + ".files";
    // With --port 9000 the order API gets 9001 and payments 9002; a web port of 0 leaves both at 0
    // rather than 1 and 2.
    if (options.orderPort < 0) options.orderPort = options.webPort == 0 ? 0 : options.webPort + 1;
    if (options.paymentsPort < 0) options.paymentsPort = options.webPort == 0 ? 0 : options.webPort + 2;

    // The listener threads inherit the blocked signals, so only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Set before the server is built, so that no thread it starts runs with SIGINT and SIGTERM
    // unblocked.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        testshop::TestShopServer server(options);
        server.start();
        // The two curl lines append _test/ straight after the web base URL.
        std::printf("Velmora test shop\n  web API:   %s\n  order API: %s\n  payments:  %s\n  CA file:   %s\n"
                    "  pictures:  %s\n  pay keys:  %s/payment-keys\n"
                    "  SMS codes: curl '%s_test/sms?Phone=<phone>' (this machine only)\n"
                    "  refunds:   curl '%s_test/payments/refunds' (this machine only)\n",
                    server.webBaseURL().c_str(), server.orderBaseURL().c_str(), server.paymentsBaseURL().c_str(),
                    server.caFilePath().c_str(), server.imageBaseURL().c_str(), server.runDir().c_str(),
                    server.webBaseURL().c_str(), server.webBaseURL().c_str());
        // Flushed before blocking in sigwait, so the addresses show at once even when stdout is a
        // pipe or a file.
        std::fflush(stdout);
        int received = 0;
        // Blocks until SIGINT or SIGTERM arrives; the signal number is not looked at, and either
        // one stops the server.
        sigwait(&signals, &received);
        server.stop();
    } catch (const std::exception& error) {
        // Any exception from building, starting or stopping the server ends the process with
        // status 1 after its message.
        std::fprintf(stderr, "velmora-server: %s\n", error.what());
        return 1;
    }
    return 0;
}
