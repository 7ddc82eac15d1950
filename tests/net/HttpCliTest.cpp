#include "net/HttpCli.h"

#include "HttpCliFixture.h"
#include "net/EHttpError.h"
#include "support/http/HttpTestServer.h"

namespace olv {
namespace {

using test::HttpTestRequest;
using test::HttpTestResponse;
using test::HttpTestServer;
using namespace std::chrono_literals;
using HttpCliTest = test::HttpCliFixture;

TEST_F(HttpCliTest, SendsTheRequestLinesAndNothingElse) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse::Ok("hi"); });
    EXPECT_EQ("", Run(server.Url("/find?q=New York\xE9")));
    EXPECT_EQ("/find?q=New%20York%E9", server.LastRequest().target);

    client_.Accept.clear();
    client_.Agent = "Test/1.0";
    client_.URL = "http://ann:secret@127.0.0.1:" + std::to_string(server.Port()); // no path
    EXPECT_EQ("", Run());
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
    client_.URL = "http://weather.example:8080/x";
    client_.Proxy = "127.0.0.1";
    client_.ProxyPort = std::to_string(proxy.Port());
    client_.ProxyUsername = "pu";
    client_.ProxyPassword = "pp";
    EXPECT_EQ("", Run());
    EXPECT_EQ("via proxy", body_);
    EXPECT_EQ("GET http://weather.example:8080/x HTTP/1.0\r\n"
              "User-Agent: Mozilla/3.0 (compatible)\r\n"
              "Host: weather.example\r\n"
              "Proxy-Authorization: Basic cHU6cHA=\r\n"
              "\r\n",
              proxy.LastRequest().raw);

    // A port in the proxy setting wins over ProxyPort; no user name, no authorisation line.
    client_.Proxy = "127.0.0.1:" + std::to_string(proxy.Port());
    client_.ProxyPort = "1";
    client_.ProxyUsername.clear();
    EXPECT_EQ("", Run("http://weather.example"));
    EXPECT_EQ("http://weather.example/", proxy.LastRequest().target);
    EXPECT_EQ("", proxy.LastRequest().Header("Proxy-Authorization"));
}

TEST_F(HttpCliTest, FollowsRelocationsButNotALocationOfAnotherStatusNorForEver) {
    HttpTestServer target([](const HttpTestRequest& request) {
        return HttpTestResponse::Ok("final " + request.target);
    });
    HttpTestServer server([&](const HttpTestRequest& request) {
        if (request.target == "/start")
            return HttpTestResponse::Redirect("/dir/next", 302);
        if (request.target == "/dir/next")
            return HttpTestResponse::Redirect("last?x=1", 301);
        if (request.target == "/dir/last?x=1")
            return HttpTestResponse::Redirect(target.Url("/elsewhere"), 302);
        if (request.target == "/loop")
            return HttpTestResponse::Redirect("/loop");
        return HttpTestResponse::Ok("created").Header("Location", "/elsewhere");
    });
    EXPECT_EQ("", Run(server.Url("/start")));
    EXPECT_EQ("final /elsewhere", body_);
    EXPECT_EQ(3u, server.RequestCount());
    EXPECT_EQ("", client_.Location());

    EXPECT_EQ("", Run(server.Url("/create")));
    EXPECT_EQ("created", body_);
    EXPECT_EQ("/elsewhere", client_.Location());

    EXPECT_EQ("Too many redirects", Run(server.Url("/loop")));
    EXPECT_EQ(4u + 11u, server.RequestCount());
}

TEST_F(HttpCliTest, OnlySilenceForTheIdleTimeoutFails) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestResponse response = HttpTestResponse::Status(200, "OK", "abcdefgh");
        if (request.target == "/late")
            response.delayBefore = 3s;
        else if (request.target == "/stall")
            response.endless = true, response.delayBetweenPieces = 3s; // stalls after the body
        else
            response.pieceSize = 1, response.delayBetweenPieces = 100ms; // longer than the wait
        return response;
    });
    client_.IdleTimeout = 400ms;
    EXPECT_EQ("Connection timed out", Run(server.Url("/late")));
    EXPECT_EQ("Connection timed out", Run(server.Url("/stall")));
    EXPECT_EQ("abcdefgh", body_);
    EXPECT_EQ("", Run(server.Url("/steady")));
    EXPECT_EQ("abcdefgh", body_);
}

TEST_F(HttpCliTest, BodyOrHeadOverTheLimitFails) {
    HttpTestServer server([](const HttpTestRequest& request) {
        if (request.target == "/announced")
            return HttpTestResponse::Ok(std::string(2000, 'a'));
        HttpTestResponse endless;
        endless.endless = true;
        if (request.target == "/head")
            endless.head = "HTTP/1.0 200 OK\r\n", endless.body = "X-More: yes\r\n";
        return endless;
    });
    client_.MaxDocumentSize = 1000;
    for (const char* path : {"/announced", "/endless", "/head"}) {
        EXPECT_EQ("Document too large", Run(server.Url(path))) << path;
        EXPECT_LE(client_.RcvdCount(), 1000);
        EXPECT_EQ(client_.RcvdCount(), static_cast<int64_t>(body_.size()));
    }
}

// The downloader's tests abort while the body streams in.
TEST_F(HttpCliTest, AbortWhileWaitingEndsTheRequestAtOnce) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestResponse response = HttpTestResponse::Ok("late");
        if (request.target == "/late")
            response.delayBefore = 5s;
        return response;
    });
    int pumps = 0;
    SetProcessMessagesHook([&] {
        if (++pumps == 4)
            client_.Abort();
    });
    client_.URL = server.Url("/late");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ("Connection aborted on request", Run());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_EQ(404, client_.StatusCode());
    EXPECT_EQ("Connection aborted on request", client_.ReasonPhrase());

    // Abort while idle changes nothing, and the client is usable again.
    SetProcessMessagesHook(nullptr);
    client_.Abort();
    EXPECT_EQ("", Run(server.Url("/again")));
    EXPECT_EQ("late", body_);
}

TEST_F(HttpCliTest, ASecondGetWhileBusyFails) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse::Ok("body"); });
    client_.URL = server.Url("/");
    std::string nested;
    client_.OnDocData = [&] {
        try {
            client_.Get();
        } catch (const EHttpError& failure) {
            nested = failure.what();
        }
    };
    EXPECT_EQ("", Run());
    EXPECT_EQ("HTTP component is busy", nested);
    EXPECT_EQ("body", body_);
    EXPECT_EQ(1u, server.RequestCount());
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

} // namespace
} // namespace olv
