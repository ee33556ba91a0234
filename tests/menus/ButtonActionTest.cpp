// The typed buttons: volume sliders, toggles, text boxes and the key-remap
// capture driven by pushed keys, a click and a pad.
#include "MenuTestSupport.h"

#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "graphics/TextRenderer.h"
#include "menus/ButtonInstance.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"

#include <cmath>
#include <iostream>
#include <optional>
#include <sstream>

using namespace menutest;

namespace
{
using Slider = ButtonInstance<float>;
using KeyRemap = ButtonInstance<std::pair<std::string, void>>;

// The slider's textures are compared as this folder, a level name and a suffix, as in
// vmid_selected.png.
const std::string options = "Data/Assets/Menus/OptionsMenu/";

// A missing renderer reads as a visible placeholder, so a comparison fails with a message instead
// of following a null pointer.
std::string TextOf(const TextRenderer* text) { return text != nullptr ? text->GetText() : "<none>"; }

bool TimedPrintShows(const std::string& text)
{
    DebugSystem* debug = DebugSystem::Get();
    if (debug == nullptr)
        return false;
    // Prints whose object is gone are skipped, and one without a text renderer reads as the
    // placeholder, which matches none of the texts asked for here.
    for (const DebugSystem::TimedPrint& print : debug->timedPrints)
        if (print.object != nullptr)
            if (const TextRenderer* renderer = print.object->GetComponent<TextRenderer>(); TextOf(renderer) == text)
                return true;
    return false;
}

// A "Keys" menu of one remap entry, the player's "Up", built but not opened;
// null when the menu could not be made.
KeyRemap* BuildOneEntryKeysMenu(int player)
{
    // The player counts from 0 while the button names count from 1, so player 0 gets P1_Up. Player
    // and action are set before EndMenu, as in the larger remap test below. The final cast gives
    // null if the button's instance is of another type, which the callers check together with a
    // failed CreateMenu.
    if (!MenuSystem::CreateMenu("Keys", true, {0, 0}, {0, 0}))
        return nullptr;
    Button* up = MenuSystem::AddButton(ButtonType::KeyRemap, player == 0 ? "P1_Up" : "P2_Up", {0, 0});
    up->SetRemapPlayer(player);
    up->SetRemapAction("Up");
    MenuSystem::EndMenu();
    return dynamic_cast<KeyRemap*>(up->instance);
}
}

// Moves: 'E' activate, 'L'/'R' left and right, 'U' up. The slider sits
// between two plain neighbours, so a move that leaves it shows.
TEST(ButtonActions, AVolumeSliderStepsAndClampsTheVolumeAndShowsItsLevel)
{
    // The volume runs from 0 to 1 and the slider's value from 0 to 100. A step is 50 and clamps at
    // both ends: 30 goes to 80 and then 100, and 20 goes to 0. In this table voff goes with 0,
    // vmid with 50 and vhigh with 100, while the values between them, 80 included, show vlow.
    struct Case
    {
        float volume;
        const char* moves;
        int value;
        float volumeAfter;
        const char* level;
        bool editing;
        const char* selected;
    };
    const Case cases[] = {
        {0.5f, "", 50, 0.5f, "vmid", false, "Slider"},
        {1.0f, "", 100, 1.0f, "vhigh", false, "Slider"},
        {0.3f, "", 30, 0.3f, "vlow", false, "Slider"},
        {0.3f, "ER", 80, 0.8f, "vlow", true, "Slider"},
        {0.3f, "ERR", 100, 1.0f, "vhigh", true, "Slider"},
        {1.0f, "ER", 100, 1.0f, "vhigh", true, "Slider"},
        {0.2f, "EL", 0, 0.0f, "voff", true, "Slider"}, // muted: an empty bar
        {0.6f, "EL", 10, 0.1f, "vlow", true, "Slider"},
        {0.6f, "ELLL", 0, 0.0f, "voff", true, "Slider"},
        {0.57f, "", 57, 0.57f, "vlow", false, "Slider"}, // rounded, not truncated to 56
        {0.5f, "R", 50, 0.5f, "vmid", false, "Right"},   // not editing: an ordinary move
        {0.5f, "L", 50, 0.5f, "vmid", false, "Left"},
        {0.5f, "EER", 50, 0.5f, "vmid", false, "Right"}, // a second activation ends editing
        {0.5f, "EU", 50, 0.5f, "vmid", false, "Slider"}, // up ends editing (no neighbour there)
    };
    MenuPlay play;
    play.At(2, [&](ScriptedPlay& p) {
        p.PointerTo(offButtons);
        AudioSystem* audio = AudioSystem::Get();
        // A failed ASSERT returns from this lambda alone, so one inside the loop also skips the
        // remaining cases.
        ASSERT_NE(audio, nullptr);
        int index = 0;
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string("from ") + std::to_string(c.volume) + " moves " + c.moves);
            // The volume is in place before the slider is bound, opened and moved, because the
            // moves step from it. The cases without moves show the plain conversion, such as 0.3
            // to 30.
            audio->SetMasterVolume(c.volume);
            const std::string name = std::string(1, 'S').append(std::to_string(index++));
            ASSERT_TRUE(MenuSystem::CreateMenu(name, true, {0, 0}, {0, 0}));
            Button* left = MenuSystem::AddButton(ButtonType::Plain, "Left", {-3, 0});
            Button* slider = MenuSystem::AddButton(ButtonType::VolumeSlider, "Slider", {0, 0});
            Button* right = MenuSystem::AddButton(ButtonType::Plain, "Right", {3, 0});
            // After the clearing just two links are set by hand, left and right. That makes the
            // expected selection after a move certain, and leaves Up with nowhere to go in the EU
            // case.
            MenuSystem::ClearButtonLinks();
            slider->left = left;
            slider->right = right;
            slider->BindVolume("Master Volume");
            MenuSystem::EndMenu();
            MenuSystem::OpenMenu(true, name);
            MenuSystem::SelectButton(slider);

            auto* typed = dynamic_cast<Slider*>(slider->instance);
            ASSERT_NE(typed, nullptr);
            // The moves call the instance directly instead of pushing input, so several fit into
            // one step without waiting for frames. In ERR the E starts editing, the first R goes
            // from 30 to 80 and the second stops at 100.
            for (const char* move = c.moves; *move != '\0'; ++move)
                switch (*move)
                {
                case 'E': typed->Activate(); break;
                case 'L': typed->MoveLeft(); break;
                case 'R': typed->MoveRight(); break;
                case 'U': typed->MoveUp(); break;
                }
            typed->Update();
            // The value is a float compared exactly with an int, so it has to be a whole number.
            // The volume gets a tolerance, since a value such as 0.8 has no exact float.
            EXPECT_EQ(typed->value, c.value);
            EXPECT_NEAR(audio->masterVolume, c.volumeAfter, 1e-6f);
            EXPECT_EQ(typed->editing, c.editing);
            EXPECT_EQ(p.SelectedButton(), c.selected);
            EXPECT_EQ(slider->normalTexture, options + c.level + ".png");
            // Editing shows in the hover texture alone: after ER from 0.3 it is vlow_active.png,
            // while the selected texture stays vlow_selected.png. Without editing both use the
            // _selected suffix.
            EXPECT_EQ(slider->hoverTexture, options + c.level + (c.editing ? "_active.png" : "_selected.png"));
            EXPECT_EQ(slider->selectedTexture, options + c.level + "_selected.png");
            EXPECT_EQ(slider->pressedTexture, slider->normalTexture);
            // Closes this case's menu so the next one opens its own without this one beneath it.
            MenuSystem::CloseAllMenus();
        }
    });
    ASSERT_TRUE(play.Run());
}

TEST(ButtonActions, EachSliderDrivesItsOwnVolumeAndAnUnknownNameIsRefused)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
        AudioSystem* audio = AudioSystem::Get();
        // The two sliders that are bound start at half, so one step of 50 brings them to full and
        // shows which volume moved.
        audio->SetMasterVolume(1.0f);
        audio->SetUserBGMVolume(0.5f);
        audio->SetSFXVolume(0.5f);
        audio->SetBGMVolume(0.3f); // a game's music level, apart from the user's
        ASSERT_TRUE(MenuSystem::CreateMenu("V", true, {0, 0}, {0, 0}));
        Button* music = MenuSystem::AddButton(ButtonType::VolumeSlider, "Music", {0, 0});
        Button* effects = MenuSystem::AddButton(ButtonType::VolumeSlider, "Effects", {0, -1});
        Button* odd = MenuSystem::AddButton(ButtonType::VolumeSlider, "Odd", {0, -2});
        music->BindVolume("BGM Volume");
        effects->BindVolume("SFX Volume");
        // cout is redirected for the one call whose message is checked. It must get its own buffer
        // back before printed goes out of scope, or later output would go to a destroyed buffer.
        std::ostringstream printed;
        std::streambuf* original = std::cout.rdbuf(printed.rdbuf());
        odd->BindVolume("Voices");
        std::cout.rdbuf(original);
        MenuSystem::EndMenu();
        EXPECT_EQ(printed.str(), "Creating a volume manager for the wrong type [Voices]\n");

        // Activate starts editing and MoveRight adds one step: 0.5 becomes 50, then 100, then a
        // volume of 1. The menu is not opened and Update is not called, so the new volume has to
        // reach the audio system from the move itself. The button with the refused name gets the
        // same calls, yet its value stays 0.
        for (Button* button : {music, effects, odd})
        {
            button->instance->Activate();
            button->instance->MoveRight();
        }
        EXPECT_FLOAT_EQ(audio->bgmVolume, 1.0f);
        EXPECT_FLOAT_EQ(audio->bgmTrackLevel, 0.3f) << "the script's level stays";
        EXPECT_FLOAT_EQ(audio->sfxVolume, 1.0f);
        EXPECT_FLOAT_EQ(audio->masterVolume, 1.0f);
        EXPECT_EQ(dynamic_cast<Slider*>(odd->instance)->value, 0);
        EXPECT_EQ(p.SelectedButton(), "") << "editing moves nothing";
    });
    ASSERT_TRUE(play.Run());
}

TEST(ButtonActions, AToggleFlipsItsFlagEvenWhenDisabledButOnlyThenCallsBack)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay&) {
        bool flag = false;
        int calls = 0;
        ASSERT_TRUE(MenuSystem::CreateMenu("T", true, {0, 0}, {0, 0}));
        Button* toggle = MenuSystem::AddButton(ButtonType::Toggle, "Toggle", {0, 0});
        Button* unbound = MenuSystem::AddButton(ButtonType::Toggle, "Unbound", {0, -1});
        MenuSystem::EndMenu();
        toggle->instance->BindFlag(&flag);
        toggle->SetCallback([&calls] { ++calls; });
        // Disabled, the first activation turns the flag from false to true with no callback.
        // Enabled again, the second turns it back to false and brings the count to 1.
        toggle->enabled = false;
        toggle->instance->Activate();
        EXPECT_TRUE(flag);
        EXPECT_EQ(calls, 0);
        toggle->enabled = true;
        toggle->instance->Activate();
        EXPECT_FALSE(flag);
        EXPECT_EQ(calls, 1);
        toggle->instance->SetFlag(true);
        EXPECT_TRUE(flag);
        // Without a flag it only calls back.
        unbound->SetCallback([&calls] { ++calls; });
        unbound->instance->Activate();
        unbound->instance->SetFlag(true);
        // One call came from the enabled toggle and one from the unbound button. Neither SetFlag
        // adds to the count, so setting a flag from code does not act like a press.
        EXPECT_EQ(calls, 2);
    });
    ASSERT_TRUE(play.Run());
}

TEST(ButtonActions, ATextBoxShowsItsLineBesideTheButton)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
        ASSERT_TRUE(MenuSystem::CreateMenu("Box", true, {0, 0}, {0, 0}));
        Button* box = MenuSystem::AddButton(ButtonType::TextBox, "Name", {0, 0});
        MenuSystem::EndMenu();
        box->SetLabelText("Ponta");
        box->SetTextSize(30.0f);
        // The pair type picks the text box form of ButtonInstance, as float picks the slider. The
        // cast gives null for another form, so it is checked before the members are read.
        auto* typed = dynamic_cast<ButtonInstance<std::pair<std::string, char>>*>(box->instance);
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->textObject->name, "Name [Textbox]");
        // The text hangs under the button's own object, unlike the remap prompt in the next test,
        // which has no parent.
        EXPECT_EQ(typed->textObject->transform.parent, box->owner);
        EXPECT_EQ(TextOf(typed->text), "Ponta");
        EXPECT_EQ(typed->text->fontSize, 30.0f);
        EXPECT_EQ(typed->text->GetLayer(), 100000);
        EXPECT_EQ(typed->text->offset.x, 3.05f);
        EXPECT_EQ(typed->text->fontColour[0], 0.0f);
        EXPECT_EQ(typed->text->alignment, 1);
        (void)p;
    });
    ASSERT_TRUE(play.Run());
}

// One capture after another, each through pushed input. Player 1's map:
// W S A D, T G F H; player 2's: the arrows and the number pad.
TEST(ButtonActions, AKeyRemapEntryCapturesOnlyAFreeKeyboardKey)
{
    MenuPlay play;
    // Both pointers live outside the steps because each step is a separate lambda: the first fills
    // them in and the later ones read them through the reference capture.
    Button* up = nullptr;
    KeyRemap* entry = nullptr;
    // A hidden prompt counts as an empty string whatever text its renderer still holds, so one
    // comparison covers both visibility and wording. It reads entry, so it may be called once the
    // first step has set that.
    auto prompt = [&] { return entry->promptText->owner->active ? TextOf(entry->promptText) : std::string(); };
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            gamepadSearch = true; // the pad below is read without a player holding it
            ASSERT_TRUE(MenuSystem::CreateMenu("Keys", true, {0, 0}, {0, 0}));
            up = MenuSystem::AddButton(ButtonType::KeyRemap, "P1_Up", {-2.5f, 2.25f});
            MenuSystem::AddButton(ButtonType::KeyRemap, "P1_Down", {-2.5f, 1.5f});
            // The loop reaches the buttons through the menu under construction, so it has to run
            // before EndMenu. substr(3) drops the player prefix, turning P1_Up into Up for both
            // the action and the label.
            for (Button* b : MenuSystem::GetMenuUnderConstruction()->buttons)
            {
                b->SetRemapPlayer(0);
                b->SetRemapAction(b->buttonName.substr(3));
                b->SetLabelText(b->buttonName.substr(3));
                b->ShiftRemapText(-3.05f);
            }
            MenuSystem::EndMenu();
            entry = dynamic_cast<KeyRemap*>(up->instance);
            ASSERT_TRUE(entry != nullptr);
            MenuSystem::OpenMenu(true, "Keys");
            p.Pad(0);
        })
        .At(3, [&](ScriptedPlay& p) {
            // The steps share a pattern: check what the previous step's input did, then push the
            // next input, whose effect is visible a frame later. ShiftRemapText moved both texts
            // by -3.05, which puts the label at -1.6 and the key at 0.
            EXPECT_EQ(TextOf(entry->keyText), "W");
            EXPECT_EQ(TextOf(entry->labelText), "Up");
            EXPECT_FLOAT_EQ(entry->labelText->offset.x, 1.45f - 3.05f);
            EXPECT_FLOAT_EQ(entry->keyText->offset.x, 0.0f);
            EXPECT_EQ(entry->promptText->owner->name, "P1_Up [KeyRemap]");
            EXPECT_EQ(entry->promptText->owner->transform.parent, nullptr);
            EXPECT_EQ(prompt(), "");
            p.Tap(KeyCode::Space);
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(prompt(), "Please input a key!");
            // Menu input is off while a capture runs, so a key meant for the binding does not also
            // move the selection.
            EXPECT_FALSE(MenuSystem::menuInputEnabled);
            p.Tap(KeyCode::Escape); // cancels; Back does nothing in that frame
        })
        .After(1, [&](ScriptedPlay& p) {
            // Cancelling hides the prompt, gives menu input back and leaves W bound. The next
            // Space comes 10 frames later, longer than the 8 frames of repeat delay that are
            // measured at the end of this test.
            EXPECT_EQ(prompt(), "");
            EXPECT_TRUE(MenuSystem::menuInputEnabled);
            EXPECT_EQ(p.CurrentMenu(), "Keys");
            EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::W);
        })
        .After(10, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .After(2, [&](ScriptedPlay& p) { p.Tap(KeyCode::Numpad5); }) // player 2's ActionUp
        .After(1, [&](ScriptedPlay& p) {
            // A key from the other player's map is refused too, so the check spans both maps. The
            // refusal leaves the capture running, which is why W can be tried next without another
            // Space.
            EXPECT_EQ(prompt(), "Input key already in use!");
            p.Tap(KeyCode::W); // its own key is in use too
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(prompt(), "Input key already in use!");
            EXPECT_EQ(p.CurrentMenu(), "Keys") << "W moved nothing either";
            EXPECT_EQ(p.SelectedButton(), "P1_Up");
            p.Click({5.0f, 5.0f});
        })
        .After(1, [&](ScriptedPlay& p) {
            // A click and a pad button are answered with a timed print rather than the prompt, and
            // the capture goes on after both.
            EXPECT_TRUE(TimedPrintShows("Input a keyboard key!"));
            EXPECT_FALSE(MenuSystem::menuInputEnabled);
            p.PadTap(0, PadButton::A);
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_FALSE(MenuSystem::menuInputEnabled);
            int shown = 0;
            // Counts matching prints instead of looking for one, because the click's message is
            // still showing when the pad's arrives.
            for (const DebugSystem::TimedPrint& print : DebugSystem::Get()->timedPrints)
                shown += TextOf(print.object->GetComponent<TextRenderer>()) == "Input a keyboard key!" ? 1 : 0;
            EXPECT_EQ(shown, 2) << "one for the click, one for the pad";
            p.KeyDown(KeyCode::Z); // held on, so its release comes later
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::Z) << "a free key binds at once";
            // Again, now with a release and a press-and-release in one frame.
            MenuSystem::repeatDelay = 0.0f;
            entry->Activate();
            p.KeyUp(KeyCode::Z);
            p.KeyDown(KeyCode::I);
            p.KeyUp(KeyCode::I);
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::I);
            EXPECT_TRUE(MenuSystem::menuInputEnabled);
            EXPECT_EQ(prompt(), "");
            p.Tap(KeyCode::S); // 0.125 s = 8 frames not yet over
        })
        .After(1, [&](ScriptedPlay&) { EXPECT_EQ(TextOf(entry->keyText), "I") << "shown from the frame after"; })
        .After(5, [](ScriptedPlay& p) { p.Tap(KeyCode::S); }) // still 1/64 s to go
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "P1_Up");
            // Counted from the first tap of S, the taps come at frames 0, 6 and 7. The first two
            // fall within the delay and leave P1_Up selected; this third one is past it and moves
            // to P1_Down.
            p.Tap(KeyCode::S);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "P1_Down"); });
    ASSERT_TRUE(play.Run());
}

// A capture ends on any player's Back (a pad's B), counts only presses made
// during it (not the held pad button that started it), and refuses the keys
// the program reads for itself as it refuses keys already bound.
TEST(ButtonActions, AKeyCaptureEndsOnAPadsBackAndRefusesHeldButtonsAndReservedKeys)
{
    // An empty key or button means that nothing of that kind is pushed. In the held A case both
    // are empty, so whatever happens there comes from the button that is still down.
    struct Case
    {
        const char* what;
        bool startOnPad; // the pad's A starts the capture and stays held
        std::optional<KeyCode> key;
        std::optional<PadButton> button;
        bool capturing; // afterwards
        const char* prompt;
    };
    const Case cases[] = {
        {"the pad's B", false, std::nullopt, PadButton::B, false, ""},
        {"the pad's A that started it, held", true, std::nullopt, std::nullopt, true, "Please input a key!"},
        {"Space", false, KeyCode::Space, std::nullopt, true, "That key is reserved!"},
        {"F11", false, KeyCode::F11, std::nullopt, true, "That key is reserved!"},
        {"F12", false, KeyCode::F12, std::nullopt, true, "That key is reserved!"},
        {"Left Ctrl", false, KeyCode::LeftControl, std::nullopt, true, "That key is reserved!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new play for each case keeps a held button, a running capture or an open menu of one
        // case out of the next.
        MenuPlay play;
        KeyRemap* entry = nullptr;
        play.At(2, [&](ScriptedPlay& p) {
                p.PointerTo(offButtons);
                gamepadSearch = true; // the pad is read without a player holding it
                p.Pad(0);
                entry = BuildOneEntryKeysMenu(0);
                ASSERT_TRUE(entry != nullptr);
                MenuSystem::OpenMenu(true, "Keys");
            })
            .At(4, [&](ScriptedPlay& p) {
                // Press leaves A down, so the capture begins with the button held. The other cases
                // start from the keyboard with a tap of Return.
                if (c.startOnPad)
                    p.Pad(0).Press(PadButton::A);
                else
                    p.Tap(KeyCode::Return);
            })
            .At(6, [&](ScriptedPlay& p) {
                // Checked before the case's own input, so a case that expects no capture
                // afterwards cannot pass just because none had started.
                EXPECT_TRUE(entry->IsCapturing());
                if (c.key)
                    p.Tap(*c.key);
                if (c.button)
                    p.PadTap(0, *c.button);
            })
            .At(9, [&](ScriptedPlay& p) {
                EXPECT_EQ(entry->IsCapturing(), c.capturing);
                EXPECT_EQ(MenuSystem::menuInputEnabled, !c.capturing);
                EXPECT_EQ(entry->promptText->owner->active ? TextOf(entry->promptText) : std::string(), c.prompt);
                // The held A would bring up this message if it counted as a fresh press, as the
                // tapped A does in the test before. W stays bound in all six cases.
                EXPECT_FALSE(TimedPrintShows("Input a keyboard key!"));
                EXPECT_EQ(p.CurrentMenu(), "Keys") << "a Back that ends the capture closes nothing";
                EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::W);
                // Lets go of the A that the startOnPad case is still holding.
                p.Pad(0).Centre();
            });
        ASSERT_TRUE(play.Run());
    }
}

// Only the selected entry listens, and opening another menu over a capture
// ends it: navigation is never left off.
TEST(ButtonActions, AKeyCaptureEndsWhenAnotherMenuOpensOverIt)
{
    MenuPlay play;
    KeyRemap* entry = nullptr;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            entry = BuildOneEntryKeysMenu(1);
            ASSERT_TRUE(entry != nullptr);
            // The second menu is built before the first one opens, so the later step has nothing
            // to do but open it over the capture.
            BuildMenu("Over", {"Ok"});
            MenuSystem::OpenMenu(true, "Keys");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .At(4, [&](ScriptedPlay& p) {
            EXPECT_TRUE(entry->IsCapturing());
            // The checks follow in the same step, so opening the menu must itself end the capture,
            // hide the prompt and turn menu input back on, without waiting for a frame.
            MenuSystem::OpenMenu(false, "Over");
            EXPECT_TRUE(MenuSystem::menuInputEnabled);
            EXPECT_FALSE(entry->promptText->owner->active);
            // Q is pushed once the capture is over. Player 2's Up must still be the up arrow a
            // frame later, which shows that the old entry no longer listens.
            p.Tap(KeyCode::Q); // reaches nobody
        })
        .At(5, [&](ScriptedPlay&) {
            EXPECT_EQ(Input::GetKeyMap(1).bindings.at("Up"), KeyCode::UpArrow);
            EXPECT_FALSE(entry->IsCapturing());
        });
    ASSERT_TRUE(play.Run());
}

// The capture is the menu service's state: the level's reset forgets it
// with the menus, so nothing of it is left for the next level to cancel.
TEST(ButtonActions, TheMenuServicesResetForgetsARunningCapture)
{
    MenuPlay play;
    KeyRemap* entry = nullptr;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            entry = BuildOneEntryKeysMenu(1);
            ASSERT_TRUE(entry != nullptr);
            MenuSystem::OpenMenu(true, "Keys");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .At(4, [&](ScriptedPlay&) {
            // Makes sure a capture is running, as the checks below would otherwise pass without
            // the reset doing anything. They run in the same step, so the reset itself must clear
            // the capturing entry and turn menu input back on.
            ASSERT_TRUE(entry->IsCapturing());
            MenuSystem::Get()->ResetSystem();
            EXPECT_EQ(MenuSystem::state.level.capturingEntry, nullptr);
            EXPECT_TRUE(MenuSystem::menuInputEnabled);
            EXPECT_FALSE(entry->IsCapturing());
        });
    ASSERT_TRUE(play.Run());
}
