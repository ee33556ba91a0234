// The salon on screen, drawn (the Xvfb run repeats it in a real X window and
// keeps the pictures in HV_SCREENSHOTS): an angry face with props on it and
// the Girl's hand holding one more over it, the judging close-up with its
// pop-ups, and the comic's demo with props on the demo face. Each frame's
// texts are inside the window and in front of what is drawn after them.
#include "MakeupDemoBot.h"

#include "graphics/SpriteRenderer.h"
#include "harness/DrawnFrame.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>

using namespace makeupbot;

namespace
{
ScriptedPlay::Options Drawn(int maxFrames)
{
    ScriptedPlay::Options options = PlayProbes::At64(maxFrames);
    options.drawFrames = true; // reads pixels and keeps pictures
    return options;
}

// Takes the first prop on the shelf with the Girl's keys and holds it over
// the face, without letting go.
class Hoverer
{
public:
    void Frame(ScriptedPlay& play)
    {
        MakeupMayhem_GameLogic* game = Game(play);
        MakeupMayhem_PlayerLogic* hand = Hand(play, false);
        if (!enabled || game == nullptr || hand == nullptr || game->currentFace == nullptr || game->judging)
            return steer.Stop(play);
        if (pressed)
        {
            pressed = false;
            return;
        }
        const Vector2 at = hand->owner->transform.GetWorldPosition();
        if (hand->heldProp != nullptr)
        {
            steer.Towards(play, game->currentFace->owner->transform.GetWorldPosition() + Vector2{1.2f, -1.2f} - at);
            return;
        }
        for (MakeupMayhem_Prop* prop : game->props)
            if (prop->face == nullptr && prop->holder == nullptr)
            {
                if (steer.Towards(play, prop->owner->transform.GetWorldPosition() - at) &&
                    hand->highlightedProp == prop)
                {
                    steer.Use(play);
                    pressed = true;
                }
                return;
            }
    }

    bool enabled = false;

private:
    Steering steer{GirlKeys};
    bool pressed = false;
};
} // namespace

TEST(MakeupMayhemScreen, AnAngryFaceWithPropsOnItAndTheJudgingCloseUp)
{
    ScriptedPlay play(Drawn(2400));
    play.Data().WriteLevelOrder({{"EntryLevel", "MakeUpMayhem"}, {"TransitionLevelv2", "TransitionLevel"}});
    HandBot ponta(true, PontaKeys);
    Hoverer girl;
    bool angrySeen = false;
    bool judgingSeen = false;
    int judgingFrom = 0;
    std::array<int, 3> cheek{};
    play.EveryFrame([&](ScriptedPlay& p) {
        MakeupMayhem_GameLogic* game = Game(p);
        // Ponta makes the first face up, then the Girl hovers over it.
        if (game != nullptr && game->currentFace != nullptr && game->currentFace->props.size() >= 3)
        {
            ponta.enabled = false;
            girl.enabled = true;
        }
        ponta.Frame(p);
        girl.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        MakeupMayhem_GameLogic* game = Game(p);
        if (game == nullptr || game->currentFace == nullptr)
            return;
        MakeupMayhem_Face* face = game->currentFace;
        if (!angrySeen && face->inPlay && face->anger >= face->angryValue + 1.0f)
        {
            angrySeen = true;
            LookAtDrawnFrame("makeup_angry_face");
            EXPECT_EQ(face->sprite->GetCurrentAnimationName(), "Angry");
            EXPECT_GE(face->props.size(), 1u);
            // The angry cheek's red (#ff5a5a) right of the face's middle,
            // where no prop of Ponta's layout goes.
            const Vector2 at = face->owner->transform.GetWorldPosition();
            cheek = PixelAt({at.x + 0.8f, at.y - 0.5f});
        }
        if (angrySeen && game->judging && judgingFrom == 0)
            judgingFrom = p.Frame();
        // The first pop-up comes 0.1 s in; a few frames later it has bloomed.
        if (judgingFrom != 0 && !judgingSeen && p.Frame() == judgingFrom + 20)
        {
            judgingSeen = true;
            LookAtDrawnFrame("makeup_judging");
        }
    });
    play.When([&judgingSeen](ScriptedPlay&) { return judgingSeen; }, [](ScriptedPlay& p) { p.Stop(); },
              "the angry face and the judging seen");
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(angrySeen);
    EXPECT_TRUE(judgingSeen);
    EXPECT_NEAR(cheek[0], 0xff, 30);
    EXPECT_NEAR(cheek[1], 0x5a, 30);
    EXPECT_NEAR(cheek[2], 0x5a, 30);
}

TEST(MakeupMayhemScreen, TheComicsDemoWithPropsOnTheFace)
{
    ScriptedPlay play(Drawn(3000));
    play.Data().WriteLevel("Elsewhere", {ObjectSpec("Nothing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Comic_MM"}, {"Instructions_MM", "Elsewhere"}});
    DemoBot ponta(true, PontaKeys);
    DemoBot girl(false, GirlKeys);
    bool seen = false;
    play.EveryFrame([&](ScriptedPlay& p) {
        ponta.Frame(p);
        girl.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        GameObject* face = p.Find("DemoFace");
        if (seen || face == nullptr)
            return;
        if (face->GetBehaviour<Instructions_MakeupMayhem_Face>()->props.size() == 6)
        {
            seen = true;
            LookAtDrawnFrame("makeup_comic_demo");
        }
    });
    play.When([&seen](ScriptedPlay&) { return seen; }, [](ScriptedPlay& p) { p.Stop(); }, "props on the demo face");
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(seen);
}
