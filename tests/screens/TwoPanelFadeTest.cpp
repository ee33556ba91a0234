// The two-panel reveal on a fixture comic's gameplay panels: the two fades
// and the pause, the release, input after half a fade, runs of no length,
// and two gameplay panels on one page.
#include "screens/ComicTestSupport.h"
#include "screens/TwoPanelFade.h"

#include "graphics/SpriteRenderer.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Holds what one finished frame of the reveal looks like. RevealComic builds a comic whose root
// carries the behaviour under test, and Record appends a sample at each frame end while that comic
// runs in EntryLevel. The tests then turn the sample list into timings: FirstFrame finds the frame
// where a condition first holds, and differences between such frames are checked against lengths
// in 1/64 s steps. The fade states are read from sprite alpha, not from the behaviour's own clock.
struct FadeSample
{
    int frame = 0;
    float first = 0.0f;
    float second = 0.0f;
    bool waiting = false;
    int panel = 0;
    bool stepsQueued = false;
};

// Page 0 carries the reveal, as PageToExecute names it, and the second page has one plain panel.
// The sprites' object names have to match those that AlphaOf is asked for.
FixtureComic RevealComic(float fadeTime, float pauseTime, std::vector<FixturePanel> page0)
{
    FixtureComic comic;
    comic.pages = {std::move(page0), {{0.0f}}};
    comic.rootBehaviours.push_back({"TwoPanelFade",
                                    {{"PageToExecute", "0"},
                                     {"FadeTime", std::to_string(fadeTime)},
                                     {"PauseTime", std::to_string(pauseTime)}}});
    comic.rootChildren.push_back(
        ObjectSpec("TwoFadePanels")
            .Child(ObjectSpec("Panel1", {-3.0f, 0.0f}).Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}}))
            .Child(ObjectSpec("Panel2", {3.0f, 0.0f}).Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})));
    return comic;
}

// Returns -1 when the object or its sprite is absent. That lies outside the 0 to 1 range, so a
// lost panel fails the range checks instead of passing for an invisible one.
float AlphaOf(const ScriptedPlay& play, const char* name)
{
    GameObject* object = play.Find(name);
    SpriteRenderer* sprite = object != nullptr ? object->GetComponent<SpriteRenderer>() : nullptr;
    return sprite != nullptr ? sprite->sprite.colour[3] : -1.0f;
}

// The hook keeps a reference to the vector, so the caller's vector must stay alive and in place
// for the whole run.
void Record(ScriptedPlay& play, std::vector<FadeSample>& samples)
{
    play.AtFrameEnd([&samples](ScriptedPlay& p) {
        InstructionPage* comic = RunningComic(p);
        if (comic == nullptr || p.LevelLabel() != "EntryLevel")
            return;
        FadeSample s;
        s.frame = p.Frame();
        s.first = AlphaOf(p, "Panel1");
        s.second = AlphaOf(p, "Panel2");
        const InstructionPage::Panel* panel = comic->CurrentPanel();
        // A missing current panel counts as not waiting, just like a plain one.
        s.waiting = panel != nullptr && panel->gamePlay;
        s.panel = comic->currentPanel;
        // Relies on an object named Comic that carries TwoPanelFade; there is no null check here.
        s.stepsQueued = !p.Find("Comic")->GetBehaviour<TwoPanelFade>()->steps.IsEmpty();
        samples.push_back(s);
    });
}

ScriptedPlay::Options Exact()
{
    ScriptedPlay::Options options;
    // 1/64 is a power of two, so frame times add up without rounding and a length in seconds is an
    // exact frame count: 0.5 s is 32 frames, 1 s is 64.
    options.frameTime = 1.0f / 64.0f;
    return options;
}

// Gives -1 when no sample passes. The test is a plain function pointer, so lambdas passed here
// cannot capture.
int FirstFrame(const std::vector<FadeSample>& samples, bool (*test)(const FadeSample&))
{
    const auto it = std::find_if(samples.begin(), samples.end(), test);
    return it == samples.end() ? -1 : it->frame;
}
}

TEST(TwoPanelFade, FadesPausesFadesAndReleasesTheComic)
{
    ScriptedPlay play(Exact());
    WriteComicFixture(play, RevealComic(1.0f, 0.5f, {{1.0f, 1.0f, true}}));
    std::vector<FadeSample> samples;
    Record(play, samples);
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "After"; }, [](ScriptedPlay&) {}, "comic over");
    ASSERT_TRUE(play.Run());

    ASSERT_FALSE(samples.empty());
    const int start = samples.front().frame;
    // The exact comparison demands that a fade ends on 1 itself, not merely near it.
    const int firstFull = FirstFrame(samples, [](const FadeSample& s) { return s.first == 1.0f; });
    const int secondBegins = FirstFrame(samples, [](const FadeSample& s) { return s.second > 0.0f; });
    const int secondFull = FirstFrame(samples, [](const FadeSample& s) { return s.second == 1.0f; });
    const int released = FirstFrame(samples, [](const FadeSample& s) { return !s.waiting; });
    // Catches the -1 of a fade that did not finish, before the differences below are built on it.
    ASSERT_GT(firstFull, 0);
    // 64 frames of fade after the sequence's own first step.
    EXPECT_NEAR(firstFull - start, 65, 1);
    // Half a second of pause, then the second fade a frame later.
    EXPECT_EQ(secondBegins - firstFull, 33);
    // The first visible sample is already at 1/64, so 64/64 comes 63 frames later, not 64.
    EXPECT_EQ(secondFull - secondBegins, 63);
    // The comic is released in the frame the second fade ends.
    EXPECT_EQ(released, secondFull);
    for (const FadeSample& s : samples)
    {
        EXPECT_GE(s.first, 0.0f);
        EXPECT_LE(s.first, 1.0f);
        EXPECT_GE(s.second, 0.0f);
        EXPECT_LE(s.second, 1.0f);
        // Linear in the fade clock: after k frames of the first fade, k/64.
        if (s.frame > start && s.frame < firstFull)
        {
            // firstFull - 64 is the frame with k = 0. If firstFull were 70, frame 38 would give k
            // = 32 and an alpha of 0.5.
            EXPECT_FLOAT_EQ(s.first, static_cast<float>(s.frame - (firstFull - 64)) / 64.0f);
        }
    }
    EXPECT_NE(play.Output().find("First fade completed: 1 1"), std::string::npos);
    EXPECT_NE(play.Output().find("Second fade completed: 1 1"), std::string::npos);
}

TEST(TwoPanelFade, InputEndsAFadeOnlyAfterItsHalf)
{
    ScriptedPlay play(Exact());
    WriteComicFixture(play, RevealComic(1.0f, 0.0f, {{1.0f, 1.0f, true}}));
    std::vector<FadeSample> samples;
    Record(play, samples);
    // Alpha moves in steps of 1/64, so the first value to pass 0.39 is 25/64, about 0.391. A step
    // later it is 26/64, still under 0.5, whereas an ended fade would read 1.
    play.When([](ScriptedPlay& p) { return AlphaOf(p, "Panel1") >= 0.39f; },
              [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }, "0.4 s into the first fade")
        .After(1, [](ScriptedPlay& p) {
            EXPECT_LT(AlphaOf(p, "Panel1"), 0.5f) << "a key before half the fade changes nothing";
        })
        .When([](ScriptedPlay& p) { return AlphaOf(p, "Panel1") >= 0.6f; },
              [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }, "0.6 s into the first fade")
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(AlphaOf(p, "Panel1"), 1.0f); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "After"; }, [](ScriptedPlay&) {}, "comic over");
    ASSERT_TRUE(play.Run());
    EXPECT_NE(play.Output().find("First fade ending due to input"), std::string::npos);
    // With no pause the second fade starts two frames after the first ends:
    // the pause step moves on in the frame after it.
    const int firstFull = FirstFrame(samples, [](const FadeSample& s) { return s.first == 1.0f; });
    const int secondBegins = FirstFrame(samples, [](const FadeSample& s) { return s.second > 0.0f; });
    EXPECT_EQ(secondBegins - firstFull, 2);
}

TEST(TwoPanelFade, RunsOncePerGameplayPanelAndIgnoresOtherPages)
{
    struct Case
    {
        const char* what;
        float fadeTime;
    };
    for (const Case& c : {Case{"fades of 0.25 s", 0.25f}, Case{"fades of no length", 0.0f}})
    {
        SCOPED_TRACE(c.what);
        ScriptedPlay play(Exact());
        // A plain panel comes first, so there is a stretch before the reveal in which nothing may
        // be queued; two gameplay panels follow on the same page.
        WriteComicFixture(play, RevealComic(c.fadeTime, 0.0f, {{0.5f}, {0.0f, 0.5f, true}, {0.0f, 0.5f, true}}));
        std::vector<FadeSample> samples;
        Record(play, samples);
        play.When([](ScriptedPlay& p) { return p.LevelLabel() == "After"; }, [](ScriptedPlay&) {}, "comic over");
        ASSERT_TRUE(play.Run());
        // The comic's -1 at its start queues nothing.
        bool beforeFirstPanel = true;
        for (const FadeSample& s : samples)
        {
            // Latches to false at the first other panel, so a later sample with panel 0 is not
            // taken for the start again.
            beforeFirstPanel = beforeFirstPanel && s.panel == 0;
            if (beforeFirstPanel)
            {
                EXPECT_FALSE(s.stepsQueued);
                EXPECT_EQ(s.first, 0.0f);
            }
            // These bounds also fail on NaN, which matters for the fade of no length.
            EXPECT_GE(s.first, 0.0f);
            EXPECT_LE(s.first, 1.0f);
        }
        const std::string out = play.Output();
        std::size_t runs = 0;
        // Searching again from at + 1 steps past the match just counted.
        for (std::size_t at = out.find("Second fade completed"); at != std::string::npos;
             at = out.find("Second fade completed", at + 1))
            ++runs;
        EXPECT_EQ(runs, 2u) << "one reveal for each gameplay panel, each releasing one";
        if (c.fadeTime == 0.0f)
        {
            // No length: the panel is shown by the fade's first frame.
            const auto shown = std::find_if(samples.begin(), samples.end(),
                                            [](const FadeSample& s) { return s.first > 0.0f; });
            // Has to stop the test here, since the next line dereferences the iterator.
            ASSERT_NE(shown, samples.end());
            EXPECT_EQ(shown->first, 1.0f);
        }
    }
}
