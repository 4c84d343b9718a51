/*
 * Tests the ZephTools helpers for text, prices, screen shape and hit testing, and the TaskRunner
 * that carries coroutines across engine frames. Most tests walk a table of inputs and expected
 * results. The fixture resets the static state around each test, because the screen's size, the
 * aspect class and the list of task hosts are static and would leak into the next one. The tests
 * for tasks and hit testing also create an Engine, since they need running frames or world
 * objects.
 */
#include "tools/TaskRunner.h"
#include "tools/TaskRunnerInstance.h"
#include "tools/ZephTools.h"

#include "engine/Engine.h"
#include "engine/core/LogCapture.h"
#include "engine/core/StaticState.h"
#include "engine/objects/World.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>

class ZephToolsTest : public ::testing::Test
{
protected:
    void SetUp() override { eng::StaticState::ResetAll(); }
    void TearDown() override { eng::StaticState::ResetAll(); }
};

TEST_F(ZephToolsTest, TimeSpans)
{
    using eng::TimeSpan;
    // The same span is formatted twice: with a day field, and with the days folded into the hours.
    // Three days become 72 hours, and the hour field grows past two digits when it must, as in 120
    // * 24 = 2880.
    struct Case
    {
        TimeSpan span;
        const char* withDays;
        const char* withoutDays;
    };
    const Case cases[] = {
        {TimeSpan::FromDays(3) + TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(9), "03:00:05:09", "72:05:09"},
        {TimeSpan::FromDays(1) + TimeSpan::FromHours(2) + TimeSpan::FromMinutes(3) + TimeSpan::FromSeconds(4),
         "01:02:03:04", "26:03:04"},
        {TimeSpan::FromSeconds(59), "00:00:00:59", "00:00:59"},
        {TimeSpan::FromDays(120), "120:00:00:00", "2880:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZephTools::FormatTimeSpan(c.span, false), c.withDays);
        EXPECT_EQ(ZephTools::FormatTimeSpan(c.span, true), c.withoutDays);
    }
}

TEST_F(ZephToolsTest, PluralForms)
{
    // The last digit picks the form: 1 gives form 1, 2 to 4 give form 2, the rest form 3. The
    // values 11, 14 and 19 give form 3 in spite of their last digit, while 111 and 112 go by the
    // last digit again. A negative value counts like its positive one.
    const std::pair<int, int> cases[] = {{1, 1},  {4, 2},   {5, 3},   {11, 3},  {14, 3},  {19, 3},  {21, 1},
                                         {22, 2}, {25, 3},  {0, 3},   {111, 1}, {112, 2}, {100, 3}, {-1, 1}};
    for (const auto& [value, form] : cases)
        EXPECT_EQ(ZephTools::GetDeclensionForAllDigit(value), form) << value;
}

TEST_F(ZephToolsTest, Prices)
{
    // For USD the store's own text comes back unchanged. In the other two rows that text is
    // ignored and the result is built from the currency code and the amount, so the "x" does not
    // appear.
    EXPECT_EQ(ZephTools::FormatDecimalToLocalizedPrice(4.99, "$4.99", "USD"), "$4.99");
    EXPECT_EQ(ZephTools::FormatDecimalToLocalizedPrice(349, "349,00 ₽", "RUB"), "RUB 349.00");
    EXPECT_EQ(ZephTools::FormatDecimalToLocalizedPrice(1234.5, "x", "EUR"), "EUR 1,234.50");
    struct Case
    {
        double amount;
        const char* text;
    };
    // Rounding comes before grouping, so 999.995 carries into a thousands group. Negative amounts
    // stand in parentheses, but -0.001 rounds to zero and loses them.
    const Case cases[] = {
        {0.999, "1.00"},
        {1234567.891, "1,234,567.89"},
        {2.675, "2.68"},   // the double lies just below 2.675; the decimal it stands for rounds up
        {0.125, "0.13"},   // halves go away from zero
        {999.995, "1,000.00"},
        {5, "5.00"},
        {-1234.5, "(1,234.50)"},
        {-0.001, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZephTools::FormatDecimalToPriceString(c.amount), c.text) << c.amount;
}

TEST_F(ZephToolsTest, ReverseKeepsWholeCharacters)
{
    EXPECT_EQ(ZephTools::ReverseText("123"), "321");
    EXPECT_EQ(ZephTools::ReverseText(""), "");
    // The accented letter and the Arabic digit take more than one byte in UTF-8; a reversal byte
    // by byte would produce broken text.
    EXPECT_EQ(ZephTools::ReverseText("aé٣"), "٣éa");
}

TEST_F(ZephToolsTest, AspectClassesKeepTheEarlierKeyOnATie)
{
    using R = ZephTools::RatioTypes;
    struct Case
    {
        int width, height;
        R expected;
    };
    // The class goes by height divided by width. For example 2340 / 1080 = 2.167, which is 19.5 /
    // 9, and 3120 / 1440 gives the same ratio at another size.
    const Case cases[] = {
        {1080, 1920, R::RATIO_16_X_9}, {1080, 2340, R::RATIO_19_5_X_9}, {1536, 2048, R::RATIO_4_X_3},
        {1080, 2160, R::RATIO_18_X_9}, {1440, 3120, R::RATIO_19_5_X_9}, {800, 1280, R::RATIO_16_X_10},
    };
    for (const Case& c : cases) {
        // Without this reset GetCurRatio would go on returning the class of the first row.
        eng::StaticState::ResetAll();
        eng::Screen::SetSize(c.width, c.height);
        EXPECT_EQ(ZephTools::GetCurRatio(), c.expected) << c.width << "x" << c.height;
    }
    // Exactly as far from 1.95 as from 2.0 in single precision: the earlier key stays.
    const float tie = (1.95f + 2.0f) / 2.0f;
    // Guards the test itself: if the two distances differed by rounding, the next line would no
    // longer test a tie.
    ASSERT_EQ(std::fabs(1.95f - tie), std::fabs(2.0f - tie));
    EXPECT_EQ(ZephTools::RatioForHeightByWidth(tie), R::RATIO_19_5_X_10);
    // The class is computed once.
    eng::StaticState::ResetAll();
    eng::Screen::SetSize(1080, 1920);
    EXPECT_EQ(ZephTools::GetCurRatio(), R::RATIO_16_X_9);
    eng::Screen::SetSize(1536, 2048);
    EXPECT_EQ(ZephTools::GetCurRatio(), R::RATIO_16_X_9);
    // The ratio as a number is first asked for after the resize and answers for the new size, 2048
    // / 1536 = 1.33, while the class still belongs to 1080x1920.
    EXPECT_DOUBLE_EQ(ZephTools::GetCurRatioDouble(), 1.33);
}

TEST_F(ZephToolsTest, WideScreensGiveTheItemsPanelTheRest)
{
    struct Case
    {
        int width, height;
        bool custom;
        int gameWidth, panelWidth;
        float rectWidth, orthoSize;
    };
    const float scene = 2048.0f;
    // On a wide screen the game keeps a narrower aspect and the panel gets the remaining pixels.
    // At 2400x1080 the game takes 1080 * 16 / 9 = 1920 and leaves 480; at 2160x1080 it takes 1080
    // * 1.65 = 1782 and leaves 378. In the camera size the screen's aspect cancels out, leaving
    // half the scene width over the game's aspect: 1024 / (16 / 9) = 576 and 1024 / 1.65 = 620.6.
    const Case cases[] = {
        {2400, 1080, true, 1920, 480, 0.8f, scene / (2400.0f / 1080) * 0.5f * ((2400.0f / 1080) / (16.0f / 9))},
        {2160, 1080, true, 1782, 378, 1.65f / 2.0f, scene / 2.0f * 0.5f * (2.0f / 1.65f)},
        {1920, 1080, false, 1920, 0, 1.0f, 576.0f}, // 2048 / 1.777 / 2 = 576
        {1080, 1920, false, 1080, 0, 1.0f, 1820.0f},
    };
    for (const Case& c : cases) {
        eng::Screen::SetSize(c.width, c.height);
        const auto s = ZephTools::GetGameSizeSettingsBySceneWidth(scene);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(ZephTools::IsUltraWideScreen(), c.custom);
        EXPECT_EQ(s.IsCustomAspect, c.custom);
        EXPECT_EQ(s.GameScreenWidth, c.gameWidth);
        EXPECT_EQ(s.ItemsPanelScreenWidth, c.panelWidth);
        EXPECT_NEAR(s.CamRectWidth, c.rectWidth, 1e-5);
        EXPECT_NEAR(s.CamOrthoSize, c.orthoSize, 1e-2);
    }
}

TEST_F(ZephToolsTest, DeviceLocaleComesFromTheEngine)
{
    eng::LogCapture log(true);
    // LC_ALL and LC_MESSAGES take precedence over LANG, but an empty value counts as unset, so
    // LANG decides whatever the machine's own settings are.
    setenv("LANG", "zh_CN.UTF-8", 1);
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    const auto data = ZephTools::GetAndroidDeviceLanguageData();
    EXPECT_EQ(data.LangCode, "zh");
    EXPECT_EQ(data.RegionCode, "CN");
    EXPECT_TRUE(log.Contains("[ZephTools::GetAndroidDeviceLanguageData ] langCode:zh; regionCode:CN; scriptCode:"));
}

namespace {
// The fault comes after the task has been suspended and resumed, so it reaches the runner from a
// later frame and not out of the call that started the task.
eng::Task FailsAfter(int frames)
{
    for (int i = 0; i < frames; ++i)
        co_await eng::NextFrame();
    throw std::runtime_error("out of luck");
}

// The counter goes up after each resume, so it tells how many frames the task has lived through.
// The task keeps the bare pointer; the counter must outlive it.
eng::Task CountFrames(int frames, int* counter)
{
    for (int i = 0; i < frames; ++i) {
        co_await eng::NextFrame();
        ++*counter;
    }
}
} // namespace

TEST_F(ZephToolsTest, EachTaskGetsAHostThatLivesAsLongAsTheTask)
{
    eng::Engine engine;
    int a = 0, b = 0;
    TaskRunner::Run(CountFrames(3, &a));
    TaskRunner::Run(CountFrames(6, &b));
    // Both hosts are listed as soon as Run returns, before any frame has run.
    EXPECT_EQ(TaskRunnerInstance::listObjs.size(), 2u);
    // Four frames finish the task of three and leave the task of six running, so one host must go
    // and the other stay.
    engine.RunFrames(4);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(TaskRunnerInstance::listObjs.size(), 1u);
    engine.RunFrames(4);
    EXPECT_EQ(b, 6);
    EXPECT_TRUE(TaskRunnerInstance::listObjs.empty());
    // An empty list alone would not show that the host objects are gone from the world too.
    EXPECT_EQ(eng::World::FindObjectOfType<TaskRunnerInstance>(), nullptr);

    // A task that ends by a fault frees its host as well, and its fault handler is told once.
    eng::LogCapture log(true);
    int faults = 0;
    TaskRunner::Run(FailsAfter(2), [&](std::exception_ptr) { ++faults; });
    engine.RunFrames(4);
    EXPECT_EQ(faults, 1);
    EXPECT_TRUE(TaskRunnerInstance::listObjs.empty());
    EXPECT_EQ(eng::World::FindObjectOfType<TaskRunnerInstance>(), nullptr);
    // Having a fault handler does not silence the log: the exception's text is still written as
    // one error.
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "out of luck"), 1);

    int c = 0;
    TaskRunner::Run(CountFrames(100, &c));
    // The task is cleared before its first resume, so the counter is still zero after three more
    // frames.
    TaskRunnerInstance::ClearAll();
    engine.RunFrames(3);
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(TaskRunnerInstance::listObjs.empty());
}

TEST_F(ZephToolsTest, ScreenHitTestIsStrictlyInsideTheProjectedRect)
{
    eng::Engine engine;
    // Powers of two keep the projection exact, so the edges can be tested.
    eng::Screen::SetSize(1024, 2048);
    auto* cameraObject = eng::GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<eng::Camera>();
    camera->orthographicSize = 1024.0f; // one world unit per screen pixel
    // Half of 1024x2048 is (512, 1024), so the world's origin falls on the corner of the screen
    // where pixels count from zero, and world and screen coordinates are the same numbers.
    cameraObject->transform()->SetPosition({512.0f, 1024.0f, -10.0f});
    camera->SetAsMain();

    auto* target = eng::GameObject::Create("Target");
    auto* rect = target->AddComponent<eng::RectTransform>();
    rect->SetSize({50.0f, 40.0f});
    rect->SetPivot({0.2f, 0.5f});
    rect->SetPosition({100.0f, 100.0f, 0.0f});
    // Corners: x from 100 - 10 = 90 to 140, y from 80 to 120.
    const std::pair<eng::Vector2, bool> cases[] = {
        {{100, 100}, true},  {{90.5f, 80.5f}, true}, {{139.5f, 119.5f}, true}, {{90, 100}, false},
        {{140, 100}, false}, {{100, 80}, false},     {{100, 120}, false},      {{75, 100}, false},
    };
    // Points on an edge, such as x = 90 or x = 140, count as outside. The hit at 139.5 also proves
    // that the pivot is used: a centred rect would end at 125.
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(ZephTools::CheckRectContainsPoint(point, *rect), inside) << point.x << "," << point.y;

    // A canvas twice the screen's size (a small window): the rect covers half as many pixels.
    camera->orthographicSize = 2048.0f;
    // The camera moves along with its size to keep the origin in the corner, so a pixel is now the
    // world coordinate divided by two.
    cameraObject->transform()->SetPosition({1024.0f, 2048.0f, -10.0f});
    rect->SetPosition({200.0f, 200.0f, 0.0f}); // world x 190..240, y 180..220; on screen x 95..120, y 90..110
    const std::pair<eng::Vector2, bool> scaled[] = {
        {{100, 100}, true}, {{119.5f, 109.5f}, true}, {{121, 100}, false}, {{100, 111}, false}, {{94, 100}, false},
    };
    // The point (100, 100) is a hit only if the scale is applied, since the rect starts at 190 in
    // world units.
    for (const auto& [point, inside] : scaled)
        EXPECT_EQ(ZephTools::CheckRectContainsPoint(point, *rect), inside) << "scaled " << point.x << "," << point.y;
}
