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

constexpr const char* kAborted = "Connection aborted on request";

TEST_F(HttpCliTest, SendsTheRequestLinesAndNothingElse) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse::Ok("hi"); });
    EXPECT_EQ("", Run(server.Url("/x/y.php?lat=1&lon=2")));
    EXPECT_EQ("GET /x/y.php?lat=1&lon=2 HTTP/1.0\r\n"
              "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n"
              "User-Agent: Mozilla/3.0 (compatible)\r\n"
              "Host: 127.0.0.1\r\n"
              "\r\n",
              server.LastRequest().raw);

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
    EXPECT_FALSE(proxy.LastRequest().HasHeader("Proxy-Authorization"));
}

TEST_F(HttpCliTest, ReportsTheResponseAndReadsUntilTheServerCloses) {
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response;
        response.statusLine = "HTTP/1.1 200 Fine";
        response.Header("Content-Type", "Application/JSON").Header("Content-Length", "3");
        response.body = "0123456789"; // longer than announced: still read to the end
        response.chunkSize = 4;
        response.delayBetweenChunks = 30ms;
        return response;
    });
    int blocks = 0;
    client_.OnDocData = [&] {
        ++blocks;
        EXPECT_EQ(static_cast<int64_t>(body_.size()), client_.RcvdCount());
    };
    EXPECT_EQ("", Run(server.Url("/")));
    EXPECT_EQ("0123456789", body_);
    EXPECT_EQ("Fine", client_.ReasonPhrase());
    EXPECT_EQ(3, client_.ContentLength());
    EXPECT_EQ("application/json", client_.ContentType());
    EXPECT_GE(blocks, 2);
}

// The downloader's tests prove that an error status with its reason fails and delivers nothing.
TEST_F(HttpCliTest, ErrorStatusWithoutReasonFailsWithItsNumber) {
    HttpTestServer server([](const HttpTestRequest&) {
        HttpTestResponse response = HttpTestResponse::Status(503, "", "<html>busy</html>");
        response.statusLine = "HTTP/1.1 503";
        return response;
    });
    EXPECT_EQ("HTTP error 503", Run(server.Url("/")));
    EXPECT_EQ(503, client_.StatusCode());
    EXPECT_EQ("", body_);
}

TEST_F(HttpCliTest, FollowsRelocationsButNotALocationOfAnotherStatus) {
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
        return HttpTestResponse::Ok("created").Header("Location", "/elsewhere");
    });
    EXPECT_EQ("", Run(server.Url("/start")));
    EXPECT_EQ("final /elsewhere", body_);
    EXPECT_EQ(3u, server.RequestCount());
    EXPECT_EQ("/dir/last?x=1", server.LastRequest().target);
    EXPECT_EQ("", client_.Location());

    EXPECT_EQ("", Run(server.Url("/create")));
    EXPECT_EQ("created", body_);
    EXPECT_EQ("/elsewhere", client_.Location());
    EXPECT_EQ(4u, server.RequestCount());
}

TEST_F(HttpCliTest, StopsARelocationLoopAfterTenRelocations) {
    HttpTestServer server(
        [](const HttpTestRequest&) { return HttpTestResponse::Redirect("/again"); });
    EXPECT_EQ("Too many redirects", Run(server.Url("/")));
    EXPECT_EQ(11u, server.RequestCount());
    EXPECT_EQ(404, client_.StatusCode());
    EXPECT_EQ("Too many redirects", client_.ReasonPhrase());
}

TEST_F(HttpCliTest, OnlySilenceForTheIdleTimeoutFails) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestResponse response = HttpTestResponse::Status(200, "OK", "abcdefgh");
        if (request.target == "/late")
            response.delayBefore = 3s;
        else if (request.target == "/stall")
            response.endless = true, response.delayBetweenChunks = 3s; // stalls after the body
        else
            response.chunkSize = 1, response.delayBetweenChunks = 100ms; // longer than the wait
        return response;
    });
    client_.IdleTimeout = 400ms;
    EXPECT_EQ("Connection timed out", Run(server.Url("/late")));
    EXPECT_EQ("Connection timed out", Run(server.Url("/stall")));
    EXPECT_EQ("abcdefgh", body_);
    EXPECT_EQ("", Run(server.Url("/steady")));
    EXPECT_EQ("abcdefgh", body_);
}

TEST_F(HttpCliTest, BodyOverTheLimitFails) {
    HttpTestServer server([](const HttpTestRequest& request) {
        if (request.target == "/announced")
            return HttpTestResponse::Ok(std::string(2000, 'a'));
        HttpTestResponse endless;
        endless.endless = true;
        return endless;
    });
    client_.MaxDocumentSize = 100000;
    EXPECT_EQ("Document too large", Run(server.Url("/endless")));
    EXPECT_LE(client_.RcvdCount(), 100000);
    EXPECT_EQ(client_.RcvdCount(), static_cast<int64_t>(body_.size()));

    client_.MaxDocumentSize = 1000;
    EXPECT_EQ("Document too large", Run(server.Url("/announced")));
    EXPECT_EQ("", body_);

    server.SetHandler([](const HttpTestRequest&) {
        HttpTestResponse endlessHeaders;
        endlessHeaders.rawHead = "HTTP/1.0 200 OK\r\n";
        endlessHeaders.body = "X-More: yes\r\n";
        endlessHeaders.endless = true;
        return endlessHeaders;
    });
    client_.MaxDocumentSize = 100000;
    EXPECT_EQ("Document too large", Run());
}

TEST_F(HttpCliTest, AbortFromAnEventHandlerEndsTheRequestAtOnce) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestResponse response = HttpTestResponse::Ok("late");
        if (request.target == "/late")
            response.delayBefore = 5s;
        else if (request.target == "/endless")
            response.endless = true, response.delayBetweenChunks = 20ms;
        return response;
    });
    // While the body streams in.
    SetProcessMessagesHook([&] {
        if (client_.RcvdCount() > 0)
            client_.Abort();
    });
    EXPECT_EQ(kAborted, Run(server.Url("/endless")));
    EXPECT_EQ(404, client_.StatusCode());
    EXPECT_EQ(kAborted, client_.ReasonPhrase());

    // While it waits for the first byte, without sitting out the server's delay.
    int pumps = 0;
    SetProcessMessagesHook([&] {
        if (++pumps == 4)
            client_.Abort();
    });
    client_.URL = server.Url("/late");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kAborted, Run());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);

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

// The parser's own tests cover every malformed head; these prove the client stops on one.
TEST_F(HttpCliTest, MalformedOrMissingAnswers) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestResponse response;
        if (request.target == "/junk")
            response.rawHead = "SSH-2.0-OpenSSH\r\n\r\n";
        else
            response.closeWithoutAnswer = true;
        return response;
    });
    EXPECT_EQ("Invalid HTTP response", Run(server.Url("/junk")));
    // Nothing at all is not a failure of the client; the downloader reports no data.
    EXPECT_EQ("", Run(server.Url("/silent")));
    EXPECT_EQ(0, client_.StatusCode());
    EXPECT_EQ(0, client_.RcvdCount());
}

TEST_F(HttpCliTest, AFailingSinkFailsTheRequestWithItsError) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestResponse::Ok("data"); });
    client_.URL = server.Url("/");
    client_.RcvdStream = [](std::string_view) { throw std::runtime_error("disk full"); };
    EXPECT_EQ("disk full", Run());
    EXPECT_EQ(404, client_.StatusCode());
    EXPECT_EQ(0, client_.RcvdCount());
}

} // namespace
} // namespace olv
