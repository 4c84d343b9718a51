/*
 * Checks the services between the game and the device: which links may open, how locale tags are
 * read, how focus changes are signalled and how the device id is kept. UrlPolicy and LocaleInfo
 * are tested on text alone. The link, vibration and locale tests of Device build a
 * HeadlessPlatform, which records what it is handed or supplies a chosen locale. Static state is
 * reset before those tests, since Device and Application are reached through static calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/core/StaticState.h"
#include "engine/device/Application.h"
#include "engine/device/Device.h"
#include "engine/device/LocaleInfo.h"
#include "engine/device/UrlPolicy.h"

using namespace eng;

TEST(UrlPolicyTest, OnlyWebAndStoreLinksLeaveTheApp)
{
    struct Case {
        const char* url;
        bool allowed;
    };
    // Three schemes pass, in any letter case, and something must follow them. A leading space or a
    // line break inside refuses an address that would otherwise be allowed.
    const Case cases[] = {
        {"https://quillmoss.example/privacy", true},
        {"http://quillmoss.example", true},
        {"HTTPS://QUILLMOSS.EXAMPLE/", true},
        {"market://details?id=com.quillmoss.seekcozy", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"mailto:someone@example.com", false},
        {"tel:+100", false},
        {"seekcozy://reward", false},
        {"https:", false},             // no host
        {"https:/x", false},           // not a web address
        {"//quillmoss.example", false},  // no scheme
        {"", false},
        {" https://quillmoss.example", false},
        {"https://quillmoss.example/\nrm -rf", false},
        {"market:", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlPolicy::IsAllowed(c.url), c.allowed) << '"' << c.url << '"';
    // The scheme comes back in lower case, or empty when there is none.
    EXPECT_EQ(UrlPolicy::SchemeOf("Market://x"), "market");
    EXPECT_EQ(UrlPolicy::SchemeOf("no scheme here"), "");
}

TEST(DeviceTest, OpenUrlHandsAllowedLinksToThePlatformAndLogsRefusals)
{
    StaticState::ResetAll();
    HeadlessPlatform platform;
    LogCapture log(true);
    EXPECT_TRUE(Device::OpenURL("market://details?id=" + Application::identifier()));
    EXPECT_FALSE(Device::OpenURL("file:///sdcard/secret"));
    // A refused link never reaches the platform; it leaves just the warning with its full text.
    ASSERT_EQ(platform.openedUrls().size(), 1u);
    EXPECT_EQ(platform.openedUrls()[0], "market://details?id=com.quillmoss.seekcozy");
    EXPECT_EQ(log.Count(LogLevel::Warning, "[Device::OpenURL] refused: file:///sdcard/secret"), 1);

    Device::Vibrate(40);
    Device::Vibrate(0);  // nothing
    EXPECT_EQ(platform.vibrations(), std::vector<int>{40});
}

TEST(LocaleInfoTest, ParsesPosixAndBcp47Tags)
{
    struct Case {
        const char* tag;
        LocaleInfo want;
    };
    // The expected values stand as language, country, script, although a BCP 47 tag puts the
    // script in the middle: zh-Hant-TW gives TW, then Hant. The encoding is dropped, the modifier
    // @latin becomes the script code Latn, and a region may be digits, as in es-419. "C", "POSIX"
    // and text without a language give three empty fields.
    const Case cases[] = {
        {"ar_EG.UTF-8", {"ar", "EG", ""}},
        {"en-US", {"en", "US", ""}},
        {"zh-Hant-TW", {"zh", "TW", "Hant"}},
        {"sr_RS@latin", {"sr", "RS", "Latn"}},
        {"pt_BR", {"pt", "BR", ""}},
        {"de", {"de", "", ""}},
        {"es-419", {"es", "419", ""}},
        {"C", {"", "", ""}},
        {"POSIX", {"", "", ""}},
        {"", {"", "", ""}},
        {"1234", {"", "", ""}},
    };
    for (const Case& c : cases) {
        const LocaleInfo got = LocaleInfo::Parse(c.tag);
        EXPECT_EQ(got.language, c.want.language) << c.tag;
        EXPECT_EQ(got.country, c.want.country) << c.tag;
        EXPECT_EQ(got.script, c.want.script) << c.tag;
    }
}

TEST(DeviceTest, LocaleComesFromThePlatformWithTheScriptFromTheEnvironment)
{
    StaticState::ResetAll();
    HeadlessPlatform::Options o;
    o.locale = {"sr", "RS", ""};
    HeadlessPlatform platform(o);
    // The platform knows the language and country but no script, so Latn has to come from this
    // variable. The final 1 overwrites a value already set.
    setenv("LC_ALL", "sr_RS.UTF-8@latin", 1);
    EXPECT_EQ(Device::GetLocale(), (LocaleInfo{"sr", "RS", "Latn"}));
    // A platform that knows nothing: the environment gives all of it.
    platform.SetLocale({});
    setenv("LC_ALL", "ar_EG.UTF-8", 1);
    EXPECT_EQ(Device::GetLocale(), (LocaleInfo{"ar", "EG", ""}));
    // The environment belongs to the whole process, so a value left here could change later locale
    // lookups.
    unsetenv("LC_ALL");
}

TEST(ApplicationTest, FocusChangesRaiseOneSignalEach)
{
    StaticState::ResetAll();
    std::vector<bool> seen;
    // The vector's address is the owner key, and the handler refers to the vector itself, so it
    // must not stay subscribed once this test has returned.
    Application::OnFocusChanged().Add(&seen, [&](bool f) { seen.push_back(f); });
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    // Three calls give two signals, because setting the state it already has raises none.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(Application::identifier(), "com.quillmoss.seekcozy");
    StaticState::ResetAll();
}

TEST(DeviceTest, DeviceIdIsMadeOnceAndKept)
{
    StaticState::ResetAll();
    Paths::UseTemporaryDataDir();
    const std::string id = Device::deviceUniqueIdentifier();
    // The id is 32 lower-case hex digits, the text form of 128 bits.
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
    // A damaged stored value is replaced.
    PlayerPrefs::SetString("seekcozy_device_id", "not an id");
    // The stored text is checked on every request, not just the first: the id was already in use
    // above, and the damaged value is still noticed.
    const std::string fresh = Device::deviceUniqueIdentifier();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, "not an id");
    StaticState::ResetAll();
}
