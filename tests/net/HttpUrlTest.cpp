#include "net/HttpUrl.h"

#include <gtest/gtest.h>

namespace olv {
namespace {

// Every part of the address in one line: scheme://user:password@host:port path, with the user
// part only when one was given.
std::string Parts(const HttpUrl& url) {
    const std::string user = url.hasUser ? url.user + ":" + url.password + "@" : "";
    return url.scheme + "://" + user + url.host + ":" + url.port + " " + url.path;
}

TEST(HttpUrlTest, SplitsEveryPartWithItsDefaults) {
    struct Case {
        const char* url;
        const char* parts;
        const char* proxyTarget; // names the port only when one was given, never the user
    };
    const Case cases[] = {
        {"https://ann:se:cret@Example.org:8443/a/b?c=d#top",
         "https://ann:se:cret@Example.org:8443 /a/b?c=d", "https://Example.org:8443/a/b?c=d"},
        {"www.example.com", "http://www.example.com:80 /", "http://www.example.com/"},
        {"HTTPS://example.com", "https://example.com:443 /", "https://example.com/"},
        {"http://example.com?q=1", "http://example.com:80 /?q=1", "http://example.com/?q=1"},
        {"http://example.com:/x", "http://example.com:80 /x", "http://example.com/x"},
        {"http://ann@host/", "http://ann:@host:80 /", "http://host/"},
        {"http://[::1]:8080/x", "http://::1:8080 /x", "http://[::1]:8080/x"},
    };
    for (const Case& c : cases) {
        const HttpUrl url = HttpUrl::Parse(c.url);
        EXPECT_EQ(c.parts, Parts(url)) << c.url;
        EXPECT_EQ(c.proxyTarget, url.ProxyTarget()) << c.url;
    }
    EXPECT_EQ("h:443", HttpUrl::Parse("https://h/x").Authority());
}

TEST(HttpUrlTest, ResolvesRelocations) {
    const HttpUrl base = HttpUrl::Parse("https://u:p@host:444/dir/page.html?x=1");
    const std::pair<const char*, const char*> cases[] = {
        {"http://other/new", "http://other:80 /new"},
        {"//cdn.example/a", "https://cdn.example:443 /a"},
        {"/moved?y=2", "https://u:p@host:444 /moved?y=2"},
        {"?z=3", "https://u:p@host:444 /dir/page.html?z=3"},
        {"", "https://u:p@host:444 /dir/page.html?x=1"},
    };
    for (const auto& [location, parts] : cases)
        EXPECT_EQ(parts, Parts(base.Resolve(location))) << location;
}

} // namespace
} // namespace olv
