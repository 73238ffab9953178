#include "net/proxy_messages.h"

#include <gtest/gtest.h>

using net::ByteString;

TEST(ProxyMessages, Socks4And4aRequests) {
    EXPECT_EQ(net::Socks4Request(0x7F000001, 8080), (ByteString{4, 1, 0x1F, 0x90, 127, 0, 0, 1, 0}));
    EXPECT_EQ(net::Socks4Request(0xFFFFFFFF, 21, "ab.c"),
              (ByteString{4, 1, 0, 21, 0, 0, 0, 1, 0, 'a', 'b', '.', 'c', 0}));
    const std::uint8_t granted[8] = {0, 90, 0, 0, 0, 0, 0, 0};
    const std::uint8_t refused[8] = {0, 91};
    const std::uint8_t wrongVersion[8] = {4, 90};
    EXPECT_TRUE(net::Socks4Granted(granted));
    EXPECT_FALSE(net::Socks4Granted(refused));
    EXPECT_FALSE(net::Socks4Granted(wrongVersion));
}

TEST(ProxyMessages, Socks5Exchange) {
    EXPECT_EQ(net::Socks5Greeting(false), (ByteString{5, 1, 0}));
    EXPECT_EQ(net::Socks5Greeting(true), (ByteString{5, 2, 2, 0}));
    const std::uint8_t none[2] = {5, 0}, userPass[2] = {5, 2}, noAcceptable[2] = {5, 0xFF}, v4[2] = {4, 0};
    EXPECT_EQ(net::Socks5ChosenMethod(none, true), 0);
    EXPECT_EQ(net::Socks5ChosenMethod(userPass, true), 2);
    EXPECT_EQ(net::Socks5ChosenMethod(userPass, false), -1);
    EXPECT_EQ(net::Socks5ChosenMethod(noAcceptable, true), -1);
    EXPECT_EQ(net::Socks5ChosenMethod(v4, false), -1);

    ByteString auth;
    ASSERT_TRUE(net::Socks5CredentialRequest("ab", "xyz", auth));
    EXPECT_EQ(auth, (ByteString{1, 2, 'a', 'b', 3, 'x', 'y', 'z'}));
    EXPECT_FALSE(net::Socks5CredentialRequest(std::string(256, 'u'), "p", auth));
    const std::uint8_t ok[2] = {9, 0}, denied[2] = {1, 1};
    EXPECT_TRUE(net::Socks5CredentialsAccepted(ok));
    EXPECT_FALSE(net::Socks5CredentialsAccepted(denied));

    ByteString req;
    ASSERT_TRUE(net::Socks5ConnectRequest(0x0A000001, 80, "", req));
    EXPECT_EQ(req, (ByteString{5, 1, 0, 1, 10, 0, 0, 1, 0, 80}));
    ASSERT_TRUE(net::Socks5ConnectRequest(0xFFFFFFFF, 0x1234, "h.io", req));
    EXPECT_EQ(req, (ByteString{5, 1, 0, 3, 4, 'h', '.', 'i', 'o', 0x12, 0x34}));
    EXPECT_FALSE(net::Socks5ConnectRequest(0xFFFFFFFF, 1, std::string(256, 'n'), req));

    const std::uint8_t ipv4[5] = {5, 0, 0, 1, 127}, name[5] = {5, 0, 0, 3, 7}, ipv6[5] = {5, 0, 0, 4, 0};
    const std::uint8_t failed[5] = {5, 5, 0, 1, 0}, oddType[5] = {5, 0, 0, 9, 0};
    EXPECT_EQ(net::Socks5ReplyRemainder(ipv4), 5);
    EXPECT_EQ(net::Socks5ReplyRemainder(name), 9);
    EXPECT_EQ(net::Socks5ReplyRemainder(ipv6), 17);
    EXPECT_EQ(net::Socks5ReplyRemainder(failed), -1);
    EXPECT_EQ(net::Socks5ReplyRemainder(oddType), -1);
}

TEST(ProxyMessages, ConnectRequestAndBasicCredentials) {
    EXPECT_EQ(net::ConnectRequest("example.org", 21, false, "u", "p"),
              "CONNECT example.org:21 HTTP/1.1\r\nHost: example.org:21\r\n\r\n");
    EXPECT_EQ(net::ConnectRequest("10.0.0.1", 8080, true, "Aladdin", "open sesame"),
              "CONNECT 10.0.0.1:8080 HTTP/1.1\r\nHost: 10.0.0.1:8080\r\n"
              "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"
              "Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n\r\n");
    EXPECT_EQ(net::EncodeBase64(""), "");
    EXPECT_EQ(net::EncodeBase64("f"), "Zg==");
    EXPECT_EQ(net::EncodeBase64("fo"), "Zm8=");
    EXPECT_EQ(net::EncodeBase64("foo"), "Zm9v");
    EXPECT_EQ(net::EncodeBase64("\xff\xfe\xfd"), "//79");
    const std::string longOne = net::EncodeBase64(std::string(300, 'x'));
    EXPECT_EQ(longOne.size(), 400u);
    EXPECT_EQ(longOne.find_first_of("\r\n="), std::string::npos);
}

TEST(ProxyMessages, ConnectReplies) {
    auto run = [](const std::string& text) {
        net::ConnectReplyReader r;
        net::ConnectStep step = net::ConnectStep::More;
        std::size_t used = 0;
        for (char c : text) {
            ++used;
            if ((step = r.Add(c)) != net::ConnectStep::More) break;
        }
        return std::make_pair(step, used);
    };
    EXPECT_EQ(run("HTTP/1.0 200 Connection established\r\nVia: x\r\n\r\nDATA").first, net::ConnectStep::Granted);
    EXPECT_EQ(run("HTTP/1.0 200 Connection established\r\nVia: x\r\n\r\nDATA").second, 47u);
    EXPECT_EQ(run("HTTP/2 204\r\n\r\n").first, net::ConnectStep::Granted);
    EXPECT_EQ(run("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n").first, net::ConnectStep::Refused);
    EXPECT_EQ(run("HTTX/1.1 200 OK\r\n\r\n"), std::make_pair(net::ConnectStep::Refused, std::size_t{4}));
    EXPECT_EQ(run("HTTP/1.1\r\n\r\n").first, net::ConnectStep::Refused);
    EXPECT_EQ(run("HTTP/1.1 200 OK\r\n" + std::string(70000, 'a')).first, net::ConnectStep::Refused);
    EXPECT_TRUE(net::HostIsName("a.example"));
    EXPECT_FALSE(net::HostIsName("10.1.2.3"));
    EXPECT_EQ(net::DottedAddress(0xC0A80102), "192.168.1.2");
}
