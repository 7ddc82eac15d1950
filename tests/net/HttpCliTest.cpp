#include "net/HttpCli.h"

#include "support/http/HttpTestServer.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

using test::HttpTestRequest;
using test::HttpTestResponse;
using test::HttpTestServer;
using namespace std::chrono_literals;

// A client whose body lands in body_ and who trusts the tests' own certificate authority.
// Run(url) performs one Get and returns the text of what made it fail ("" when it succeeded), as
// the downloader would show it.
class HttpCliTest : public ::testing::Test {
protected:
    HttpCliTest() {
        client_.RcvdStream = [this](std::string_view block) { body_.append(block); };
        client_.CaFile = HttpTestServer::CaFile();
    }

    std::string Run(const std::string& url) {
        client_.URL = url;
        body_.clear();
        try {
            client_.Get();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "";
    }

    HttpCli client_;
    std::string body_;
};

HttpTestResponse Secret(const HttpTestRequest& request) {
    return HttpTestResponse::Ok("secret " + request.target);
}

TEST_F(HttpCliTest, SendsTheRequestLinesAndNothingElse) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse::Ok("hi"); });
    EXPECT_EQ("", Run(server.Url("/find?q=New York\xE9")));
    EXPECT_EQ("/find?q=New%20York%E9", server.LastRequest().target);

    client_.Accept.clear();
    client_.Agent = "Test/1.0";
    EXPECT_EQ("", Run("http://ann:secret@127.0.0.1:" + std::to_string(server.Port()))); // no path
    EXPECT_EQ("GET / HTTP/1.0\r\n"
              "User-Agent: Test/1.0\r\n"
              "Host: 127.0.0.1\r\n"
              "Authorization: Basic YW5uOnNlY3JldA==\r\n"
              "\r\n",
              server.LastRequest().raw);
}

TEST_F(HttpCliTest, ProxyGetsTheWholeUrlAndItsOwnCredentials) {
    HttpTestServer proxy([](const HttpTestRequest&) { return HttpTestResponse::Ok("via proxy"); });
    client_.Accept.clear();
    client_.Proxy = "127.0.0.1";
    client_.ProxyPort = std::to_string(proxy.Port());
    client_.ProxyUsername = "pu";
    client_.ProxyPassword = "pp";
    EXPECT_EQ("", Run("http://weather.example:8080/x"));
    EXPECT_EQ("via proxy", body_);
    EXPECT_EQ("GET http://weather.example:8080/x HTTP/1.0\r\n"
              "User-Agent: Mozilla/3.0 (compatible)\r\n"
              "Host: weather.example\r\n"
              "Proxy-Authorization: Basic cHU6cHA=\r\n"
              "\r\n",
              proxy.LastRequest().raw);
}

TEST_F(HttpCliTest, FollowsRelocationsButNotForEver) {
    HttpTestServer target([](const HttpTestRequest& request) {
        return HttpTestResponse::Ok("final " + request.target);
    });
    HttpTestServer server([&](const HttpTestRequest& request) {
        if (request.target == "/start")
            return HttpTestResponse::Status(302, "Moved").Header("Location", "/dir/next");
        if (request.target == "/dir/next")
            return HttpTestResponse::Status(301, "Moved").Header("Location", "last?x=1");
        if (request.target == "/dir/last?x=1")
            return HttpTestResponse::Status(302, "Moved")
                .Header("Location", target.Url("/elsewhere"));
        if (request.target == "/loop")
            return HttpTestResponse::Status(302, "Moved").Header("Location", "/loop");
        return HttpTestResponse::Status(404, "Not Found");
    });
    EXPECT_EQ("", Run(server.Url("/start")));
    EXPECT_EQ("final /elsewhere", body_);
    EXPECT_EQ(3u, server.RequestCount());

    EXPECT_EQ("Too many redirects", Run(server.Url("/loop")));
    EXPECT_EQ(3u + 11u, server.RequestCount());
}

TEST_F(HttpCliTest, OnlySilenceOrSizeOverTheLimitFails) {
    HttpTestServer server([](const HttpTestRequest& request) {
        const std::string& path = request.target;
        HttpTestResponse response = HttpTestResponse::Status(200, "OK", "abcdefgh");
        if (path == "/late")
            response.delayBefore = 3s;
        else if (path == "/stall")
            response.endless = true, response.delayBetweenPieces = 3s; // stalls after the body
        else if (path == "/steady")
            response.pieceSize = 1, response.delayBetweenPieces = 100ms; // longer than the wait
        else if (path == "/announced")
            response = HttpTestResponse::Ok(std::string(2000, 'a'));
        else
            response.endless = true;
        if (path == "/head")
            response.head = "HTTP/1.0 200 OK\r\n", response.body = "X-More: yes\r\n";
        return response;
    });
    client_.IdleTimeout = 400ms;
    EXPECT_EQ("Connection timed out", Run(server.Url("/late")));
    EXPECT_EQ("Connection timed out", Run(server.Url("/stall")));
    EXPECT_EQ("abcdefgh", body_);
    EXPECT_EQ("", Run(server.Url("/steady")));
    EXPECT_EQ("abcdefgh", body_);

    client_.MaxDocumentSize = 1000;
    for (const char* path : {"/announced", "/endless", "/head"}) {
        EXPECT_EQ("Document too large", Run(server.Url(path))) << path;
        EXPECT_LE(client_.RcvdCount(), 1000);
        EXPECT_EQ(client_.RcvdCount(), static_cast<int64_t>(body_.size()));
    }
}

TEST_F(HttpCliTest, ConnectionFailuresNameTheirCause) {
    EXPECT_EQ("can't resolve hostname to IP address", Run("http://no-such-host.invalid/"));
    EXPECT_EQ(404, client_.StatusCode());

    // The port of a server that has just gone refuses the connection.
    const std::string closed =
        HttpTestServer([](const HttpTestRequest&) { return HttpTestResponse(); }).Url();
    EXPECT_EQ("Connection refused (Error #111)", Run(closed));
    EXPECT_EQ("Connection refused (Error #111)", client_.ReasonPhrase());

    EXPECT_EQ("Unsupported protocol: ftp", Run("ftp://127.0.0.1/file"));
}

// SSL_CERT_FILE is what the update tests trust their server through.
// The certificate names localhost and 127.0.0.1; an address is checked as an address.
TEST_F(HttpCliTest, TrustsOnlyItsCertificateAuthorityForTheNameOrAddress) {
    struct Case {
        const char* certificate;
        bool trusted;
        std::string host;
        std::string reason;
    };
    const Case cases[] = {
        {"localhost", true, "localhost", ""},
        {"localhost", true, "127.0.0.1", ""},
        {"localhost", false, "localhost", "unable to get local issuer certificate"},
        {"weather.example", true, "localhost", "hostname mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.certificate + (" at " + c.host));
        HttpTestServer server(Secret, c.certificate);
        client_.CaFile = c.trusted ? HttpTestServer::CaFile() : "";
        const std::string failure =
            Run("https://" + c.host + ":" + std::to_string(server.Port()) + "/x");
        const bool ok = c.reason.empty();
        EXPECT_EQ(ok ? "" : "Certificate of " + c.host + " could not be verified: " + c.reason,
                  failure);
        EXPECT_EQ(ok ? "secret /x" : "", body_);
        EXPECT_EQ(ok ? 1u : 0u, server.RequestCount());
    }
}

// A server that never answers the handshake must not hold the client.
TEST_F(HttpCliTest, APlainServerOnTheHttpsPortTimesOut) {
    HttpTestServer plain([](const HttpTestRequest&) { return HttpTestResponse::Ok("plain"); });
    client_.IdleTimeout = std::chrono::milliseconds(300);
    EXPECT_EQ("Connection timed out",
              Run("https://localhost:" + std::to_string(plain.Port()) + "/"));
}

TEST_F(HttpCliTest, GoesThroughAProxyTunnelUnlessTheProxyRefuses) {
    HttpTestServer server(Secret, "localhost");
    HttpTestServer proxy([](const HttpTestRequest& request) {
        if (request.target == "weather.example:443")
            return HttpTestResponse::Status(407, "Proxy Authentication Required");
        return HttpTestResponse::Tunnel();
    });
    client_.Proxy = "127.0.0.1";
    client_.ProxyPort = std::to_string(proxy.Port());
    client_.ProxyUsername = "pu";
    client_.ProxyPassword = "pp";
    EXPECT_EQ("", Run(server.Url("/tunnelled")));
    EXPECT_EQ("secret /tunnelled", body_);

    const HttpTestRequest connect = proxy.LastRequest();
    EXPECT_EQ("CONNECT", connect.method);
    EXPECT_EQ("localhost:" + std::to_string(server.Port()), connect.target);
    EXPECT_EQ("Basic cHU6cHA=", connect.Header("Proxy-Authorization"));

    // Inside the tunnel the server sees an ordinary request, without the proxy's password.
    EXPECT_EQ("", server.LastRequest().Header("Proxy-Authorization"));

    EXPECT_EQ("Proxy Authentication Required", Run("https://weather.example/x"));
}

} // namespace
} // namespace olv
