/*
 * Serves HTTP, or HTTPS when a certificate is set, by running one Session per accepted connection
 * on a group of io_context threads. A session reads the header, checks the body limit, reads the
 * body, calls Api::Handle and writes the answer, then starts over while the connection is kept
 * alive. Pending handlers hold a shared_ptr to their session, so it ends when no further step is
 * queued. Start opens the port and returns, Wait blocks until Stop, and the destructor joins the
 * threads.
 */
#include "server/HttpServer.h"

#include <atomic>
#include <cstdio>
#include <limits>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace wl::server {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

struct HttpServer::Impl {
    // Held by reference: it must outlive the server, since sessions report to its metrics even
    // while being destroyed.
    Api& api;
    HttpOptions options;
    // Sessions still queued when the server stops end with the io_context
    // and touch `open` and `tls` as they go: both outlive it.
    std::atomic<std::size_t> open{0};
    std::optional<asio::ssl::context> tls;
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::vector<std::thread> threads;
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopping = false;

    Impl(Api& a, HttpOptions o) : api(a), options(std::move(o)) {}
    void Accept();
};

namespace {

// The log line of a request: what was asked and how it went, never a value.
// The route names the method too.
void LogRequest(const std::string& route, unsigned status, double seconds) {
    std::fprintf(stderr, "%s %u %.1fms\n", route.c_str(), status, seconds * 1000);
}

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    Session(HttpServer::Impl& server, Stream stream, std::string address)
        : server_(server), stream_(std::move(stream)), address_(std::move(address)) {
        server_.api.metrics().ConnectionOpened();
    }
    ~Session() {
        --server_.open;
        server_.api.metrics().ConnectionClosed();
    }

    void Run() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Read();
        } else {
            // The handshake gets its own deadline; if it fails, nothing more is queued and the
            // session is released.
            Layer().expires_after(server_.options.readTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec) self->Read();
                                    });
        }
    }

private:
    // Deadlines belong to the TCP stream, which lies beneath the TLS layer when there is one.
    beast::tcp_stream& Layer() { return beast::get_lowest_layer(stream_); }

    void Read() {
        // A parser handles a single message, so each request gets a new one, while buffer_ stays
        // because it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(16 * 1024);
        // The route's own limit is known once the header is in (OnHeader).
        parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
        Layer().expires_after(server_.options.readTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                    self->OnHeader(ec);
                                });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) return Close(ec);
        const auto& header = parser_->get();
        const std::size_t limit = Api::BodyLimit(header.method(), {header.target().data(), header.target().size()});
        // With a limit of 65536, a declared length of 70000 is refused here. A chunked body
        // declares no length and is caught while reading, when OnBody sees body_limit.
        if (const auto length = parser_->content_length(); length && *length > limit) return TooLarge();
        parser_->body_limit(limit);
        Layer().expires_after(server_.options.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code e, std::size_t) { self->OnBody(e); });
    }

    void OnBody(beast::error_code ec) {
        if (ec == http::error::body_limit) return TooLarge();
        if (ec) return Close(ec);
        const auto start = std::chrono::steady_clock::now();
        Request request = parser_->release();
        std::string route;
        // Handle runs on the io thread and holds it until the answer is ready, so the thread count
        // bounds how many requests are worked on at once.
        Response response = server_.api.Handle(request, address_, route);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        server_.api.metrics().Request(route, response.result_int(), seconds);
        if (!server_.options.quiet) LogRequest(route, response.result_int(), seconds);
        response.keep_alive(request.keep_alive());
        Write(std::move(response));
    }

    // The body is refused unread, and the connection closed after the answer.
    void TooLarge() {
        Response r{http::status::payload_too_large, parser_->get().version()};
        r.set(http::field::content_type, "application/json");
        r.body() = R"({"error":"body_too_large","message":"The body is larger than this request allows."})";
        // The unread body would otherwise be parsed as the next request on this connection.
        r.keep_alive(false);
        const std::string route = std::string(parser_->get().method_string()) + " (body too large)";
        if (!server_.options.quiet) LogRequest(route, 413, 0);
        server_.api.metrics().Request(route, 413, 0);
        Write(std::move(r));
    }

    void Write(Response response) {
        response.prepare_payload();
        // async_write keeps only a reference to the message, so the member holds it until the
        // handler has run.
        response_ = std::make_shared<Response>(std::move(response));
        Layer().expires_after(server_.options.writeTimeout);
        http::async_write(stream_, *response_,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec) return self->Close(ec);
                              if (!self->response_->keep_alive()) return self->Close({});
                              self->Read();
                          });
    }

    void Close(beast::error_code) {
        beast::error_code ignored;
        // Nothing is queued after this, so the socket closes with the last reference to the
        // session. Errors are ignored because the peer or a timeout may have closed it first.
        Layer().socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    HttpServer::Impl& server_;
    Stream stream_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::shared_ptr<Response> response_;
};

}  // namespace

void HttpServer::Impl::Accept() {
    // The strand becomes the socket's executor, so the completion handlers of one connection do
    // not overlap although several threads may run io.
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (acceptor.is_open()) Accept();
            return;
        }
        // Past the limit a connection is closed at once: the client retries later.
        if (open.load() >= options.maxConnections) {
            beast::error_code ignored;
            socket.close(ignored);
            return Accept();
        }
        // Only one accept is pending at a time, so no other increment can slip in between the
        // check and this line.
        ++open;
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::string address = socket.remote_endpoint(ignored).address().to_string();
        beast::tcp_stream stream(std::move(socket));
        if (tls)
            std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
                *this, beast::ssl_stream<beast::tcp_stream>(std::move(stream), *tls), std::move(address))
                ->Run();
        else
            std::make_shared<Session<beast::tcp_stream>>(*this, std::move(stream), std::move(address))->Run();
        Accept();
    });
}

HttpServer::HttpServer(Api& api, HttpOptions options) : impl_(std::make_unique<Impl>(api, std::move(options))) {}

HttpServer::~HttpServer() {
    // The threads use Impl, so they are stopped and joined before it is destroyed.
    Stop();
    for (auto& t : impl_->threads)
        if (t.joinable()) t.join();
}

void HttpServer::Start() {
    Impl& s = *impl_;
    if (!s.options.tlsCert.empty()) {
        s.tls.emplace(asio::ssl::context::tls_server);
        s.tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1);
        s.tls->use_certificate_chain_file(s.options.tlsCert);
        s.tls->use_private_key_file(s.options.tlsKey, asio::ssl::context::pem);
    }
    const tcp::endpoint endpoint(asio::ip::make_address(s.options.address), s.options.port);
    s.acceptor.open(endpoint.protocol());
    s.acceptor.set_option(asio::socket_base::reuse_address(true));
    s.acceptor.bind(endpoint);
    s.acceptor.listen(asio::socket_base::max_listen_connections);
    // The accept is queued before the threads start, because run() returns at once when it has no
    // work.
    s.Accept();
    for (int i = 0; i < std::max(1, s.options.threads); ++i) s.threads.emplace_back([&s] { s.io.run(); });
}

void HttpServer::Wait() {
    std::unique_lock lock(impl_->stopMutex);
    impl_->stopped.wait(lock, [&] { return impl_->stopping; });
}

void HttpServer::Stop() {
    {
        std::lock_guard lock(impl_->stopMutex);
        if (impl_->stopping) return;
        // Changed under the mutex so that Wait cannot miss the wake-up between its test and its
        // sleep.
        impl_->stopping = true;
    }
    // Makes run() return in the threads but does not join them. Handlers still queued stay unrun
    // and are destroyed with the io_context.
    impl_->io.stop();
    impl_->stopped.notify_all();
}

// Asks the socket itself, so a configured port of 0 yields the one the system chose; Start must
// have run first.
unsigned short HttpServer::Port() const { return impl_->acceptor.local_endpoint().port(); }

}  // namespace wl::server
