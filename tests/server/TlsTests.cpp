// HTTPS: with a certificate the server speaks TLS, and plain HTTP gets no answer.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "ServerFixture.h"
#include "tests/support/TempFolder.h"

namespace wl::test {
namespace {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

class Tls : public ServerFixture {
protected:
    // Replaces the base SetUp so that the certificate paths are in options_ before the server is
    // first started.
    void SetUp() override {
        const std::string cert = (folder_.path() / "cert.pem").string(), key = (folder_.path() / "key.pem").string();
        // The certificate signs itself, so the client can load the same file as its trusted root.
        const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                                 key + " -out " + cert + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(make.c_str()), 0);
        options_.tlsCert = cert;
        options_.tlsKey = key;
        StartServer({1000, 1000, 1000, 1000});
        cert_ = cert;
    }
    TempFolder folder_;
    std::string cert_;
};

// The client is written out here because Send speaks only plain HTTP. The layers come up in order:
// TCP connect, TLS handshake, then the request. These calls throw on an error, so a failed
// handshake fails the test.
TEST_F(Tls, AClientTrustingTheCertificateGetsItsAnswer) {
    asio::io_context io;
    asio::ssl::context context(asio::ssl::context::tls_client);
    context.load_verify_file(cert_);
    // Without this mode the client would accept any certificate, and the loaded file would prove
    // nothing.
    context.set_verify_mode(asio::ssl::verify_peer);
    beast::ssl_stream<beast::tcp_stream> stream(io, context);
    beast::get_lowest_layer(stream).connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_));
    stream.handshake(asio::ssl::stream_base::client);
    http::request<http::string_body> request{http::verb::post, "/v1/players", 11};
    request.set(http::field::host, "127.0.0.1");
    request.body() = R"({"name":"Secure"})";
    request.prepare_payload();
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    EXPECT_EQ(response.result_int(), 201u) << response.body();
    // The row shows that the request sent over TLS reached the same database as the others.
    EXPECT_EQ(Count("SELECT count(*) FROM players WHERE name = 'Secure'"), 1);

    // Send's plain request is not a TLS handshake, so no HTTP answer can be read and the status
    // stays 0.
    EXPECT_EQ(Send("GET", "/healthz").status, 0) << "plain HTTP on a TLS port";
}

}  // namespace
}  // namespace wl::test
