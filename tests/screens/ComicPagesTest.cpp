// Comic levels played through the real program on fixture comics: the
// receivers' reports in their two orders, gameplay waits and their release,
// the rest clock over the whole comic, camera moves, fades, the skip prompt
// and the skip, and comics with parts missing.
#include "screens/ComicTestSupport.h"

#include "graphics/UIRenderer.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// A power of two, so adding it up frame after frame stays exact in a float. That lets the tests
// compare clocks with == (a transit clock of exactly 0.5 after 32 frames) and work in whole
// frames: 64 make one second.
constexpr float frameTime = 1.0f / 64.0f;

// The fixed step of every test here, with a limit on the run's length: 3000 frames are just under
// 47 s of play.
ScriptedPlay::Options Exact(int maxFrames = 3000)
{
    ScriptedPlay::Options options;
    options.frameTime = frameTime;
    options.maxFrames = maxFrames;
    return options;
}

// What the comic showed at the end of one frame.
struct Sample
{
    int frame = 0;
    int page = 0;
    int panel = 0;
    float restClock = 0.0f;
    float transitClock = 0.0f;
    Vector2 camera;
    Vector2 cameraScale;
    float fadeAlpha = 0.0f;
    InstructionPage::PageState pageState = InstructionPage::PageState::Showing;
    InstructionPage::FadePhase fadePhase = InstructionPage::FadePhase::ToBlack;
    float fadeClock = 0.0f;
    bool gamePlay = false;
    bool promptShown = false;
};

// Adds one sample at the end of each frame in which the comic is found in the entry level, so an
// index into samples counts those frames and is not the program's frame number. The callback keeps
// a reference to the vector, which therefore has to live until the run is over.
void Record(ScriptedPlay& play, std::vector<Sample>& samples)
{
    play.AtFrameEnd([&samples](ScriptedPlay& p) {
        InstructionPage* comic = RunningComic(p);
        if (comic == nullptr || p.LevelLabel() != "EntryLevel")
            return;
        Sample s;
        s.frame = p.Frame();
        s.page = comic->currentPage;
        s.panel = comic->currentPanel;
        s.restClock = comic->restClock;
        s.transitClock = comic->transitClock;
        // A comic built without its camera or fade is still sampled: the place and size, or the
        // alpha, then stay at the defaults of Sample.
        if (GameObject* camera = p.Find("MainCam"))
        {
            s.camera = camera->transform.GetWorldPosition();
            s.cameraScale = camera->transform.GetWorldScale();
        }
        if (comic->blackFade != nullptr)
            s.fadeAlpha = comic->blackFade->sprite.colour[3];
        s.pageState = comic->pageState;
        s.fadePhase = comic->fadePhase;
        s.fadeClock = comic->fadeClock;
        // No current panel counts as not waiting, the same as a panel whose wait has been
        // released.
        const InstructionPage::Panel* panel = comic->CurrentPanel();
        s.gamePlay = panel != nullptr && panel->gamePlay;
        s.promptShown = comic->skipPrompt != nullptr && comic->skipPrompt->active;
        samples.push_back(s);
    });
}

bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; }

bool LoadedAfter(ScriptedPlay& p) { return p.LevelLabel() == "After"; }

// Counts occurrences that do not overlap, because the search resumes behind each match. The part
// must not be empty: it would match at the same place for ever.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
}

TEST(ComicPages, GameplayPanelsReportInBothOrdersAndHoldUntilReleased)
{
    ScriptedPlay play(Exact());
    FixtureComic comic;
    // Page 0 opens on a gameplay panel, so its wait begins as the page is applied. Page 1 has its
    // gameplay panel second, so the wait begins when the camera arrives there. The two cases
    // report in different orders.
    comic.pages = {{{1.0f, 1.0f, true}, {2.0f, 1.0f, false, {5.0f, 0.0f}}},
                   {{0.0f, 0.5f}, {0.0f, 0.5f, true, {3.0f, 3.0f}}}};
    WriteComicFixture(play, comic);
    std::vector<Sample> samples;
    Record(play, samples);
    // Declared outside the script because one step creates it and a later one destroys it; it has
    // to exist while the release is called in between.
    std::unique_ptr<InstructionPage> stray;
    std::vector<std::string> afterStart;
    // The reports are copied here, since the shared list goes on growing as the comic plays and
    // the first six are compared on their own after the run.
    play.When([](ScriptedPlay& p) { return RunningComic(p) != nullptr && RunningComic(p)->awoken; },
              [&afterStart](ScriptedPlay&) { afterStart = ReceivedPageChanges(); }, "comic started")
        .After(300,
               [&stray](ScriptedPlay& p) {
                   // A comic built later that never plays (an editor copy, a
                   // prefab's template) must not keep the release from the one in play.
                   stray = std::make_unique<InstructionPage>(p.Find("Nothing") ? p.Find("Nothing") : p.Find("Comic"));
               })
        .After(2, [](ScriptedPlay&) { InstructionPage::ReleaseGameplayWait(); })
        .After(1, [&stray](ScriptedPlay&) { stray.reset(); })
        .When([](ScriptedPlay&) { return ReceivedPageChanges().size() == 9; },
              [](ScriptedPlay&) {}, "the second gameplay panel reached")
        .After(120, [](ScriptedPlay& p) {
            // The panel's own delay is 0, so only the wait can keep the comic here. The 120 frames
            // are 1.875 s, longer than the comic's 1 s hold and 0.5 s fade together, so a comic
            // that had not waited would have moved on.
            EXPECT_EQ(p.LevelLabel(), "EntryLevel") << "the second gameplay panel holds";
            InstructionPage::ReleaseGameplayWait();
        })
        .When(LoadedAfter, [](ScriptedPlay&) {}, "the next level loaded");
    ASSERT_TRUE(play.Run());

    // -1 to the comic, Ponta, the other; then a page applied on a gameplay
    // panel: Ponta, the other, the comic.
    EXPECT_EQ(afterStart, (std::vector<std::string>{"Comic:-1", "Ponta:-1", "Staff:-1", "Ponta:0", "Staff:0",
                                                    "Comic:0"}));
    // A camera arriving on one: the comic, Ponta, the other.
    EXPECT_EQ(ReceivedPageChanges(),
              (std::vector<std::string>{"Comic:-1", "Ponta:-1", "Staff:-1", "Ponta:0", "Staff:0", "Comic:0",
                                        "Comic:1", "Ponta:1", "Staff:1"}));

    // Held: no rest clock, no camera move, until the release.
    const auto released = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return !s.gamePlay; });
    ASSERT_NE(released, samples.end());
    // The release comes 302 frames after the comic was seen to start, so the wait must cover more
    // than 300 samples.
    EXPECT_GT(released - samples.begin(), 300);
    for (auto it = samples.begin(); it != released; ++it)
    {
        EXPECT_EQ(it->restClock, 0.0f);
        EXPECT_TRUE(Near(it->camera, {0.0f, 0.0f}));
        EXPECT_EQ(it->panel, 0);
    }
    // After it the panel is left once the clock passes its delay.
    const auto moved = std::find_if(released, samples.end(), [](const Sample& s) { return s.transitClock > 0.0f; });
    ASSERT_NE(moved, samples.end());
    // The clock starts from 0 at the release. After 64 frames it stands at exactly 1, which does
    // not yet pass the delay of 1; the 65th frame does.
    EXPECT_NEAR(static_cast<float>(moved - released), 65.0f, 2.0f);
}

TEST(ComicPages, TheRestClockRunsOverTheWholeComic)
{
    ScriptedPlay play(Exact(4000));
    FixtureComic comic;
    // The delays are marks on one clock, not lengths of rest, so they keep rising over the pages:
    // 2, 4 and 6, then 7, then 9. The 2 that opens page 1 is already past when that page is
    // reached.
    comic.pages = {{{2.0f, 1.0f, false, {0, 0}, {1, 1}}, {4.0f, 1.0f, false, {4, 0}, {2, 2}},
                    {6.0f, 1.0f, false, {8, 2}, {1, 1}}},
                   {{2.0f, 1.0f, false, {0, 0}}, {7.0f, 1.0f, false, {2, 0}}},
                   {{9.0f, 1.0f, false, {1, 1}, {0.5f, 0.5f}}}};
    WriteComicFixture(play, comic);
    std::vector<Sample> samples;
    Record(play, samples);
    play.When(LoadedAfter, [](ScriptedPlay&) {}, "the comic over");
    ASSERT_TRUE(play.Run());

    // Counts the frames in which the clock really grew on the given panel. Camera moves and page
    // turns leave it standing and so do not count. Each sample is compared with the one before it,
    // hence the start at 1.
    auto restFrames = [&samples](int page, int panel) {
        int frames = 0;
        for (std::size_t i = 1; i < samples.size(); ++i)
            if (samples[i].page == page && samples[i].panel == panel && samples[i].pageState == InstructionPage::PageState::Showing &&
                samples[i].restClock > samples[i - 1].restClock)
                ++frames;
        return frames;
    };
    // Delays 2, 4 and 6 rest the camera about 2 s (128 frames) on each panel.
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_NEAR(restFrames(0, panel), 128, 1) << "panel " << panel;
    // The next page goes on from just over 6: its panel of delay 2 is left at once.
    EXPECT_EQ(restFrames(1, 0), 0);
    // From just over 6 to 7 is one second, not the seven that the delay would give if the clock
    // began again with the page.
    EXPECT_NEAR(restFrames(1, 1), 64, 1);

    for (const Sample& s : samples)
    {
        // Half-way through the first move: a linear blend of place and size.
        if (s.page == 0 && s.panel == 0 && s.transitClock == 0.5f)
        {
            // The first move goes from (0, 0) at size 1 to (4, 0) at size 2 in 1 s, so half a
            // second in the camera is at x 2 with size 1.5.
            EXPECT_TRUE(Near(s.camera, {2.0f, 0.0f}));
            EXPECT_TRUE(Near(s.cameraScale, {1.5f, 1.5f}));
        }
        // A page of one panel: the camera never moves there.
        if (s.page == 2)
        {
            EXPECT_TRUE(Near(s.camera, {1.0f, 1.0f}));
            EXPECT_TRUE(Near(s.cameraScale, {0.5f, 0.5f}));
        }
        // The fades: 3t^2 - 2t^3 to black, its mirror from black.
        struct FadeCase
        {
            InstructionPage::FadePhase phase;
            float clock;
            float alpha;
        };
        // With the fixture's fade time of 0.5 s, t is the clock divided by 0.5. To black at 0.125
        // s, t is 0.25 and the alpha 3 * 0.0625 - 2 * 0.015625 = 0.15625; from black at the same
        // clock it is 1 - 0.15625 = 0.84375.
        for (const FadeCase& fade : {FadeCase{InstructionPage::FadePhase::FromBlack, 0.125f, 0.84375f},
                                     FadeCase{InstructionPage::FadePhase::FromBlack, 0.25f, 0.5f},
                                     FadeCase{InstructionPage::FadePhase::ToBlack, 0.125f, 0.15625f},
                                     FadeCase{InstructionPage::FadePhase::ToBlack, 0.375f, 0.84375f}})
        {
            if (s.pageState == InstructionPage::PageState::Turning && s.fadePhase == fade.phase && s.fadeClock == fade.clock)
            {
                EXPECT_FLOAT_EQ(s.fadeAlpha, fade.alpha) << "phase " << static_cast<int>(fade.phase) << " at " << fade.clock;
            }
        }
        EXPECT_GE(s.fadeAlpha, 0.0f);
        EXPECT_LE(s.fadeAlpha, 1.0f);
    }
    // Page 0 ends on its last panel and holds for the comic's delay (1 s)
    // before the fade to black starts.
    const int holding = static_cast<int>(std::count_if(samples.begin(), samples.end(), [](const Sample& s) {
        // During the hold the page is already Turning and in its ToBlack phase, but the fade clock
        // still stands at 0. That tells the hold from the fade itself.
        return s.page == 0 && s.pageState == InstructionPage::PageState::Turning && s.fadePhase == InstructionPage::FadePhase::ToBlack && s.fadeClock == 0.0f;
    }));
    EXPECT_NEAR(holding, 64, 1);
    // The page of one panel ended as soon as the clock passed 9.
    const auto lastPage = std::find_if(samples.begin(), samples.end(),
                                       [](const Sample& s) { return s.page == 2 && s.pageState == InstructionPage::PageState::Turning && s.fadePhase == InstructionPage::FadePhase::ToBlack; });
    ASSERT_NE(lastPage, samples.end());
    EXPECT_GT(lastPage->restClock, 9.0f);
    // Two frames of room: the clock moves in steps of 1/64, so the first value past 9 is 9.015625.
    EXPECT_LT(lastPage->restClock, 9.0f + 2.0f * frameTime);
}

TEST(ComicPages, SkipPromptThenASecondPressLeavesTheComic)
{
    ScriptedPlay play(Exact());
    FixtureComic comic;
    // Delays of 100 s and 200 s lie beyond the 47 s the run may take, so no panel ends by itself
    // and only the skip can leave the comic.
    comic.pages = {{{100.0f}}, {{200.0f}}};
    WriteComicFixture(play, comic);
    std::vector<Sample> samples;
    Record(play, samples);
    int firstPress = 0;
    play.At(20, [&firstPress](ScriptedPlay& p) {
            p.Tap(KeyCode::Escape);
            firstPress = p.Frame();
        })
        .After(0, [](ScriptedPlay&) {})
        .After(1, [](ScriptedPlay& p) {
            InstructionPage* c = RunningComic(p);
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->skipPrompt->active);
            EXPECT_EQ(c->skipPrompt->sprite.texturePath, InstructionPage::SkipPromptPath);
            EXPECT_FLOAT_EQ(c->skipPrompt->size.x, c->skipPrompt->sprite.textureSize.x * 0.4f);
            EXPECT_LE(c->introPromptClock, 0.0f) << "the opening blink ends";
            EXPECT_FALSE(c->skipped);
        })
        // The prompt's 3 s run out: it goes, and the next press is a first one again.
        .After(3 * 64 + 4, [](ScriptedPlay& p) {
            // The wait of 196 frames is the prompt's 3 s (192 frames) and four more. The Return
            // that follows also shows that either key can be the first press.
            EXPECT_FALSE(RunningComic(p)->skipPrompt->active);
            p.Tap(KeyCode::Return);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_TRUE(RunningComic(p)->skipPrompt->active);
            EXPECT_FALSE(RunningComic(p)->skipped);
        })
        .After(100, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .After(1, [](ScriptedPlay& p) {
            // The second press came about 100 frames after the first, well inside the 192 for
            // which the prompt stays up, so it skips.
            InstructionPage* c = RunningComic(p);
            EXPECT_TRUE(c->skipped);
            EXPECT_FALSE(c->skipPrompt->active);
            // The skip goes from page 0 straight to the last page and starts turning it, so the
            // comic leaves by way of a fade.
            EXPECT_EQ(c->currentPage, 1);
            EXPECT_EQ(c->pageState, InstructionPage::PageState::Turning);
            p.Tap(KeyCode::Escape); // ignored once skipped
        })
        .When(LoadedAfter, [](ScriptedPlay&) {}, "the skip loaded the next level");
    ASSERT_TRUE(play.Run());
    // It faded to black (0.5 s) before leaving.
    const auto black = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.fadePhase == InstructionPage::FadePhase::Black; });
    ASSERT_NE(black, samples.end());
    EXPECT_EQ(black->fadeAlpha, 1.0f);
}

TEST(ComicPages, SkipLeavesAGameplayWaitButNotWhileKeyboardInputIsOff)
{
    ScriptedPlay play(Exact());
    FixtureComic comic;
    // The only panel waits for a release that this test never gives, so reaching the next level
    // can only be the work of the skip.
    comic.pages = {{{1.0f, 1.0f, true}}};
    WriteComicFixture(play, comic);
    play.At(10, [](ScriptedPlay& p) { p.LoseFocus(); })
        .After(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .After(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
        .After(3, [](ScriptedPlay& p) {
            // Two presses three frames apart would have skipped the comic. Without focus neither
            // may count, not even as the first press, or a single press after the focus returns
            // would be enough to skip.
            EXPECT_LE(RunningComic(p)->skipPromptClock, 0.0f);
            EXPECT_FALSE(RunningComic(p)->skipped);
            p.GainFocus();
        })
        .After(5, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .After(5, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .When(LoadedAfter, [](ScriptedPlay&) {}, "the skip left the waiting comic");
    ASSERT_TRUE(play.Run());
}

TEST(ComicPages, ComicsWithPartsMissing)
{
    struct Case
    {
        const char* what;
        FixtureComic comic;
        // Text that the output must contain exactly once, so a message repeated every frame fails
        // the case as surely as a missing one.
        const char* logged;
    };
    FixtureComic noPages;
    FixtureComic noCameraNoFade;
    // This comic lacks camera, fade and prompt together and serves two cases, one for each message
    // looked for. It must still play through its panels and load the next level.
    noCameraNoFade.pages = {{{0.5f}, {0.6f}}, {{0.0f}}};
    noCameraNoFade.withCamera = false;
    noCameraNoFade.withFade = false;
    noCameraNoFade.withPrompt = false;
    FixtureComic noPanels;
    noPanels.pages = {{}, {{0.2f}}};
    for (const Case& c : {Case{"no page", noPages, "has no page"},
                          Case{"no camera", noCameraNoFade, "no camera object MainCam"},
                          Case{"no fade", noCameraNoFade, "no BlackFade"},
                          Case{"a page without panels", noPanels, "has no panel"}})
    {
        SCOPED_TRACE(c.what);
        // A new run for each case keeps the output of one comic out of the count for the next.
        ScriptedPlay play(Exact());
        WriteComicFixture(play, c.comic);
        play.When(LoadedAfter, [](ScriptedPlay&) {}, "the next level");
        ASSERT_TRUE(play.Run());
        EXPECT_EQ(Count(play.Output(), c.logged), 1u);
    }
}

TEST(ComicPages, CountsFromAFileAreClamped)
{
    ScriptedPlay play(Exact());
    // The list is shared by all tests of the program. WriteComicFixture clears it for the others,
    // but the level here is written by hand.
    ReceivedPageChanges().clear();
    // ComicObject takes its counts from the vectors it is given, so counts that do not match the
    // panels have to be written directly.
    play.Data().WriteLevel(
        "ComicFixture",
        {ObjectSpec("Comic").Behaviour("InstructionPage", {{"loadLevelName", "After"},
                                                           {"totalPages", "100000"},
                                                           {"panelSize0", "-5"},
                                                           {"panelSize1", "9999"}})});
    play.Data().WriteLevel("After", {ObjectSpec("Nothing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "ComicFixture"}, {"After", "After"}});
    play.At(2, [](ScriptedPlay& p) {
        InstructionPage* c = RunningComic(p);
        // A failed ASSERT returns from this step only, not from the test, but it keeps the null
        // pointer from being used below.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->pages.size(), 256u);
        EXPECT_EQ(c->pages[0].panels.size(), 1u) << "a negative count gives none, and one is added";
        EXPECT_EQ(c->pages[1].panels.size(), 256u);
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}
