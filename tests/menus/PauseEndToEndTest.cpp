// One session through the pause menus by keys alone: pause, the options
// behind the wipe, a volume, a key remapped, back out, a focus loss, and a
// pad lost mid-game; then what the settings files hold after shutdown.
#include "MenuTestSupport.h"

#include "gameplay/PlayerTestSupport.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "graphics/TextRenderer.h"
#include "menus/ButtonInstance.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace menutest;

namespace
{
// Walks right on scaled time, so it stands still while the game is frozen.
class Mover : public ScriptableBehaviour
{
public:
    explicit Mover(GameObject* owner) : ScriptableBehaviour(owner, "TestMover") {}
    // One unit per scaled second: a running frame adds 1/64 = 0.015625 and a frozen one adds
    // exactly 0, so positions taken during a pause can be compared for equality.
    void Update() override { owner->transform.localPosition.x += Time::scaledFrameTime; }
};

// The settings files as the program leaves them (its object goes after the
// services that write them have ended).
class SettingsReader : public ScriptableBehaviour
{
public:
    explicit SettingsReader(GameObject* owner) : ScriptableBehaviour(owner, "TestSettingsReader") {}
    // A file that cannot be opened gives an empty entry, not a failure here; the search for its
    // expected text then fails and prints what was read.
    void OnDestroy() override
    {
        for (const char* name : {"Inputs.xml", "Sound.xml"})
        {
            std::ifstream file(UserFolder + name);
            std::stringstream text;
            text << file.rdbuf();
            files[name] = text.str();
        }
    }
    // Static, since the object is gone by the time the test looks at the texts. It outlives the
    // run too, so the test clears it before playing.
    static inline std::map<std::string, std::string> files;
};

float MoverX(const ScriptedPlay& p) { return p.Find("Mover")->transform.localPosition.x; }

// Collects the error menu's lines in child order, the message first and the key to press second.
// The list is empty while the menu has not been built.
std::vector<std::string> ErrorTexts()
{
    std::vector<std::string> texts;
    for (Menu* menu : MenuSystem::GetCreatedMenus())
        if (menu->menuName == "InputError")
            for (GameObject* child : menu->owner->transform.GetChildren())
                if (child->name == "InputError [Text]")
                    texts.push_back(child->GetComponent<TextRenderer>()->GetText());
    return texts;
}

// The stretch of the Inputs.xml text that holds the first profile.
std::string FirstProfile(const std::string& text)
{
    // Cutting the text at the first closing tag keeps a binding in a later profile from passing
    // for one in the first. If either tag is missing the result is empty, and the caller's search
    // fails.
    const std::size_t start = text.find("<Profile");
    const std::size_t end = text.find("</Profile>", start);
    return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
}
}

// The key capture's "Input a keyboard key!" prints still shown.
static int KeyboardOnlyPrints()
{
    // Counts prints by their text, so other debug prints shown at the same time do not disturb the
    // result; a print whose object has no text renderer is passed over.
    int shown = 0;
    for (const DebugSystem::TimedPrint& print : DebugSystem::Get()->timedPrints)
        if (const TextRenderer* text = print.object->GetComponent<TextRenderer>())
            shown += std::string(text->textField) == "Input a keyboard key!" ? 1 : 0;
    return shown;
}

TEST(PauseEndToEnd, PauseOptionsRemapFocusAndAnUnpluggedPadThroughKeysAlone)
{
    player_test::RegisterBehaviours();
    RegisterTestBehaviour<Mover>("TestMover");
    RegisterTestBehaviour<SettingsReader>("TestSettingsReader");
    SettingsReader::files.clear();
    player_test::said.clear();

    MenuPlay play;
    play.Data().WriteLevel("FooLevel", {player_test::Player("P1", {{"profile", "0"}}),
                                        player_test::Player("P2", {{"profile", "1"}, {"pad", "true"}}),
                                        ObjectSpec("Mover").Behaviour("TestMover"),
                                        ObjectSpec("Reader").Behaviour("TestSettingsReader")});
    play.Data().WriteLevelOrder({{"EntryLevel", "FooLevel"}});

    float frozenAt = 0.0f;
    // Steps wait for a menu by name because a wipe swaps menus halfway, at 0.5 s, not on the
    // press. The name is held as a pointer until the step runs, so pass string literals.
    auto menuIs = [](const char* name) { return [name](ScriptedPlay& p) { return p.CurrentMenu() == name; }; };
    // Navigation waits while this delay runs, after a move (1/6 s) and through a wipe (1 s). A
    // move tapped earlier would be lost, and the rest of the script would act on the wrong button.
    auto navigable = [](ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f; };
    play.At(2, [](ScriptedPlay& p) {
            p.Pad(0); // player 2's script switches to it once the input service sees it
            AudioSystem::Get()->SetBGMVolume(0.3f); // a game's quieter music, never saved
            p.PointerTo(offButtons);
        })
        .When([](ScriptedPlay&) { return GetPlayerProfile(1)->GetInputProfile()->IsGamepad(); },
              [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "player 2 on the pad")
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            EXPECT_EQ(p.TimeScale(), 0.0f);
            // Read in the first frame known to be frozen; the check after the whole visit to the
            // options compares against it.
            frozenAt = MoverX(p);
            p.Tap(KeyCode::S);
        })
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::S); }, "after the move to HowToPlay")
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Options"); })
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); }, "on Options")
        .After(2, [](ScriptedPlay& p) {
            // Options plays the clap, whose callback opens the menu at 0.5 s, 32 frames after the
            // press. Two frames in, the old menu must still be the current one.
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu") << "the wipe covers the screen first";
            EXPECT_TRUE(MenuSystem::transitionRunning);
        })
        .When(menuIs("Pause_Options"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Fullscreen"); },
              "the options")
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::A); }, "the wipe over")
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Master Volume"); })
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }, "on Master Volume") // edit
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::LeftArrow); }, "editing")
        .After(1, [](ScriptedPlay& p) {
            // One step left lands on 0.5, the value looked for in Sound.xml after the run.
            EXPECT_FLOAT_EQ(AudioSystem::Get()->masterVolume, 0.5f);
            EXPECT_EQ(p.SelectedButton(), "Master Volume") << "editing keeps the selection";
        })
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }, "the step over") // done editing
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::D); })
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::S); }, "on Fullscreen")
        .After(1, [](ScriptedPlay& p) {
            // Getting here took D to Fullscreen and S to RemapKeys; with the slider still in
            // editing, D would have stayed on Master Volume.
            EXPECT_EQ(p.SelectedButton(), "RemapKeys");
        })
        .After(1, [](ScriptedPlay&) { EXPECT_TRUE(MenuSystem::optionIcons[4]->owner->active) << "its marker"; })
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }, "on RemapKeys")
        .When(menuIs("Pause_Remap"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "P1_Up"); }, "the remap")
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); }, "the wipe over")
        // A click is no keyboard key: its message counts raw time, so it goes
        // after 1.5 s although the game is paused underneath.
        .After(2, [](ScriptedPlay& p) { p.Click({5.0f, 5.0f}); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.TimeScale(), 0.0f);
            EXPECT_EQ(KeyboardOnlyPrints(), 1);
        })
        .After(100, [](ScriptedPlay& p) {
            EXPECT_EQ(KeyboardOnlyPrints(), 0) << "1.5 s of raw time is 96 frames";
            p.Tap(KeyCode::I);
        })
        .After(1, [](ScriptedPlay&) { EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::I); })
        // Back out: the remap and the options close behind the wipe.
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "the capture over")
        .When(menuIs("Pause_Options"), [](ScriptedPlay&) {}, "the options again")
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "the wipe over")
        .When(menuIs("PauseMenu"), [&](ScriptedPlay& p) {
            // The menu comes back on the button that led away from it, not on its first.
            EXPECT_EQ(p.SelectedButton(), "Options");
            EXPECT_EQ(MoverX(p), frozenAt) << "nothing moved while paused";
        }, "the pause menu again")
        .When(navigable, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "the wipe over")
        .After(2, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
            EXPECT_GT(MoverX(p), frozenAt);
            p.LoseFocus();
        })
        .After(2, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            EXPECT_EQ(p.TimeScale(), 0.0f);
            p.GainFocus();
        })
        .After(2, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
            p.Pad(0).Unplug();
        })
        .When(menuIs("InputError"), [&](ScriptedPlay& p) {
            EXPECT_EQ(ErrorTexts(), (std::vector<std::string>{
                                        "Player 2's controller was unplugged.\nDefaulted back to keyboard controls.",
                                        "Press \"Numpad2\" to continue."}));
            EXPECT_EQ(p.TimeScale(), 0.0f);
            // Taken afresh, because the mover has walked on since the first pause.
            frozenAt = MoverX(p);
        }, "the controller error")
        .After(2, [&](ScriptedPlay& p) {
            EXPECT_EQ(MoverX(p), frozenAt);
            p.Tap(KeyCode::Numpad2);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());

    const std::string sound = SettingsReader::files["Sound.xml"];
    EXPECT_NE(sound.find("<Master>0.5</Master>"), std::string::npos) << sound;
    // Saved as 1.0 although the music was set to 0.3 at frame 2: the game's own quieting must not
    // replace the player's setting.
    EXPECT_NE(sound.find("<BGM>1.0</BGM>"), std::string::npos) << sound;
    const std::string inputs = SettingsReader::files["Inputs.xml"];
    // 73 is the character code of I, the key captured for P1_Up.
    EXPECT_NE(FirstProfile(inputs).find("<Key Type=\"Up\" Keycode=\"73\"/>"), std::string::npos) << inputs;

    // The next start reads the file back: a run whose user folder starts
    // from what this one wrote (copied in as the first-start default).
    MenuPlay next;
    const std::filesystem::path configurations = std::filesystem::path(next.Data().Root()) / "Data/Configurations";
    std::filesystem::remove(configurations); // the link to the shipped folder, not the shipped files
    // A real folder takes the link's place, so the write below lands in this run's own data and
    // not in the shipped folder.
    std::filesystem::create_directories(configurations);
    for (const auto& entry : std::filesystem::directory_iterator("Data/Configurations"))
        std::filesystem::copy_file(entry.path(), configurations / entry.path().filename());
    // Written last: copy_file fails if its target already exists, so the shipped Inputs.xml has to
    // go in first and be replaced by this one.
    next.Data().WriteFile("Configurations/Inputs.xml", inputs);
    next.At(2, [](ScriptedPlay&) {
        EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Up"), KeyCode::I);
        // Down was not remapped, so it shows that a neighbouring binding came through the save and
        // the load unchanged.
        EXPECT_EQ(Input::GetKeyMap(0).bindings.at("Down"), KeyCode::S);
    });
    ASSERT_TRUE(next.Run());
}
