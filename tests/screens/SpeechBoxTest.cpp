// Speech boxes in the running program: the portrait of the speaker, the
// control of the speaker's player and of the other player (a key's name on
// the key-bind picture, or a pad button), and the facing, whatever side the
// level put each part on.
#include "harness/ScriptedPlay.h"

#include "gameplay/PlayerProfile.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "screens/InstructionsText.h"

#include <gtest/gtest.h>

namespace
{
// Writes two small levels, loads the one that holds a speech box, and compares the look of its
// parts with what the fields given to InstructionsText should produce. SpeechBox builds the object
// tree, Play runs the program on it and returns a Shown, and each test checks that copy. Play
// begins in a level without a box so that player 2's device can be settled before the box exists.
// It reads the parts three frames after the box's level has arrived.
ObjectSpec::Fields Picture() { return {{"Path", "Data/Assets/White.png"}}; }

// The child names are the ones Play looks up, so a name changed here must change there too.
// White.png is none of the pictures the tests expect the box to set, so a part left alone can be
// told from one that was redrawn.
ObjectSpec SpeechBox(ObjectSpec::Fields fields)
{
    return ObjectSpec("Speech Box")
        .Behaviour("InstructionsText", std::move(fields))
        .Child(ObjectSpec("PlayerIcon", {2.0f, 0.0f}).Component("SpriteRenderer", Picture()))
        // Already on the negative side in the level.
        .Child(ObjectSpec("SpeechBox", {-3.0f, 0.5f}).Component("SpriteRenderer", Picture()))
        .Child(ObjectSpec("Key", {1.0f, -1.0f}).Component("SpriteRenderer", Picture()).Component("TextRenderer"))
        .Child(ObjectSpec("Text", {4.0f, 0.2f}).Component("TextRenderer"))
        .Child(ObjectSpec("Key2", {1.5f, -1.0f}).Component("SpriteRenderer", Picture()).Component("TextRenderer"));
}

// Holds copies, not pointers into the level: the tests read it after Play has returned and its
// local ScriptedPlay is gone.
struct Shown
{
    std::string portrait;
    std::string keyPicture;
    std::string keyText;
    Vector2 keyScale;
    std::string key2Picture;
    std::string key2Text;
    Vector2 key2Scale;
    float iconX = 0.0f;
    float bubbleX = 0.0f;
    float bubbleY = 0.0f;
    float textX = 0.0f;
    bool iconFacingRight = true;
    // Starts at a value no test expects (they want 0 or 2), so an alignment that was not read
    // fails the check.
    int textAlignment = -1;
};

// Plays a level holding the box; padForPlayer2 first gives player 2 a pad.
Shown Play(ObjectSpec::Fields fields, bool padForPlayer2)
{
    ScriptedPlay play;
    play.Data().WriteLevel("Start", {ObjectSpec("Nothing")});
    play.Data().WriteLevel("Box", {SpeechBox(std::move(fields))});
    play.Data().WriteLevelOrder({{"EntryLevel", "Start"}, {"Box", "Box"}});
    Shown shown;
    // The pad comes at frame 2 and the change of device three frames later, at 5, both ahead of
    // the level request at 8.
    if (padForPlayer2)
        play.At(2, [](ScriptedPlay& p) { p.Pad(0); })
            .After(3, [](ScriptedPlay&) { GetPlayerProfile(1)->GetInputProfile()->ToggleDevice(); });
    play.At(8, [padForPlayer2](ScriptedPlay&) {
            // ASSERT leaves just this lambda, so with the wrong device the box's level is not
            // requested at all.
            ASSERT_EQ(GetPlayerProfile(1)->GetInputProfile()->IsGamepad(), padForPlayer2);
            LevelManagerSystem::Get()->LoadLevel("Box");
        })
        .When([](ScriptedPlay& p) { return p.LevelFile() == "Box" && p.PendingLevel().empty(); },
              [](ScriptedPlay&) {}, "the box's level")
        .After(3, [&shown](ScriptedPlay& p) {
            auto sprite = [&p](const char* name) { return p.Find(name)->GetComponent<SpriteRenderer>(); };
            auto text = [&p](const char* name) { return p.Find(name)->GetComponent<TextRenderer>(); };
            shown.portrait = sprite("PlayerIcon")->sprite.texturePath;
            shown.keyPicture = sprite("Key")->sprite.texturePath;
            shown.keyText = text("Key")->GetText();
            shown.keyScale = sprite("Key")->sprite.sizeScale;
            shown.key2Picture = sprite("Key2")->sprite.texturePath;
            shown.key2Text = text("Key2")->GetText();
            shown.key2Scale = sprite("Key2")->sprite.sizeScale;
            shown.iconX = p.Find("PlayerIcon")->transform.GetLocalPosition().x;
            shown.bubbleX = p.Find("SpeechBox")->transform.GetLocalPosition().x;
            shown.bubbleY = p.Find("SpeechBox")->transform.GetLocalPosition().y;
            shown.textX = p.Find("Text")->transform.GetLocalPosition().x;
            shown.iconFacingRight = sprite("PlayerIcon")->sprite.facingRight;
            shown.textAlignment = text("Text")->alignment;
            p.Stop();
        });
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(play.Run());
    return shown;
}

const std::string keyBind = "Data/Assets/Menus/Controls/keyBind.png";
}

TEST(SpeechBox, DefaultsShowPontaAndPlayer1sActionDownFacingLeft)
{
    const Shown shown = Play({}, false);
    EXPECT_EQ(shown.portrait, "Data/Assets/Bighead/Bighead_Ponta.png");
    EXPECT_EQ(shown.keyPicture, keyBind);
    EXPECT_EQ(shown.keyText, Input::GetBoundKeyName(0, "ActionDown"));
    // The literal pins the binding itself: the line above would pass for any key, as long as both
    // sides named the same one.
    EXPECT_EQ(shown.keyText, "G");
    // Key2 shows the other player's control.
    EXPECT_EQ(shown.key2Picture, keyBind);
    EXPECT_EQ(shown.key2Text, Input::GetBoundKeyName(1, "ActionDown"));
    // Facing left: every part on the negative side, mirrored, the text right-aligned.
    EXPECT_EQ(shown.iconX, -2.0f);
    // The icon went from 2 to -2, but the bubble was at -3 already and must stay there. Simply
    // flipping signs would send it to 3.
    EXPECT_EQ(shown.bubbleX, -3.0f);
    EXPECT_EQ(shown.bubbleY, 0.5f);
    EXPECT_EQ(shown.textX, -4.0f);
    EXPECT_FALSE(shown.iconFacingRight);
    EXPECT_EQ(shown.textAlignment, 2);
}

TEST(SpeechBox, APadPlayerSeesTheButtonPicture)
{
    // Only player 2 has the pad and the default speaker is player 1, so Key keeps its key name
    // while Key2 alone changes to a button picture.
    const Shown shown = Play({}, true);
    EXPECT_EQ(shown.keyPicture, keyBind);
    EXPECT_EQ(shown.keyText, "G");
    EXPECT_EQ(shown.key2Picture, "Data/Assets/Menus/Controls/button_ad.png");
    EXPECT_EQ(shown.key2Text, "");
    EXPECT_EQ(shown.key2Scale.x, 0.75f);
    EXPECT_EQ(shown.key2Scale.y, 0.75f);
}

TEST(SpeechBox, AnotherSpeakerFacingRightWithTheOtherControl)
{
    // The chef speaks for player 2; stored false faces right.
    const Shown shown = Play({{"currentCharacter", "2"}, {"keyCode", "1"}, {"facingRight", "false"}}, false);
    EXPECT_EQ(shown.portrait, "Data/Assets/Bighead/Bighead_Chef.png");
    // keyCode 1 chooses ActionRight for both boxes. With player 2 speaking the profiles trade
    // places: Key reads profile 1 and Key2 reads profile 0.
    EXPECT_EQ(shown.keyText, Input::GetBoundKeyName(1, "ActionRight"));
    EXPECT_EQ(shown.key2Text, Input::GetBoundKeyName(0, "ActionRight"));
    EXPECT_EQ(shown.key2Text, "H");
    EXPECT_EQ(shown.iconX, 2.0f);
    EXPECT_EQ(shown.bubbleX, 3.0f) << "a part the level put on the left ends on the right";
    EXPECT_TRUE(shown.iconFacingRight);
    EXPECT_EQ(shown.textAlignment, 0);
}

TEST(SpeechBox, ACharacterOutsideTheTableLeavesThePortrait)
{
    // 12 has no portrait, so the picture from the level survives, yet it still decides whose
    // control is shown. keyCode is left out, which gives ActionDown as in the first test.
    const Shown shown = Play({{"currentCharacter", "12"}}, false);
    EXPECT_EQ(shown.portrait, "Data/Assets/White.png");
    EXPECT_EQ(shown.keyText, Input::GetBoundKeyName(1, "ActionDown")) << "any other character is player 2's";
}
