// The menus played end to end in a fixture level: a behaviour builds menus
// "A" and "B" and opens A; a player carries an input handler with player 1's
// profile. The script moves, activates, opens B over A, closes back to A,
// hovers and clicks, and closes A with a key that is no player's "Pause".
#include "MenuTestSupport.h"

#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"

#include <sstream>

using namespace menutest;

namespace
{
std::vector<std::string> activations;

class TestMenuPlayer : public ScriptableBehaviour
{
public:
    explicit TestMenuPlayer(GameObject* owner) : ScriptableBehaviour(owner, "TestMenuPlayer") {}
    void Awake() override
    {
        if (InputHandler* handler = owner->GetBehaviour<InputHandler>())
            handler->inputProfile = GetPlayerProfile(0)->GetInputProfile();
    }
};

class TestMenuBuilder : public ScriptableBehaviour
{
public:
    explicit TestMenuBuilder(GameObject* owner) : ScriptableBehaviour(owner, "TestMenuBuilder") {}
    void Start() override
    {
        const std::vector<Button*> a = BuildMenu("A", {"Play", "Options", "Quit"});
        const std::vector<Button*> b = BuildMenu("B", {"Yes", "No"}, true, -2.5f);
        for (Button* button : a)
            button->SetCallback([button] { activations.push_back(button->buttonName); });
        a[1]->SetCallback([] {
            activations.push_back("Options");
            MenuSystem::OpenMenu(false, "B");
        });
        b[0]->SetCallback([] { activations.push_back("Yes"); });
        b[1]->SetCallback([] {
            activations.push_back("No");
            MenuSystem::CloseMenu();
        });
        MenuSystem::OpenMenu(true, "A");
    }
};

const bool registered = [] {
    RegisterTestBehaviour<TestMenuPlayer>("TestMenuPlayer");
    RegisterTestBehaviour<TestMenuBuilder>("TestMenuBuilder");
    return true;
}();

InputHandler* PlayerHandler(const ScriptedPlay& play)
{
    GameObject* player = play.Find("Player");
    return player != nullptr ? player->GetBehaviour<InputHandler>() : nullptr;
}

Button* ButtonOf(const std::string& menuName, std::size_t index)
{
    for (Menu* menu : MenuSystem::GetCreatedMenus())
        if (menu->menuName == menuName && index < menu->buttons.size())
            return menu->buttons[index];
    return nullptr;
}

// Navigation waits 1/6 s after a move: 11 frames of 1/64 s.
constexpr int afterMove = 12;

struct Played
{
    std::string transcript;
    std::vector<std::string> activations;
};

// The script; expectations on the way are checked in every run.
Played PlayMenus()
{
    activations.clear();
    MenuPlay play;
    play.Data().WriteLevel("MenuFixture", {ObjectSpec("Player").Behaviour("InputHandler").Behaviour("TestMenuPlayer"),
                                           ObjectSpec("Menus").Behaviour("TestMenuBuilder")});
    play.Data().WriteLevelOrder({{"EntryLevel", "MenuFixture"}});

    // Every frame's end: the menu and whether the player's input is on.
    play.AtFrameEnd([](ScriptedPlay& p) {
        if (InputHandler* handler = PlayerHandler(p))
            p.Note(std::string("input ") + (handler->controlsEnabled ? "on" : "off"));
    });

    play.When([](ScriptedPlay& p) { return p.CurrentMenu() == "A"; },
              [](ScriptedPlay& p) {
                  EXPECT_EQ(p.SelectedButton(), "Play");
                  // The pointer starts active: keep it off the buttons for the keys.
                  p.PointerTo(offButtons);
                  p.Note("opened A");
              },
              "menu A open")
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .After(afterMove, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Options");
            p.Tap(KeyCode::DownArrow);
        })
        .After(afterMove, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Quit");
            p.Tap(KeyCode::W);
        })
        .After(afterMove, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Options");
            p.Note("activate Options");
            p.Tap(KeyCode::Space);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "B");
            EXPECT_EQ(p.SelectedButton(), "Yes");
            EXPECT_TRUE(ButtonOf("A", 0)->menu->owner->active) << "B opened over A without hiding it";
            p.Tap(KeyCode::S);
        })
        .After(afterMove, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "No");
            p.Note("activate No");
            p.Tap(KeyCode::Space);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "A");
            EXPECT_EQ(p.SelectedButton(), "Options") << "closing B gives A its selection back";
            p.Note("hover Play");
            p.PointerTo(PointerOver(ButtonOf("A", 0)));
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Play");
            p.Note("click Play");
            p.Click(PointerOver(ButtonOf("A", 0)));
        })
        .After(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            // Player 1's "ActionRight" is Back in a menu and pauses nothing.
            p.Note("close A");
            p.Tap(KeyCode::H);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), ""); })
        .After(2, [](ScriptedPlay&) {});
    EXPECT_TRUE(play.Run());

    // The player's input is off exactly while a menu is open.
    for (const ScriptedPlay::FrameRecord& record : play.Records())
    {
        if (record.notes.empty() || record.frame == 0)
            continue;
        const bool inputOn = std::find(record.notes.begin(), record.notes.end(), "input on") != record.notes.end();
        EXPECT_EQ(inputOn, record.menu.empty()) << "frame " << record.frame << " menu [" << record.menu << "]";
    }

    // Sounds frame by frame, by what happened in the frame.
    std::ostringstream sounds;
    for (const ScriptedPlay::FrameRecord& record : play.Records())
    {
        const int clicks = play.ClipsIn(record.frame, click);
        const int pops = play.ClipsIn(record.frame, pop);
        if (clicks == 0 && pops == 0)
            continue;
        std::string what;
        for (const std::string& note : record.notes)
            if (note.rfind("input ", 0) != 0)
                what += note + ";";
        sounds << what << " click " << clicks << " pop " << pops << "\n";
    }
    // Three moves in A, then Options opens B silently; one move in B; No
    // closes B and A's button is selected again; the pointer selects Play
    // and clicks it. Closing A plays nothing.
    EXPECT_EQ(sounds.str(), " click 1 pop 0\n"
                            " click 1 pop 0\n"
                            " click 1 pop 0\n"
                            "activate Options; click 0 pop 1\n"
                            " click 1 pop 0\n"
                            "activate No; click 1 pop 1\n"
                            "hover Play; click 1 pop 0\n"
                            "click Play; click 0 pop 1\n");
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1, 0}));
    return {play.Transcript(), activations};
}
}

TEST(MenuPlaythrough, MenusOpenOverEachOtherAndTheLastCloseGivesThePlayerInputBack)
{
    const Played played = PlayMenus();
    EXPECT_EQ(played.activations, (std::vector<std::string>{"Options", "No", "Play"}));
}

TEST(MenuPlaythrough, TheSameScriptPlaysTheSameFrames)
{
    const Played first = PlayMenus();
    const Played second = PlayMenus();
    EXPECT_FALSE(first.transcript.empty());
    EXPECT_EQ(first.transcript, second.transcript);
}
