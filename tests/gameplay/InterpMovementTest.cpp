// The out-pause-back move at a fixed frame time of 1/64 s: its legs along the
// level direction, a queued cycle, the origin, zero-length legs, raw time and
// its stored form.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include "gameplay/InterpMovement.h"

#include <string>

using namespace behaviourtest;

// Plays the out-pause-back move and checks where the object stands at chosen frames. Fan builds
// the behaviour from its stored form and runs one frame, which leaves the object hidden until Play
// queues a cycle. The durations are whole multiples of 1/64 s, so each leg ends exactly on a frame
// and positions can be worked out by counting.
class InterpMovementTest : public BehaviourTest
{
protected:
    // Out 5 units towards (3, 4) in 0.5 s, a 0.25 s pause, back in 0.25 s.
    InterpMovement* Fan(Vector2 position, const std::string& times = "<ExtTime>0.5</ExtTime><ExtDist>5</ExtDist>"
                                                                    "<RetractTime>0.25</RetractTime>"
                                                                    "<RetractDist>5</RetractDist>"
                                                                    "<PauseTime>0.25</PauseTime>")
    {
        // The position supplies the direction, not the starting offset: (3, 4) has length 5, so
        // the direction is (0.6, 0.8), and a distance of 5 along it ends at (3, 4).
        fan = Object("Fan", position);
        ScriptableBehaviour* made = BehaviourFactory::Find("InterpMovement")(fan);
        made->Deserialize(Element(times));
        Frame();
        return dynamic_cast<InterpMovement*>(made);
    }
    Vector2 At() const { return fan->transform.localPosition; }
    GameObject* fan = nullptr;
};

TEST_F(InterpMovementTest, ExtendsPausesAndRetractsAlongItsLevelDirection)
{
    InterpMovement* move = Fan({3.0f, 4.0f});
    EXPECT_FALSE(fan->active) << "hidden until played";
    move->Play();
    EXPECT_TRUE(fan->active);

    // Frame 1 after Play starts the extend, the next 32 move it; the pause
    // holds 16 frames; the retract starts on the last of them and takes 16.
    const std::pair<int, Vector2> samples[] = {
        {1, {0.0f, 0.0f}},  {17, {1.5f, 2.0f}}, {33, {3.0f, 4.0f}}, {48, {3.0f, 4.0f}},
        {49, {3.0f, 4.0f}}, {57, {1.5f, 2.0f}}, {65, {0.0f, 0.0f}}, {80, {0.0f, 0.0f}},
    };
    // Samples use absolute frame numbers, so each step runs only the difference. Frame 17 is 16 of
    // the 32 extend frames, half of (3, 4); frame 57 is 8 of the 16 retract frames, half way back.
    int frame = 0;
    for (const auto& [at, position] : samples)
    {
        SCOPED_TRACE(at);
        Frames(at - frame);
        frame = at;
        EXPECT_VEC_NEAR(At(), position);
    }
    EXPECT_TRUE(move->sequence.IsEmpty());
}

TEST_F(InterpMovementTest, PlayTwiceQueuesASecondCycleThatMovesLikeTheFirst)
{
    InterpMovement* move = Fan({3.0f, 4.0f});
    move->Play();
    move->Play();
    // The first cycle ends on frame 65 and the second extend starts in that same frame, moving in
    // frames 66 to 97. The pause and the retract, 16 frames each, then end on frame 129.
    Frames(65);
    EXPECT_VEC_NEAR(At(), Vector2(0.0f, 0.0f));
    Frames(32);
    EXPECT_VEC_NEAR(At(), Vector2(3.0f, 4.0f)) << "the second extend follows at once";
    Frames(32);
    EXPECT_VEC_NEAR(At(), Vector2(0.0f, 0.0f));
}

TEST_F(InterpMovementTest, AtTheOriginItWarnsAndStaysPut)
{
    InterpMovement* move = Fan({0.0f, 0.0f});
    testing::internal::CaptureStdout();
    move->Play();
    // 70 frames outlast a full cycle of 65. (0, 0) has no length, and dividing by it would give a
    // position that is not finite.
    for (int i = 0; i < 70; ++i)
    {
        Frame();
        ASSERT_TRUE(Finite(At()));
        ASSERT_EQ(At(), Vector2(0.0f, 0.0f));
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("InterpMovement on Fan sits at (0, 0)"), std::string::npos);
}

TEST_F(InterpMovementTest, ZeroLengthLegsEndOnTheirEndsAtOnce)
{
    InterpMovement* move = Fan({0.0f, 2.0f}, "<ExtDist>1</ExtDist><RetractDist>0.5</RetractDist>");
    move->Play();
    // One frame starts the cycle, then extend, pause and retract take one frame each. The retract
    // is shorter than the extend, so the object ends at 1 - 0.5 = 0.5.
    const Vector2 expected[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}};
    for (const Vector2& position : expected)
    {
        Frame();
        EXPECT_VEC_NEAR(At(), position);
    }
    EXPECT_TRUE(move->sequence.IsEmpty());
}

TEST_F(InterpMovementTest, RawTimeMovesWhileTheGameIsFrozen)
{
    Time::timeScale = 0.0f;
    InterpMovement* move = Fan({3.0f, 4.0f});
    move->Play();
    // With time running, 33 frames would complete the extend. Its start still happens while
    // frozen, so 32 frames of raw time are enough afterwards.
    Frames(33);
    EXPECT_VEC_NEAR(At(), Vector2(0.0f, 0.0f));
    move->unscaledTime = true;
    Frames(32);
    EXPECT_VEC_NEAR(At(), Vector2(3.0f, 4.0f));
}

TEST_F(InterpMovementTest, StoresItsFiveTunablesInOrder)
{
    InterpMovement* move = Fan({1.0f, 0.0f});
    // Comparing the whole list checks the order of the fields as well as their values.
    EXPECT_EQ(stored_keys::WrittenLines(move), (std::vector<std::string>{"ExtTime=0.5", "ExtDist=5", "RetractTime=0.25",
                                                          "RetractDist=5", "PauseTime=0.25"}));
}
