#pragma once
// One listener of the shop (plain HTTP or HTTPS): turns HTTP requests into ShopRequests,
// hands them to the router and sends back its replies, always with status 200.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "ConnectionGate.h"
#include "ShopRequest.h"

namespace testshop {

class ShopRouter;
class ShopState;

// What one client may cost the listener: see ConnectionGate.
using ListenerLimits = testgate::GateLimits;

class HttpListener {
public:
    // An HTTPS listener when a certificate and key are given.
    HttpListener(Listener kind, const ShopRouter& router, ShopState& state, const std::string& certificatePath = "",
                 const std::string& privateKeyPath = "", ListenerLimits limits = {});
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Serves the files of a folder under a path prefix ("/images").
    void mount(const std::string& prefix, const std::string& folder);
    // Binds and starts serving on a background thread; port 0 picks a free one. Answers
    // the port; throws std::runtime_error when it cannot listen.
    int start(const std::string& host, int port);
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace testshop
