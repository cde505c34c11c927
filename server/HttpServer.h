#pragma once
// HTTP/1.1 in front of the Api: plain on loopback (or behind a proxy when
// allowed), TLS when given a certificate. Every read and write has a time
// limit, bodies are capped by route, and at most `maxConnections` are open.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/Api.h"

namespace wl::server {

struct HttpOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8080;  // 0 picks a free one (see Port())
    int threads = 4;
    std::size_t maxConnections = 1000;
    std::chrono::milliseconds readTimeout{10000};
    std::chrono::milliseconds writeTimeout{10000};
    std::string tlsCert, tlsKey;  // both or neither
    bool quiet = false;           // no log line per request (benchmarks)
};

class HttpServer {
public:
    HttpServer(Api& api, HttpOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Listens and serves on the option's threads; returns at once.
    void Start();
    // Blocks until Stop() (or a signal handler calling it).
    void Wait();
    void Stop();
    unsigned short Port() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace wl::server
