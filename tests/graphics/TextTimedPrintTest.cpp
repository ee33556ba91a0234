// The debug service's timed prints: a centred UI text on layer 100 that
// lives for its seconds of scaled time, or until the level switch for -1.
#include "TextTestSupport.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "scene/ObjectManager.h"

using namespace gfxtest;
using namespace texttest;

namespace
{
class TimedPrintTest : public TextTest
{
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        manager = std::make_unique<ObjectManager>();
        debug = std::make_unique<DebugSystem>();
    }

    void TearDown() override
    {
        debug.reset();
        manager.reset();
        Time::scaledFrameTime = 0.0f;
        TextTest::TearDown();
    }

    // One frame as the engine orders it: the debug service ages the prints,
    // then the object manager applies what was destroyed.
    void Frame(float scaledTime, float rawTime = 1.0f / 64.0f)
    {
        Time::scaledFrameTime = scaledTime;
        Time::frameTime = rawTime;
        debug->Update();
        manager->Update();
    }

    GameObject* Printer() const { return manager->FindObject("Debug Printer"); }

    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<DebugSystem> debug;
};
}

TEST_F(TimedPrintTest, PrintIsACentredUITextThatShows)
{
    DebugSystem::AddTimedPrint("HI", 0.5f, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 24.0f);
    GameObject* printer = Printer();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->transform.GetLocalPosition(), Vector2(0.5f, 0.0f));
    auto* text = printer->GetComponent<TextRenderer>();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "HI");
    EXPECT_EQ(text->drawMode, TextRenderer::LocalPosition);
    EXPECT_EQ(text->alignment, 1);
    EXPECT_EQ(text->GetLayer(), 100);
    EXPECT_EQ(text->textType, TextRenderer::UIText);
    EXPECT_FLOAT_EQ(text->fontSize, 24.0f);
    EXPECT_TRUE(std::find(graphics->UIList().begin(), graphics->UIList().end(), &text->entry) !=
                graphics->UIList().end());
    EXPECT_TRUE(graphics->WorldList().empty());

    DrawLists();
    const Coverage c = ReadCoverage();
    ASSERT_GT(c.count, 0);
    EXPECT_TRUE(Near(c.brightest, gfxtest::red)) << Describe(c.brightest);
    // Centred on the object: 50 px of the world right of the screen centre.
    const float centre = testWindowWidth / 2.0f + testWindowWidth * 50.0f / 1920.0f;
    EXPECT_NEAR((c.left + c.right) / 2.0f, centre, 3.0f);
}

// With quarter-second frames a print of s seconds counts s / 0.25 + 1
// updates down and is destroyed at the next one.
TEST_F(TimedPrintTest, PrintExpiresAfterItsSecondsOfScaledTime)
{
    struct Case
    {
        float seconds;
        float frame;
        int updatesShown;
    };
    // The last row's countdown lands exactly on -1, the value that asks for a
    // permanent print: it still expires.
    for (const Case c : {Case{0.0f, 0.25f, 1}, Case{0.5f, 0.25f, 3}, Case{1.0f, 0.25f, 5}, Case{0.5f, 1.5f, 1}})
    {
        SCOPED_TRACE("seconds " + std::to_string(c.seconds) + " in frames of " + std::to_string(c.frame));
        DebugSystem::AddTimedPrint("bye", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, c.seconds, 24.0f);
        manager->Update();
        for (int i = 0; i < c.updatesShown; ++i)
        {
            Frame(c.frame);
            ASSERT_NE(Printer(), nullptr) << "gone after " << i + 1 << " updates";
            EXPECT_TRUE(Printer()->active);
        }
        Frame(c.frame);
        EXPECT_EQ(Printer(), nullptr);
        EXPECT_TRUE(debug->timedPrints.empty());
    }
}

TEST_F(TimedPrintTest, PermanentAndFrozenPrintsStay)
{
    DebugSystem::AddTimedPrint("always", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, -1.0f, 24.0f);
    for (int i = 0; i < 100; ++i)
        Frame(0.5f);
    ASSERT_NE(Printer(), nullptr);
    debug->ClearTimedPrints();
    manager->ResetSystem();

    // At time scale 0 the scaled frame time is 0: nothing ages.
    DebugSystem::AddTimedPrint("frozen", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 24.0f);
    for (int i = 0; i < 100; ++i)
        Frame(0.0f);
    EXPECT_NE(Printer(), nullptr);
    debug->ClearTimedPrints();
    manager->ResetSystem();

    // One put up from a menu counts raw time and goes while the game is frozen:
    // 0.5 s is 32 frames of 1/64 s, removed at the update after the last.
    DebugSystem::AddTimedPrint("menu", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 24.0f, true);
    for (int i = 0; i < 33; ++i)
        Frame(0.0f);
    EXPECT_NE(Printer(), nullptr);
    Frame(0.0f);
    EXPECT_EQ(Printer(), nullptr);
    // The level switch empties the list; the objects go with the scene.
    debug->ResetSystem();
    EXPECT_TRUE(debug->timedPrints.empty());
}

// A print whose object was destroyed some other way is dropped without
// touching the object.
TEST_F(TimedPrintTest, PrintWhoseObjectWentElsewhereIsDropped)
{
    DebugSystem::AddTimedPrint("short", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 5.0f, 24.0f);
    manager->Update();
    manager->Destroy(Printer());
    manager->Update();
    ASSERT_EQ(Printer(), nullptr);
    ASSERT_EQ(debug->timedPrints.size(), 1u);
    Frame(0.25f);
    EXPECT_TRUE(debug->timedPrints.empty());
}

TEST(TimedPrint, NothingShowsWithoutTheServices)
{
    DebugSystem::AddTimedPrint("nobody", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 24.0f);
    DebugSystem debug;
    DebugSystem::AddTimedPrint("no objects", 0.0f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 24.0f);
    EXPECT_TRUE(debug.timedPrints.empty());
}
