/*
 * Checks how settings are merged from an ini file, the environment and explicit overrides, which
 * addresses may carry credentials, and how single values are parsed. The first test goes through
 * config::load and the shared config::settings(), so it ends with another load without its
 * directory and overrides. The others work on a local Settings and leave the shared one alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "config.h"

TEST(Config, LaterSourcesWinAndDerivedAddressesFollowTheServer) {
    const std::string dir = ::testing::TempDir() + "/config-test";
    std::system(("mkdir -p " + dir).c_str());
    std::ofstream(dir + "/quillora.ini") << "# a comment\n"
                                         << "server = http://127.0.0.1:9000\n"
                                         << "support_phone = +1 555 0100\n"
                                         << "nonsense line\n";
    setenv("QUILLORA_SUPPORT_EMAIL", "help@example.com", 1);
    // The phone is in the file and in this map, where the key has a hyphen instead of an
    // underscore; 0199 from the map wins.
    const auto problems = config::load(dir, {{"support-phone", "+1 555 0199"}});
    unsetenv("QUILLORA_SUPPORT_EMAIL");
    const auto& s = config::settings();
    EXPECT_EQ(s.server, "http://127.0.0.1:9000/");
    EXPECT_EQ(s.supportEmail, "help@example.com");
    EXPECT_EQ(s.supportPhone, "+1 555 0199");
    EXPECT_EQ(s.liveChatPage, "http://127.0.0.1:9000/support/chat");
    EXPECT_EQ(s.geocodingAddress, "http://127.0.0.1:9000/geo/lookup");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "quillora.ini line 4 was not understood");
    config::load("", {});
}

TEST(Config, CredentialsTravelOnlyOverSafeAddresses) {
    config::Settings s;
    // 127.0.0.1.evil.example only begins like a loopback address, so a prefix comparison of the
    // host would wrongly accept it.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {{"https://api.example.com/api/v1/", true},
                 {"http://127.0.0.1:8080/api/v1/", true},
                 {"http://localhost/api/", true},
                 {"http://[::1]:9/api/", true},
                 {"http://api.example.com/api/v1/", false},
                 {"http://127.0.0.1.evil.example/api/", false},
                 {"ftp://127.0.0.1/", false}};
    for (const auto& c : cases) EXPECT_EQ(config::secureEnough(c.url, s), c.ok) << c.url;
    s.allowCleartext = true;
    EXPECT_TRUE(config::secureEnough("http://api.example.com/api/v1/", s));
}

TEST(Config, RequestTimeoutIsSecondsUpToTenMinutes) {
    config::Settings s;
    EXPECT_EQ(s.requestTimeout, 0);
    EXPECT_TRUE(config::apply(s, "request_timeout", "1.5"));
    EXPECT_EQ(s.requestTimeout, 1.5);
    // 601 is one second over the limit. NaN compares false with every bound, so a plain "below or
    // above" test would let it through.
    for (const char* bad : {"", "-1", "601", "soon", "2s", "nan"})
        EXPECT_FALSE(config::apply(s, "request_timeout", bad)) << bad;
    EXPECT_EQ(s.requestTimeout, 1.5);
}

TEST(Config, HighContrastIsAutoOnOrOff) {
    using HighContrast = config::Settings::HighContrast;
    config::Settings s;
    EXPECT_EQ(s.highContrast, HighContrast::Auto);
    const std::pair<const char*, HighContrast> good[] = {
        {"on", HighContrast::On},   {"TRUE", HighContrast::On}, {"1", HighContrast::On},
        {"off", HighContrast::Off}, {"no", HighContrast::Off},  {"Auto", HighContrast::Auto}};
    for (const auto& [text, value] : good) {
        EXPECT_TRUE(config::apply(s, "high_contrast", text)) << text;
        EXPECT_EQ(s.highContrast, value) << text;
    }
    // Auto is left from the last good text; a refused one must not turn it On or Off.
    for (const char* bad : {"", "high", "2"})
        EXPECT_FALSE(config::apply(s, "high_contrast", bad)) << bad;
    EXPECT_EQ(s.highContrast, HighContrast::Auto);
}
