// The command line the launcher reads: the phone's system under both its names (Qt never sees
// them), the device size, settings kept for the app, and a clear message for each bad option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/launcher/Launcher.h"

using engine::LaunchOptions;

namespace {

// One parse with all it produced: the result, the options and the message. A failed case can then
// be checked without separate output variables.
struct Parsed {
    bool ok;
    LaunchOptions options;
    std::string error;
};

// Builds an argv as main would get it, with the program name first. The words are taken by value
// because the parser wants writable char pointers. The name is inserted before any pointer is
// taken, since inserting moves the strings and would leave earlier pointers stale.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "quillora");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    Parsed p;
    p.ok =
        engine::parseLaunchOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

}  // namespace

TEST(LaunchOptions, ThePhonesSystemUnderEitherName) {
    // With no option the system is android. When both names are given the later one wins, so
    // "--platform ios --phone-os android" gives android.
    const struct {
        std::vector<std::string> words;
        std::string platform;
    } cases[] = {
        {{}, "android"},
        {{"--phone-os", "ios"}, "ios"},
        {{"--platform", "ios"}, "ios"},
        {{"--platform", "ios", "--phone-os", "android"}, "android"},
        {{"--headless", "--phone-os", "ios", "--script", "a.quill"}, "ios"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.words);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.options.platform, c.platform);
    }
    const Parsed p = parse({"--headless", "--phone-os", "ios", "--script", "a.quill"});
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.script, "a.quill");
    EXPECT_TRUE(p.options.settings.empty());  // neither name is left over as an app setting
}

TEST(LaunchOptions, DeviceAndSettings) {
    // Three ways to write a setting: a value as the next word, a value after "=", and a name
    // alone, which is stored as "true".
    const Parsed p = parse({"--device", "720x1280", "--server", "http://127.0.0.1:9/",
                            "--web_engine=off", "--gallery"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.pixelWidth, 720);
    EXPECT_EQ(p.options.pixelHeight, 1280);
    EXPECT_EQ(p.options.settings.at("server"), "http://127.0.0.1:9/");
    EXPECT_EQ(p.options.settings.at("web_engine"), "off");
    EXPECT_EQ(p.options.settings.at("gallery"), "true");
}

TEST(LaunchOptions, BadOptionsSayWhatIsWrong) {
    // The message names the option as it was typed, under either name. A size of 0x1920 has the
    // right form but is refused for its zero width, with the same message as 1080.
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--phone-os", "windows"}, "--phone-os must be android or ios"},
        {{"--platform", "offscreen"}, "--platform must be android or ios"},
        {{"--phone-os"}, "--phone-os needs a value"},
        {{"--device", "1080"}, "--device must be WIDTHxHEIGHT, such as 1080x1920"},
        {{"--device", "0x1920"}, "--device must be WIDTHxHEIGHT, such as 1080x1920"},
        {{"stray"}, "unknown argument stray"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(c.words);
        EXPECT_FALSE(p.ok) << c.error;
        EXPECT_EQ(p.error, c.error);
    }
}
