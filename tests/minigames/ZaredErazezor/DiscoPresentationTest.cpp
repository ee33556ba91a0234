// The dance-off's input bars and buttons, its display and its crowd on the
// level's tree built in code, at 1/64 s: the layouts and the trade between
// bars, the effects of right and wrong presses, the finale's one arrow, the
// announcer's fade, the zoom, the masks per phase and the crowd's beat.
#include "DiscoSceneSupport.h"
#include "gameplay/StoredKeys.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace disco_scene;

namespace
{
namespace T = DancePhaseType;
namespace M = DanceInputMode;
namespace S = DanceSide;

// The moves are button directions 0 to 3, in the order they must be danced. The type is Generated
// and both players are addressed, whatever the mode, so tests that pass another mode vary only how
// the bar treats the presses.
DancePhase Sequence(std::initializer_list<int> moves, int mode = M::Match)
{
    DancePhase phase;
    phase.type = T::Generated;
    phase.mode = mode;
    phase.who = S::Both;
    phase.moves.assign(moves);
    return phase;
}

class DiscoBarTest : public DiscoTest
{
protected:
    // Builds a bar at the origin without a parent. The one frame run here matters: a test that
    // showed a sequence before it would have its arrows hidden again when the buttons start.
    InputBar* OneBar(int buttons = 8)
    {
        InputBar* bar = Bar("Bar", {}, buttons, nullptr);
        Tick(); // wakes and starts the buttons, which hide
        return bar;
    }
};

// ---- Bars and buttons ----

TEST_F(DiscoBarTest, LayoutsCentreTheRowOnTheBar)
{
    // Slot i of n sits at (i - (n - 1) / 2) * spacing. With a spacing of 1.2 and four arrows, the
    // first is at -1.5 * 1.2 = -1.8 and the last at 1.8; a single arrow lands on 0.
    InputBar* bar = OneBar();
    EXPECT_FLOAT_EQ(bar->spacing, 1.2f);
    struct Case
    {
        DancePhase phase;
        std::vector<float> xs;
    };
    std::vector<Case> cases;
    cases.push_back({Sequence({0, 1, 2}), {-1.2f, 0.0f, 1.2f}});
    cases.push_back({Sequence({3}), {0.0f}});
    cases.push_back({Sequence({0, 1, 2, 3}), {-1.8f, -0.6f, 0.6f, 1.8f}});
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.xs.size());
        bar->ShowSequence(&c.phase);
        ASSERT_EQ(bar->active.size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i)
        {
            EXPECT_NEAR(bar->active[i]->owner->transform.GetLocalPosition().x, c.xs[i], eps);
            EXPECT_EQ(bar->active[i]->direction, c.phase.moves[i]);
            EXPECT_TRUE(bar->active[i]->owner->active);
        }
        // The bar handles presses through these two member pointers, and showing a sequence in
        // Match mode has to set both. The finale tests below set them by hand instead.
        EXPECT_EQ(bar->successCallback, &InputBar::MatchSuccess);
        EXPECT_EQ(bar->failCallback, &InputBar::MatchFail);
        // Clearing must hand every button back, or the next case would start with a short pool. It
        // also switches the bar's object off, so ShowSequence has to switch things on again each
        // time round.
        bar->Clear();
        EXPECT_EQ(bar->pool.size(), 8u);
        EXPECT_FALSE(bar->owner->active);
    }
}

TEST_F(DiscoBarTest, ABarWithoutButtonsHasNoSpacingAndTakesNothing)
{
    testing::internal::CaptureStdout();
    InputBar* bar = OneBar(0);
    // Two moves are asked of a bar that owns no buttons. Showing them and then gliding them must
    // both end in a printed message and an empty active list, not in an access past the end.
    DancePhase phase = Sequence({0, 1});
    bar->ShowSequence(&phase);
    bar->LerpToSlots();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(bar->spacing, 0.0f);
    EXPECT_TRUE(bar->active.empty());
    EXPECT_NE(output.find("Not enough buttons to add to active! Adding as many as possible."), std::string::npos);
    EXPECT_NE(output.find("InputBar: Lerp called with no active buttons to move"), std::string::npos);
}

TEST_F(DiscoBarTest, AMissFansOutToTheLaterButtonsAndOnlyItPulsesAgain)
{
    InputBar* bar = OneBar();
    DancePhase phase = Sequence({0, 1, 2, 3, 0});
    bar->ShowSequence(&phase);
    Tick(32); // the pop-ins are over
    bar->Succeed(0);
    bar->Succeed(1);
    // Fail is called on the third arrow only, but the shaking and the red flash must reach the
    // third, fourth and fifth. The two already hit stay still, because a miss spoils what is left
    // and not what was danced.
    bar->Fail(2);
    for (std::size_t i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        InputButton* button = bar->active[i];
        EXPECT_EQ(button->jitter->IsActive(), i >= 2);
        if (i >= 2)
        {
            EXPECT_EQ(button->overlayFlash->colourB, (ColourFlash::Colour{1.0f, 0.0f, 0.0f, 1.0f}));
        }
    }
    // A hit button shrinks to nothing within a quarter of its second.
    Tick(16);
    EXPECT_LT(bar->active[0]->owner->transform.GetLocalScale().x, 0.01f);
    // This makes 48 frames, or 0.75 s, since the presses. By now the shaking has ended and only
    // the missed arrow goes on to pulse, marking it as the one to press; the later ones just wait.
    Tick(32);
    EXPECT_TRUE(bar->active[2]->pulsate->IsActive());
    EXPECT_FALSE(bar->active[3]->pulsate->IsActive());
    EXPECT_FALSE(bar->active[4]->jitter->IsActive());
    EXPECT_LT(bar->active[1]->owner->transform.GetLocalScale().x, 0.01f);
}

TEST_F(DiscoBarTest, ATradeKeepsEachBarsButtonsAndTheArrowsGlideIntoPlace)
{
    InputBar* left = Bar("Left", {-4.8f, 0.0f}, 8, nullptr);
    InputBar* right = Bar("Right", {4.8f, 0.0f}, 8, nullptr);
    Tick();
    DancePhase phase = Sequence({0, 1, 2});
    left->ShowSequenceStatic(&phase);
    // Taken before the trade, because the arrow changes parent and its local position is then
    // measured from the other bar. The glide must start at this same world point, or the arrow
    // would jump on screen.
    const Vector2 seen = left->active[0]->owner->transform.GetWorldPosition();
    left->MoveButtonsTo(*right);
    right->LerpToSlots();
    // Each bar owns eight buttons before and after: for every arrow handed over, a spare one comes
    // back from the receiver's pool. Without that exchange one bar would run dry after a few
    // trades.
    EXPECT_EQ(left->active.size() + left->pool.size(), 8u);
    EXPECT_EQ(right->active.size() + right->pool.size(), 8u);
    ASSERT_EQ(right->active.size(), 3u);
    EXPECT_EQ(right->active[0]->owner->transform.GetParent(), right->owner);
    EXPECT_VEC_NEAR(right->active[0]->owner->transform.GetWorldPosition(), seen);
    // One second is enough for the glide to finish. The arrows then rest on the receiving bar's
    // own slots, for example local x -1.2 for the first of three, and no animation is left
    // running.
    Tick(64);
    for (int i = 0; i < 3; ++i)
        EXPECT_VEC_NEAR(right->active[static_cast<std::size_t>(i)]->owner->transform.GetLocalPosition(),
                        (Vector2{right->SlotX(i, 3), 0.0f}));
    EXPECT_FALSE(right->active[0]->IsActive());
    // A short pool trades what it can; nothing is lost.
    right->Clear();
    // Five arrows meet a pool of two, so at most two can change places. The shortage is printed,
    // and the totals of eight and two show that no button was dropped or counted twice.
    InputBar* small = Bar("Small", {}, 2, nullptr);
    Tick();
    DancePhase five = Sequence({0, 1, 2, 3, 0});
    right->ShowSequenceStatic(&five);
    testing::internal::CaptureStdout();
    right->MoveButtonsTo(*small);
    EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
    EXPECT_EQ(right->active.size() + right->pool.size(), 8u);
    EXPECT_EQ(small->active.size() + small->pool.size(), 2u);
}

TEST_F(DiscoBarTest, FlipsEndExactlyWhereTheyStarted)
{
    InputBar* bar = OneBar();
    DancePhase phase = Sequence({0, 1});
    bar->ShowHiddenSequence(&phase);
    EXPECT_EQ(bar->successCallback, &InputBar::HiddenMatchSuccess);
    bar->RevealAll();
    // A flip has two halves of 16 frames each. Halfway, the arrow is squeezed to a width of 0.001,
    // not 0, and the second step takes over to widen it again.
    Tick(16);
    EXPECT_EQ(bar->active[0]->step, &InputButton::UnflipStep);
    EXPECT_FLOAT_EQ(bar->active[0]->owner->transform.GetLocalScale().x, 0.001f);
    Tick(16);
    EXPECT_EQ(bar->active[0]->step, nullptr);
    // The scale has to come back to 1 after the flip. A small error left behind would add up over
    // repeated hides and reveals.
    EXPECT_VEC_NEAR(bar->active[0]->owner->transform.GetLocalScale(), (Vector2{1.0f, 1.0f}));
    EXPECT_EQ(bar->active[1]->sprite->sprite.texturePath, InputButton::ArrowSheet);
    // A hidden hit flips to the arrow and settles at the hit size.
    bar->HideAll();
    // Lets the hiding flip run through both halves first, so that the hit below starts from a
    // settled, face-down button.
    Tick(32);
    bar->Succeed(1);
    Tick(66); // the one-second bloom and a frame
    EXPECT_NEAR(bar->active[1]->owner->transform.GetLocalScale().x, 0.8f, 1e-3f);
    EXPECT_EQ(bar->active[1]->sprite->sprite.texturePath, InputButton::ArrowSheet);
}

TEST_F(DiscoBarTest, TheFinaleShowsOneArrowAtATimeTheOldestFirst)
{
    InputBar* bar = OneBar();
    DancePhase slot = Sequence({2}, M::Finale);
    // The finale's state is set by hand here, without a display or a running phase. The bar keeps
    // a pointer to the phase, so moves pushed onto the slot later are seen by the bar at once.
    bar->phase = &slot;
    bar->owner->active = true;
    bar->stateStep = &InputBar::RapidStep;
    bar->successCallback = &InputBar::RapidSuccess;
    bar->failCallback = &InputBar::RapidFail;
    bar->AddRapidButton();
    ASSERT_EQ(bar->active.size(), 1u);
    EXPECT_EQ(bar->active[0]->direction, 2);
    slot.moves.push_back(3);
    // The second move is already queued, but one arrow is on show, so this call must add nothing.
    // The queue may grow freely while the screen holds a single arrow.
    bar->AddRapidButton();
    EXPECT_EQ(bar->active.size(), 1u);
    // A hit takes the front move off the queue and returns its button to the pool in the same
    // call. The next arrow is not shown here but by RapidStep, on the following frame.
    bar->Succeed(0);
    EXPECT_EQ(slot.moves, (std::deque<int>{3}));
    EXPECT_TRUE(bar->active.empty());
    EXPECT_EQ(bar->pool.back()->bloom->endScale, 0.001f); // the hit one keeps shrinking in the pool
    Tick();
    ASSERT_EQ(bar->active.size(), 1u);
    EXPECT_EQ(bar->active[0]->direction, 3);
    // The pop-in takes 0.55 * 0.15 = 0.0825 s, about five frames. The arrow may stand up to half a
    // unit from the bar's centre on either axis, so the position is checked as a range.
    EXPECT_FLOAT_EQ(bar->active[0]->bloom->expandTime, 0.55f * 0.15f);
    const Vector2 at = bar->active[0]->owner->transform.GetLocalPosition();
    EXPECT_TRUE(std::fabs(at.x) <= 0.5f && std::fabs(at.y) <= 0.5f);
}

TEST_F(DiscoBarTest, ARapidPressWithNoArrowShownStillCountsAndOutsideTheFinaleNoneIsShown)
{
    InputBar* bar = OneBar(1);
    DancePhase slot = Sequence({0, 1}, M::Finale);
    bar->phase = &slot;
    bar->successCallback = &InputBar::RapidSuccess;
    bar->failCallback = &InputBar::RapidFail;
    // A button whose bloom is still playing cannot be taken from the pool, even though it lies
    // there. That is the usual state just after a hit, when the old arrow is still shrinking.
    bar->pool[0]->bloom->Play(1.0f, 1.0f); // the only button is still busy
    bar->AddRapidButton();
    EXPECT_TRUE(bar->active.empty());
    // Both calls come with an empty active list, so neither may rely on a button being there. The
    // miss leaves the queue alone and the hit removes one move: {0, 1} becomes {1}.
    bar->Fail(0);
    bar->Succeed(0);
    EXPECT_EQ(slot.moves, (std::deque<int>{1}));
    // Same phase type as the slot above, but in Match mode. The request is refused with a message,
    // since a stray arrow would not belong to the sequence shown.
    DancePhase match = Sequence({0});
    bar->phase = &match;
    testing::internal::CaptureStdout();
    bar->AddRapidButton();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Requesting rapid button while not rapid"),
              std::string::npos);
    EXPECT_TRUE(bar->active.empty());
}

// ---- Display ----

class DiscoDisplayTest : public DiscoTest
{
};

TEST_F(DiscoDisplayTest, AnAnnouncementIsFullForAllButItsLastHalfSecond)
{
    DiscoDanceoff* game = Game();
    game->SetActive(false); // no line of the script in between
    DiscoDisplay* display = game->display;
    // Opacity is the time left divided by 0.5 s, capped at 1. After 96 frames 0.5 s remain, giving
    // 1; after 112 frames 0.25 s remain, giving 0.5; after 128 frames it is 0.
    display->Announce("Got it memorised?", 2.0f);
    EXPECT_TRUE(display->announcerText->owner->active);
    EXPECT_FLOAT_EQ(display->announcerText->fontColour[0], 0.0f);
    Tick(96); // 1.5 s
    EXPECT_FLOAT_EQ(display->announcerBox->sprite.colour[3], 1.0f);
    Tick(16);
    EXPECT_NEAR(display->announcerBox->sprite.colour[3], 0.5f, 1e-4f);
    EXPECT_NEAR(display->announcerText->fontColour[3], 0.5f, 1e-4f);
    Tick(16);
    EXPECT_FLOAT_EQ(display->announcerBox->sprite.colour[3], 0.0f);
    // The box is faded out but stays active, so a new announcement has to put the opacity back to
    // full, as checked next.
    EXPECT_TRUE(display->announcerBox->owner->active);
    display->Announce("Again", 2.0f);
    EXPECT_FLOAT_EQ(display->announcerBox->sprite.colour[3], 1.0f);
}

TEST_F(DiscoDisplayTest, TheFinaleZoomsInSmoothlyAndTheConclusionOut)
{
    DiscoDanceoff* game = Game();
    DiscoDisplay* display = game->display;
    // With a zoom of 0.5 s, 16 frames are half of it. The scale goes from 1 to 0.8 and the height
    // from 0 to -1, so halfway they are 0.9 and -0.5.
    display->zoomInTime = 0.5f;
    EnterPhase(game, 25);
    Tick(16); // t = 0.5: s = 0.5
    Transform& view = display->camera->owner->transform;
    EXPECT_NEAR(view.GetLocalScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(view.GetLocalPosition().y, -0.5f, 1e-4f);
    Tick(32);
    EXPECT_VEC_NEAR(view.GetLocalScale(), (Vector2{0.8f, 0.8f}));
    EXPECT_NEAR(view.GetLocalPosition().y, -1.0f, 1e-4f);
    EXPECT_FALSE(display->masks[0]->owner->active);
    // The phase is ended before another is entered, as in a real run. Jumping from 25 to 27 shows
    // that the conclusion itself starts the zoom out and brings the masks back.
    game->EndPhase();
    EnterPhase(game, 27);
    Tick(96);
    EXPECT_VEC_NEAR(view.GetLocalScale(), (Vector2{1.0f, 1.0f}));
    EXPECT_NEAR(view.GetLocalPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(display->masks[1]->owner->active);
}

TEST_F(DiscoDisplayTest, TheSpotlightFollowsWhomThePhaseAddresses)
{
    DiscoDanceoff* game = Game();
    DiscoDisplay* display = game->display;
    struct Case
    {
        int phase;
        bool left, right;
    };
    // Phases are picked by their index in the script: addressed to nobody, to both, to the left
    // only and to the right only. Each mask must change its picture both ways, so a spotlight left
    // over from an earlier case would be caught.
    for (const Case& c : {Case{0, false, false}, Case{1, false, false}, Case{3, true, true}, Case{7, true, false},
                          Case{10, false, true}, Case{23, false, false}, Case{24, false, false}})
    {
        SCOPED_TRACE(c.phase);
        EnterPhase(game, c.phase);
        EXPECT_EQ(display->masks[0]->sprite.texturePath,
                  c.left ? DiscoDisplay::SpotlightPicture : DiscoDisplay::ShadowPicture);
        EXPECT_EQ(display->masks[1]->sprite.texturePath,
                  c.right ? DiscoDisplay::SpotlightPicture : DiscoDisplay::ShadowPicture);
        game->EndPhase();
    }
}

// ---- Crowd ----

class DiscoCrowdTest : public DiscoTest
{
protected:
    DiscoCrowd* Alone()
    {
        DiscoCrowd* crowd = Crowd(nullptr);
        Tick();
        // The waking frame has already moved the clock. Setting it back to 0 lets the tests count
        // frames from the exact start of a cycle.
        crowd->cycleClock = 0.0f;
        return crowd;
    }
};

TEST_F(DiscoCrowdTest, TheCrowdSwaysAndHopsThroughItsCycle)
{
    EXPECT_FLOAT_EQ(DiscoCrowd::Hop(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(DiscoCrowd::Hop(16.0f / 21.0f), 1.0f);
    EXPECT_FLOAT_EQ(DiscoCrowd::Hop(1.0f), 0.0f);
    // After its peak at 16/21 the hop falls in a straight line to 0 at 1. At 0.9 that gives 0.1 /
    // (5/21) = 0.42.
    EXPECT_NEAR(DiscoCrowd::Hop(0.9f), 0.42f, 1e-5f);
    DiscoCrowd* crowd = Alone();
    crowd->CycleTime = 1.0f;
    crowd->MinX = -2.0f;
    crowd->MaxX = 2.0f;
    Tick(32);
    EXPECT_VEC_NEAR(crowd->owner->transform.GetWorldPosition(), (Vector2{0.0f, -3.0f + 6.0f * DiscoCrowd::Hop(0.5f)}));
    Tick(32);
    EXPECT_VEC_NEAR(crowd->owner->transform.GetWorldPosition(), (Vector2{2.0f, -3.0f}));
    // The next cycle sways back.
    EXPECT_FLOAT_EQ(crowd->MinX, 2.0f);
    // The two ends are swapped when a cycle finishes, so MinX can be larger than MaxX and must not
    // be read as the left edge. The clock restarts from exactly 0.
    EXPECT_FLOAT_EQ(crowd->cycleClock, 0.0f);
    // Its places are world points, under a moved and scaled parent too (the
    // comic's demo stage).
    GameObject* stage = Object("Stage", {4.8f, -2.7f});
    stage->transform.SetLocalScale({0.5f, 0.5f});
    DiscoCrowd* inset = Crowd(stage);
    Tick();
    inset->cycleClock = 0.0f;
    // Equal heights take the hop out, leaving a fixed point to compare. Were the places read as
    // local, the crowd would stand at 4.8 and -2.7 - 4 * 0.5 = -4.7 instead of 0 and -4.
    inset->MinY = inset->MaxY = -4.0f;
    Tick(32);
    EXPECT_VEC_NEAR(inset->owner->transform.GetWorldPosition(), (Vector2{0.0f, -4.0f}));
}

TEST_F(DiscoCrowdTest, CheersAndStopsTakeEffectOnTheBeat)
{
    DiscoCrowd* crowd = Alone();
    // A cycle of 0.5 s is 32 frames. The cheer is requested at frame 10 and must still be waiting
    // at frame 31; the next frame ends the cycle and starts it.
    crowd->CycleTime = 0.5f;
    crowd->CheerYExtent_Max = 1.0f;
    crowd->RequestStop(0); // an idle group has nothing to stop
    EXPECT_EQ(crowd->groups[0].command, 0);
    Tick(10);
    crowd->RequestCheer(0);
    EXPECT_EQ(crowd->groups[0].step, nullptr);
    Tick(21);
    EXPECT_EQ(crowd->groups[0].step, nullptr);
    Tick(1); // the cycle ends
    EXPECT_EQ(crowd->groups[0].step, &DiscoCrowd::CheerRiseStep);
    // A cheer asked of a group that is already cheering is dropped, not queued. Otherwise it would
    // start again after the stop requested below.
    crowd->RequestCheer(0);
    EXPECT_EQ(crowd->groups[0].command, 0);
    Tick(32);
    EXPECT_EQ(crowd->groups[0].step, &DiscoCrowd::CheerHopStep);
    crowd->RequestStop(0);
    Tick(32);
    EXPECT_EQ(crowd->groups[0].step, &DiscoCrowd::ReturnStep);
    Tick(32);
    EXPECT_EQ(crowd->groups[0].step, nullptr);
    // The group has to land on its home again, or each cheer would shift it a little further. The
    // other group shows that requests reach only the one named.
    EXPECT_VEC_NEAR(crowd->groups[0].object->transform.GetWorldPosition(), crowd->groups[0].home);
    EXPECT_EQ(crowd->groups[1].step, nullptr);
}

TEST_F(DiscoCrowdTest, HalfTheCheersAreTheFirstSound)
{
    SeedRandom(77u);
    std::array<int, 4> counts{};
    for (int i = 0; i < 8000; ++i)
    {
        const std::string file = DiscoCrowd::CheerFile(RandomUInt());
        ASSERT_EQ(file.size(), std::string("SFX_Cheer1.wav").size()) << file;
        // The digit is the tenth character, after the nine of "SFX_Cheer". The length check above
        // keeps this index in range.
        ++counts[static_cast<std::size_t>(file[9] - '0')];
    }
    EXPECT_EQ(counts[0], 0);
    // Remainders 0 and 1 both give the first sound, 2 and 3 the others, hence 4000, 2000 and 2000
    // of 8000. The margins are over five standard deviations wide.
    EXPECT_NEAR(counts[1], 4000, 250);
    EXPECT_NEAR(counts[2], 2000, 200);
    EXPECT_NEAR(counts[3], 2000, 200);
    // Read as a signed number this is negative but divisible by four, so the remainder is 0, which
    // also means the first sound.
    EXPECT_EQ(DiscoCrowd::CheerFile(0x80000004u), "SFX_Cheer1.wav");
    EXPECT_EQ(DiscoCrowd::CheerFile(0xFFFFFFFFu), "SFX_Cheer1.wav"); // -1 % 4 is -1: made positive
    EXPECT_EQ(DiscoCrowd::CheerFile(0xFFFFFFFEu), "SFX_Cheer2.wav");
}

TEST_F(DiscoCrowdTest, StoredKeysAndACycleTimeThatCannotRun)
{
    stored_keys::ExpectStoredForm("DiscoCrowd", {{"CycleTime", 1.0f},
                                                 {"MinX", -2.0f},
                                                 {"MaxX", 2.0f},
                                                 {"MinY", -3.0f},
                                                 {"MaxY", 3.0f},
                                                 {"CheerXExtent_Min", 0.0f},
                                                 {"CheerXExtent_Max", 0.0f},
                                                 {"CheerYExtent_Min", 0.0f},
                                                 {"CheerYExtent_Max", 0.0f}});
    stored_keys::ExpectSetValuesRoundTrip(
        "DiscoPlayable",
        [](ScriptableBehaviour* made) {
            // The cast holds only because the name passed above creates this type. The values 0.5
            // and 0.25 are exact in binary, so writing and reading them back loses nothing.
            auto* dancer = static_cast<DiscoPlayable*>(made);
            dancer->IsPonta = true;
            dancer->Max_Poses = 4;
            dancer->Start_Pose_Interval = 0.5f;
            dancer->Pose_Interval_Decay = 0.25f;
        },
        {{"IsPonta", "true", "false"},
         {"Max_Poses", "4", "0"},
         {"Start_Pose_Interval", "0.5", "0"},
         {"Pose_Interval_Decay", "0.25", "0"}});
    stored_keys::ExpectStoredForm("DiscoTutorial", {{"DeevaPageTrigger", 0.0f}, {"PontaPageTrigger", 0.0f}});
    DiscoCrowd* crowd = Alone();
    testing::internal::CaptureStdout();
    // A stored cycle time of 0 is replaced on loading, with a message, so the running crowd never
    // has to deal with a cycle of no length.
    crowd->Deserialize(Element("<CycleTime>0</CycleTime>"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("taken as 1.0"), std::string::npos);
    EXPECT_FLOAT_EQ(crowd->CycleTime, 1.0f);
}
} // namespace
