// The colour flash at a fixed frame time of 1/64 s: its two linear legs, a
// flash over a flash, and the freeze.
#include "BehaviourTestSupport.h"

#include "gameplay/ColourFlash.h"
#include "graphics/SpriteRenderer.h"

#include <array>

using namespace behaviourtest;

namespace
{
// Copies the four channels into an array, so a colour can be passed and compared by value.
std::array<float, 4> ColourOf(const SpriteRenderer* sprite)
{
    return {sprite->sprite.colour[0], sprite->sprite.colour[1], sprite->sprite.colour[2], sprite->sprite.colour[3]};
}

void ExpectColour(const SpriteRenderer* sprite, const std::array<float, 4>& expected)
{
    // Compares channel by channel within eps, so a failure names the channel that is off.
    const std::array<float, 4> seen = ColourOf(sprite);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[i], expected[i], eps) << "channel " << i;
}
} // namespace

class ColourFlashTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        GameObject* object = Object("Lamp");
        sprite = object->AddComponent<SpriteRenderer>();
        flash = object->AddBehaviour<ColourFlash>();
        Frame();
    }
    const ColourFlash::Colour black{0.0f, 0.0f, 0.0f, 1.0f};
    const ColourFlash::Colour white{1.0f, 1.0f, 1.0f, 1.0f};
    // Differs from white in green, blue and alpha but not in red, so the second leg shows that
    // alpha fades with the colour.
    const ColourFlash::Colour clearRed{1.0f, 0.0f, 0.0f, 0.0f};
    SpriteRenderer* sprite = nullptr;
    ColourFlash* flash = nullptr;
};

TEST_F(ColourFlashTest, FadesLinearlyThroughItsTwoLegsAndStops)
{
    EXPECT_FALSE(flash->active);
    // The legs last 32 and 16 frames.
    flash->Flash(black, white, clearRed, 0.5f, 0.25f);
    Frames(16);
    ExpectColour(sprite, {0.5f, 0.5f, 0.5f, 1.0f});
    Frames(16);
    ExpectColour(sprite, white);
    // The frame that completes the first leg already switches to the second, while the sprite
    // still shows the middle colour.
    EXPECT_EQ(flash->leg, ColourFlash::Leg::FadeToC);
    Frames(8);
    ExpectColour(sprite, {1.0f, 0.5f, 0.5f, 0.5f});
    Frames(8);
    ExpectColour(sprite, clearRed);
    EXPECT_EQ(flash->leg, ColourFlash::Leg::None);
    EXPECT_FALSE(flash->active);
}

TEST_F(ColourFlashTest, AFlashDuringAFlashJumpsToTheOldEndColourFirst)
{
    // Mid-leg, and on the frame the second leg begins (elapsed is 0 there).
    for (int frames : {10, 32})
    {
        SCOPED_TRACE(frames);
        flash->Flash(black, white, clearRed, 0.5f, 0.25f);
        Frames(frames);
        flash->Flash(white, black, white, 0.0f, 0.0f);
        // No frame has run since the second Flash, so the jump happens inside the call.
        ExpectColour(sprite, clearRed);
        EXPECT_FLOAT_EQ(flash->time1, 0.5f) << "zero times keep the stored ones";
        Frames(1);
        // One frame of the kept 0.5 s leg is 1/32 of the way from white to black.
        ExpectColour(sprite, {1.0f - 1.0f / 32.0f, 1.0f - 1.0f / 32.0f, 1.0f - 1.0f / 32.0f, 1.0f});
        // With the frame above this makes 49, one more than the 48 a flash lasts, so the next
        // round starts idle.
        Frames(48);
    }
    flash->Flash(black, white, clearRed, 0.5f, 0.25f);
    Frames(5);
    flash->FlashFromCurrent(white, black, 0.25f, 0.25f);
    EXPECT_EQ(flash->colourA, clearRed) << "the current colour after the jump";
    // Half of the 16-frame leg from clear red to white.
    Frames(8);
    ExpectColour(sprite, {1.0f, 0.5f, 0.5f, 0.5f});
}

TEST_F(ColourFlashTest, FreezesWithTheGame)
{
    flash->Flash(black, white, clearRed, 0.5f, 0.25f);
    Frames(16);
    Time::timeScale = 0.0f;
    // Far more than the 32 frames the flash had left, so a running clock would have finished it.
    Frames(100);
    ExpectColour(sprite, {0.5f, 0.5f, 0.5f, 1.0f});
}
