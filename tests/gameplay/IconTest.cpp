// The icon at a fixed frame time of 1/64 s: its entrance, its time limit, the
// freeze and a shown picture.
#include "BehaviourTestSupport.h"

#include "gameplay/Icon.h"
#include "graphics/SpriteRenderer.h"

using namespace behaviourtest;

// Runs one icon through frames of 1/64 s and compares its stage, timer, scale and active flag with
// values worked out by hand. SetUp ends with one frame, after which the icon is hidden and its
// squash scales are known, so each test begins at Show. The frames that follow run down the stage
// timer and the time limit, and most checks sit just before and just after a change.
class IconTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        object = Object("Popup");
        object->transform.localScale = {2.0f, 2.0f};
        object->AddComponent<SpriteRenderer>();
        icon = object->AddBehaviour<Icon>();
        Frame();
    }
    Vector2 Scale() const { return object->transform.localScale; }
    GameObject* object = nullptr;
    Icon* icon = nullptr;
};

TEST_F(IconTest, EntranceGrowsSquashesAndSettlesInHalfASecond)
{
    EXPECT_FALSE(object->active) << "hidden until shown";
    // With a starting scale of 2, each shape stretches one axis by a tenth and shrinks the other:
    // 2 * 1.1 = 2.2 and 2 * 0.9 = 1.8.
    EXPECT_VEC_NEAR(icon->squashA, Vector2(2.2f, 1.8f));
    EXPECT_VEC_NEAR(icon->squashB, Vector2(1.8f, 2.2f));

    icon->Show("", 0.0f);
    EXPECT_TRUE(object->active);
    auto ease = [](Vector2 from, Vector2 to, float t) { return from + (to - from) * SmoothStep(t); };

    // Grow: 13 frames from a timer of 0.2; squash and settle: 10 each from 0.15.
    Frame();
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashB, Icon::growTarget, (0.2f - dt) / 0.15f));
    Frames(3); // timer 0.2 - 4/64 = 0.1375
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashB, Icon::growTarget, 0.1375f / 0.15f));
    Frames(9);
    EXPECT_EQ(icon->stage, Icon::Stage::Squash);
    // After 13 frames the timer is 0.2 - 13/64 = -0.003125, which is -dt / 5. The overshoot is not
    // carried over: Squash starts from a full 0.15.
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashB, Icon::growTarget, -dt / 5.0f / 0.15f));
    Frame();
    EXPECT_VEC_NEAR(Scale(), ease(icon->squashA, icon->baseScale, (0.15f - dt) / 0.2f));
    Frames(9);
    EXPECT_EQ(icon->stage, Icon::Stage::Settle);
    Frames(9);
    EXPECT_EQ(icon->stage, Icon::Stage::Settle) << "0.5 s of entrance is 32 frames and a bit";
    Frame();
    EXPECT_EQ(icon->stage, Icon::Stage::None);
    EXPECT_TRUE(Near(Scale(), icon->baseScale, 0.01f));
    Frames(500);
    EXPECT_TRUE(object->active) << "no time limit";
}

TEST_F(IconTest, HidesItselfTwoSecondsAfterShowEvenMidEntranceAndRestartsWhenShownAgain)
{
    icon->Show("", 2.0f);
    // 2 s is exactly 128 frames of 1/64 s, so frame 127 is the last visible one.
    Frames(127);
    EXPECT_TRUE(object->active);
    Frame();
    EXPECT_FALSE(object->active);
    EXPECT_VEC_NEAR(Scale(), icon->baseScale);

    // A time limit shorter than the entrance cuts it; Show again restarts both.
    icon->Show("", 0.125f);
    Frames(5);
    icon->Show("", 0.25f);
    EXPECT_EQ(icon->stage, Icon::Stage::Grow);
    EXPECT_FLOAT_EQ(icon->stageTimer, 0.2f);
    // 0.25 s is 16 frames. Had the first limit of 8 frames survived, the icon would vanish 3
    // frames after the second Show.
    Frames(15);
    EXPECT_TRUE(object->active);
    Frame();
    EXPECT_FALSE(object->active);
    EXPECT_EQ(icon->stage, Icon::Stage::None);
}

TEST_F(IconTest, FreezesWhileTheGameIsPaused)
{
    icon->Show("", 1.0f);
    Frames(5);
    const Vector2 scale = Scale();
    const float timer = icon->stageTimer;
    Time::timeScale = 0.0f;
    // 200 frames outlast the 64 of the time limit, so a limit counted in raw time would hide the
    // icon here.
    Frames(200);
    EXPECT_VEC_NEAR(Scale(), scale);
    EXPECT_FLOAT_EQ(icon->stageTimer, timer);
    EXPECT_TRUE(object->active);
}

TEST_F(IconTest, ShowWithAPictureLoadsItAndPlaysIdle)
{
    icon->Show("Data/Assets/White.png", 0.0f);
    const SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sprite.texturePath, "Data/Assets/White.png");
    EXPECT_TRUE(sprite->active);
    icon->Show("", 0.0f);
    EXPECT_EQ(sprite->sprite.texturePath, "Data/Assets/White.png") << "an empty path keeps the picture";
}
