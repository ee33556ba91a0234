#include "campaign/CampaignRun.h"

#include "harness/FrontEndSteps.h"
#include "harness/DrawnFrame.h"
#include "harness/LeftBehind.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "minigames/DovuveZaride/MakeupDemoBot.h"
#include "minigames/DuveZiradi/RentalTutorialBots.h"
#include "minigames/ZaredErazezor/DiscoProbes.h"
#include "minigames/ZoduDarir/FoodFightBots.h"
#include "minigames/ZuvuzEruv/TowelTimeBots.h"

#include "audio/AudioSystem.h"
#include "gameplay/Playthrough.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/InstructionPage.h"
#include "screens/LevelTransition.h"
#include "screens/LevelTransitionObj.h"
#include "screens/LobbyMenu.h"
#include "screens/VictoryDisplay.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace FrontEndSteps;

namespace campaign
{
namespace
{
// One game of a playthrough and what the plan says it ends with.
struct Leg
{
    int id;
    const char* comic;        // level file
    const char* instructions; // level file, null for none
    const char* game;         // level file
    int result;               // 0 Ponta, 1 the staff, 2 a tie
    int shown;                // the victory screen's character, -1 for the tie's curtain
    bool skipComic = false;
    // Ctrl+F2 ends the game with the scores as they stand.
    bool debugEnd = false;
    // A pause with an options change, then a focus loss, while it runs.
    bool pauseMidGame = false;
    // The screens of the leg where a pause request is pushed, and refused.
    unsigned refusedPauses = 0;
    // Who asks: player 1's Escape (-1), or the Start button of the play's pad
    // with this index, player 2's.
    int pausePad = -1;
    // Who confirms the elevator's choice (ElevatorConfirm).
    int elevatorConfirm = 0;
    // Player 2's lost pad is plugged back in as the elevator after the game
    // comes up.
    bool padBackInTheElevator = false;
};

// The screens where pausing is refused (bits of Leg::refusedPauses).
enum RefusedAt : unsigned
{
    OnTheComic = 1,
    OnThePages = 2,
    OnTheVictoryScreen = 4,
    OnTheCurtain = 8,
    InTheElevator = 16,
};

// The elevator's confirm: Enter, or a player's ActionDown.
enum ElevatorConfirm : int
{
    ByEnter = 0,
    ByPlayerOne = 1,     // G
    ByPlayerTwoKeys = 2, // Numpad 2
    ByPlayerTwoPad = 3,  // A on the pad plugged back in
};

const std::vector<Leg> CampaignPlan = {
    // Player 2 asks for a pause on the comic with the pad, still in use.
    {.id = MiniGameId::Bouquet,
     .comic = "Comic_BB",
     .instructions = nullptr,
     .game = "Bouquet",
     .result = 1,
     .shown = VictoryCharacter::Bridesmaid,
     .skipComic = true,
     .debugEnd = true,
     .refusedPauses = OnTheComic,
     .pausePad = 0},
    {.id = MiniGameId::ZuvuzEruv,
     .comic = "Comic_TT",
     .instructions = "Instructions_TT",
     .game = "TowelTime",
     .result = 0,
     .shown = VictoryCharacter::Ponta,
     .refusedPauses = OnTheComic | OnTheVictoryScreen | OnTheCurtain},
    {.id = MiniGameId::ZaredErazezor,
     .comic = "Comic_DD",
     .instructions = "Instructions_DD",
     .game = "DiscoDanceoff",
     .result = 0,
     .shown = VictoryCharacter::Ponta,
     .refusedPauses = InTheElevator,
     .elevatorConfirm = ByPlayerTwoKeys},
    {.id = MiniGameId::ZoduDarir,
     .comic = "Comic_FF",
     .instructions = "Instructions_FF",
     .game = "FoodFight",
     .result = 1,
     .shown = VictoryCharacter::Chef,
     .refusedPauses = OnThePages},
    // Left to its own end after its pause: nobody delivers, and the 0 : 0
    // tie goes to the staff.
    {.id = MiniGameId::DuveZiradi,
     .comic = "Comic_RR",
     .instructions = "Instructions_RR",
     .game = "RoomRental",
     .result = 1,
     .shown = VictoryCharacter::Bellgirl,
     .pauseMidGame = true},
    {.id = MiniGameId::DovuveZaride,
     .comic = "Comic_MM",
     .instructions = "Instructions_MM",
     .game = "MakeUpMayhem",
     .result = 2,
     .shown = -1,
     .refusedPauses = OnTheCurtain},
};

// The quick play after the campaign, in an order of its own.
// The restaurant is the last game that player 2's keys play: its elevator
// gets player 2's pad back, which asks for the pauses and confirms from then
// on.
const std::vector<Leg> QuickPlan = {
    {.id = MiniGameId::ZoduDarir,
     .comic = "Comic_FF",
     .instructions = "Instructions_FF",
     .game = "FoodFight",
     .result = 1,
     .shown = VictoryCharacter::Chef,
     .skipComic = true,
     .elevatorConfirm = ByPlayerTwoPad,
     .padBackInTheElevator = true},
    {.id = MiniGameId::Bouquet,
     .comic = "Comic_BB",
     .instructions = nullptr,
     .game = "Bouquet",
     .result = 1,
     .shown = VictoryCharacter::Bridesmaid,
     .skipComic = true,
     .debugEnd = true,
     .refusedPauses = OnTheComic | OnTheVictoryScreen | OnTheCurtain | InTheElevator,
     .pausePad = 1,
     .elevatorConfirm = ByPlayerOne},
};

LevelTransition* Elevator(const ScriptedPlay& p)
{
    return p.LevelFile() == "TransitionLevel" ? PlayProbes::BehaviourOf<LevelTransition>(p, "Elevator Scene") : nullptr;
}

std::string ResultsTable()
{
    std::ostringstream table;
    table << GameResultCount << " [";
    for (int i = 0; i < MaxGameResults; ++i)
        table << (i > 0 ? " " : "") << GameResults[i].MiniGameId << ':' << GameResults[i].result;
    table << ']';
    return table.str();
}

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Every bot of the campaign, each called only in its own level.
struct Bots
{
    disco_probes::SeededMoves moves{8};
    towelbot::DemoBot towelDemo;
    towelbot::PontaBot towelPonta{6};
    disco_probes::PracticeBot discoDeeva{false, disco_probes::PlayerTwoKeys};
    disco_probes::PracticeBot discoPonta{true, disco_probes::PlayerOneKeys};
    disco_probes::DancerBot dancer{0, disco_probes::PlayerOneKeys};
    foodfightbots::DemoBot foodDemo;
    foodfightbots::ChefBot chef;
    rental_tutorial_bots::TutorialBot rentalDemo;
    makeupbot::DemoBot makeupPonta{true, makeupbot::PontaKeys};
    makeupbot::DemoBot makeupGirl{false, makeupbot::GirlKeys};

    // The playthrough under way.
    const std::vector<Leg>* plan = &CampaignPlan;

    void Frame(ScriptedPlay& p)
    {
        const std::string level = p.LevelFile();
        const bool playing = GameResultCount < static_cast<int>(plan->size()) &&
                             level == (*plan)[static_cast<std::size_t>(GameResultCount)].game;
        if (level == "Comic_TT")
            towelDemo.Frame(p);
        else if (level == "TowelTime")
            playing ? towelPonta.Frame(p) : towelPonta.keys.Hold(p, 0);
        else if (level == "Comic_DD")
        {
            discoDeeva.Frame(p);
            discoPonta.Frame(p);
        }
        else if (level == "DiscoDanceoff" && playing)
            dancer.Frame(p);
        else if (level == "Comic_FF")
            foodDemo.Frame(p);
        else if (level == "FoodFight")
        {
            chef.enabled = playing;
            chef.Frame(p);
        }
        else if (level == "Comic_RR")
            rentalDemo.Frame(p);
        else if (level == "Comic_MM")
        {
            makeupPonta.Frame(p);
            makeupGirl.Frame(p);
        }
        // Whoever is at the keys confirms the victory screen now and then.
        if (!playing && p.PendingLevel().empty() && p.Frame() % 40 == 0)
            for (const Leg& leg : *plan)
                if (level == leg.game)
                    p.Tap(KeyCode::Space);
    }
};

// Turns each instruction page once it has been up a little while.
struct PageTurner
{
    std::string page;
    int since = 0;

    void Frame(ScriptedPlay& p)
    {
        const std::string menu = p.CurrentMenu();
        if (menu != page)
        {
            page = menu;
            since = p.Frame();
        }
        bool instructions = false;
        for (const Leg& leg : CampaignPlan)
            instructions = instructions || (leg.instructions != nullptr && p.LevelFile() == leg.instructions);
        if (instructions && p.PendingLevel().empty() && menu.find("_Page") != std::string::npos &&
            p.Frame() - since >= 12 && MenusReady(p))
        {
            p.Tap(KeyCode::Return);
            since = p.Frame();
        }
    }
};

// The first frames of every level are drawn (the rest of the run is not
// rasterised): the third is read back and checked not blank, and kept as a
// picture in the folder HV_SCREENSHOTS names, and so is the frame a second
// in, past the fades. The elevator comes out of black: its picture is taken
// once the last badge has grown.
struct FirstFrames
{
    static constexpr int Drawn = 3;
    static constexpr int Later = 64;
    std::string level;
    int framesIn = 0;
    int switches = 0;
    int framesReady = 0;
    bool choiceLooked = false;
    bool lookAtChoice = false;
    std::vector<std::string> blank;
    std::vector<std::string> looked; // one a level

    void Start(ScriptedPlay& p)
    {
        if (p.LevelFile() != level)
        {
            level = p.LevelFile();
            framesIn = 0;
            ++switches;
            choiceLooked = false;
        }
        ++framesIn;
        // The elevator once the new badge has grown.
        LevelTransition* elevator = Elevator(p);
        if (elevator != nullptr && elevator->badgeGrown)
            ++framesReady;
        else
            framesReady = 0;
        lookAtChoice = !choiceLooked && framesReady == Drawn;
        GraphicsSystem::SetRasterising(framesIn <= Drawn || framesIn == Later ||
                                       (!choiceLooked && framesReady > 0 && framesReady <= Drawn));
    }

    void End(ScriptedPlay& p)
    {
        if (p.LevelFile() != level)
            return;
        const std::string name = "campaign_" + std::to_string(100 + switches).substr(1) + "_" + p.LevelLabel();
        const bool elevator = level == "TransitionLevel";
        if (lookAtChoice)
        {
            choiceLooked = true;
            looked.push_back(name);
            Look(name);
        }
        else if (framesIn == Drawn && !elevator)
        {
            looked.push_back(name);
            Look(name);
        }
        else if (framesIn == Later && !elevator)
            Look(name + "_later");
    }

    void Look(const std::string& name)
    {
        if (Distinct() < 2)
            blank.push_back(name);
        KeepPicture(name);
    }

    // The colours on a grid of points across the drawn frame.
    static std::size_t Distinct()
    {
        int width = 0;
        int height = 0;
        GraphicsSystem::GetClientSize(width, height);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<std::uint32_t> seen;
        for (int row = 1; row < 10; ++row)
            for (int column = 1; column < 16; ++column)
            {
                std::uint32_t pixel = 0;
                glReadPixels(width * column / 16, height * row / 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
                if (std::find(seen.begin(), seen.end(), pixel) == seen.end())
                    seen.push_back(pixel);
            }
        return seen.size();
    }
};

// The elevator's bars 1 to n shown with the right badges, the others hidden.
void ExpectBarsAndBadges(ScriptedPlay& p, const std::vector<Leg>& plan, int played)
{
    for (int i = 0; i < LevelTransition::BarCount; ++i)
    {
        GameObject* bar = p.Find("LevelBar" + std::to_string(i + 1));
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_EQ(bar->active, i < played) << "bar " << i + 1 << " after " << played << " games";
        if (i >= played)
            continue;
        const int result = plan[static_cast<std::size_t>(i)].result;
        EXPECT_EQ(bar->transform.GetChildByName("ScoreBadgePonta")->active, result != 1)
            << "Ponta's badge on bar " << i + 1;
        EXPECT_EQ(bar->transform.GetChildByName("ScoreBadgeManager")->active, result != 0)
            << "the staff's badge on bar " << i + 1;
        // Each staff icon is drawn at a badge's size, Bouquet's portrait too.
        EXPECT_NEAR(bar->transform.GetChildByName("ScoreBadgeManager")->transform.spriteScale.x,
                    bar->transform.GetChildByName("ScoreBadgePonta")->transform.spriteScale.x, 0.01f)
            << "the staff's badge on bar " << i + 1;
    }
}

// Escape pauses, "Options" (two down), the master volume a step down, back
// out and resume; then the window loses its focus, which pauses again, and
// gets it back, and Escape resumes.
void PauseWithAnOptionsChangeAndAFocusLoss(ScriptedPlay& play, float& masterBefore)
{
    play.After(60, [](ScriptedPlay& p) { EXPECT_EQ(p.TimeScale(), 1.0f); })
        .When(MenusReady, Press(KeyCode::Escape), "the game running")
        .When(
            MenuOpen("PauseMenu"), [](ScriptedPlay& p) { EXPECT_EQ(p.TimeScale(), 0.0f); }, "the pause menu")
        .When(MenusReady, Press(KeyCode::S), "the pause menu ready")
        .When(MenusReady, Press(KeyCode::S), "on HowToPlay")
        .When(
            MenusReady,
            [](ScriptedPlay& p)
            {
                EXPECT_EQ(p.SelectedButton(), "Options");
                p.Tap(KeyCode::Return);
            },
            "on Options")
        .When(
            MenuOpen("Pause_Options"), [](ScriptedPlay&) {}, "the options")
        .When(MenusReady, Press(KeyCode::A), "the options ready")
        .When(
            MenusReady,
            [&masterBefore](ScriptedPlay& p)
            {
                EXPECT_EQ(p.SelectedButton(), "Master Volume");
                masterBefore = AudioSystem::Get()->masterVolume;
                p.Tap(KeyCode::Space);
            },
            "on Master Volume")
        .When(MenusReady, Press(KeyCode::LeftArrow), "editing")
        .When(
            MenusReady,
            [&masterBefore](ScriptedPlay& p)
            {
                EXPECT_LT(AudioSystem::Get()->masterVolume, masterBefore);
                p.Tap(KeyCode::Space);
            },
            "the step over")
        .When(MenusReady, Press(KeyCode::Escape), "done editing")
        .When(
            MenuOpen("PauseMenu"), [](ScriptedPlay&) {}, "the pause menu again")
        .When(MenusReady, Press(KeyCode::Escape), "the pause menu ready again")
        .When([](ScriptedPlay& p) { return p.CurrentMenu().empty() && p.TimeScale() == 1.0f; }, [](ScriptedPlay&) {},
              "the game resumed")
        .After(30, [](ScriptedPlay& p) { p.LoseFocus(); })
        .After(2,
               [](ScriptedPlay& p)
               {
                   EXPECT_EQ(p.CurrentMenu(), "PauseMenu") << "a focus loss pauses";
                   EXPECT_EQ(p.TimeScale(), 0.0f);
                   p.GainFocus();
               })
        .When(MenusReady, Press(KeyCode::Escape), "the pause menu after the focus loss")
        .When([](ScriptedPlay& p) { return p.CurrentMenu().empty() && p.TimeScale() == 1.0f; }, [](ScriptedPlay&) {},
              "the game resumed after the focus loss");
}

// A pause request as a player makes it: player 1's Escape, or the Start
// button of player 2's pad.
ScriptedPlay::Action PauseRequest(int pad)
{
    if (pad < 0)
        return Press(KeyCode::Escape);
    return [pad](ScriptedPlay& p) { p.PadTap(pad, PadButton::Start); };
}

// A refused request leaves no menu over the screen and the time scale where
// the screen holds it: 1, or 0 under the victory screen and the curtain,
// which keep the game still themselves.
ScriptedPlay::Action ExpectRefused(std::string where, float timeScale)
{
    return [where, timeScale](ScriptedPlay& p)
    {
        EXPECT_EQ(p.CurrentMenu(), "") << "a menu over " << where;
        EXPECT_EQ(p.TimeScale(), timeScale) << where;
    };
}

// A victory screen up, its confirm not armed yet (a level may hold several,
// and curtains too, the one that opens it among them).
bool VictoryUnconfirmed(ScriptedPlay&)
{
    for (const VictoryDisplay* display : PlayProbes::All<VictoryDisplay>())
        if (display->shown && !display->curtainStarted && display->frameHook == nullptr)
            return true;
    return false;
}

// The curtain closing towards the elevator.
bool CurtainClosing(ScriptedPlay&)
{
    for (const LevelTransitionObj* curtain : PlayProbes::All<LevelTransitionObj>())
        if (curtain->step == &LevelTransitionObj::StepCloseCurtains)
            return true;
    return false;
}

// The elevator's choice confirmed as the leg says.
void ConfirmTheElevator(ScriptedPlay& p, int by)
{
    switch (by)
    {
    case ByPlayerOne:
        p.Tap(KeyCode::G);
        break;
    case ByPlayerTwoKeys:
        p.Tap(KeyCode::Numpad2);
        break;
    case ByPlayerTwoPad:
        p.PadTap(1, PadButton::A);
        break;
    default:
        p.Tap(KeyCode::Return);
    }
}

// Each game of a playthrough: its comic played (or skipped), its pages, the
// game to its planned end, the elevator's bars and badges, and "Next Level"
// (or, after the last, "Main Menu").
void PlayThrough(ScriptedPlay& play, const std::vector<Leg>& plan, std::vector<int>& shown, float& masterBefore,
                 bool unplugInTheFirst)
{
    for (std::size_t n = 0; n < plan.size(); ++n)
    {
        const Leg leg = plan[n];
        const int played = static_cast<int>(n) + 1;
        const int count = static_cast<int>(plan.size());
        play.When(
            PlayProbes::InLevel(leg.comic),
            [n, leg, count](ScriptedPlay&)
            {
                EXPECT_EQ(PlaythroughLevelCount, count);
                EXPECT_EQ(PlaythroughOrder[n], leg.id);
                EXPECT_EQ(GameResultCount, static_cast<int>(n));
                VictoryDisplay::lastShownCharacter = -1;
            },
            std::string("the comic of ") + leg.game);
        // The first key shows the skip prompt, the second skips. On a comic the
        // pause request is that first key: it opens no pause menu.
        const std::string comicName = std::string("the comic of ") + leg.game;
        if ((leg.refusedPauses & OnTheComic) != 0)
        {
            play.After(30, PauseRequest(leg.pausePad))
                .After(2,
                       [comicName, leg](ScriptedPlay& p)
                       {
                           ExpectRefused(comicName, 1.0f)(p);
                           EXPECT_EQ(p.LevelFile(), leg.comic);
                           ASSERT_NE(InstructionPage::current, nullptr);
                           EXPECT_GT(InstructionPage::current->skipPromptClock, 0.0f)
                               << "the skip prompt on " << comicName;
                           EXPECT_FALSE(InstructionPage::current->skipped);
                       });
            if (leg.skipComic)
                play.After(6, PauseRequest(leg.pausePad));
            else
                // Unanswered, the prompt goes and the comic plays on.
                play.After(224,
                           [comicName, leg](ScriptedPlay& p)
                           {
                               EXPECT_EQ(p.LevelFile(), leg.comic);
                               ASSERT_NE(InstructionPage::current, nullptr);
                               EXPECT_LE(InstructionPage::current->skipPromptClock, 0.0f);
                               EXPECT_FALSE(InstructionPage::current->skipped) << comicName;
                               EXPECT_EQ(p.TimeScale(), 1.0f);
                           });
        }
        else if (leg.skipComic)
            play.After(30, Press(KeyCode::Escape)).After(8, Press(KeyCode::Escape));
        if (leg.instructions != nullptr)
            play.When(
                PlayProbes::InLevel(leg.instructions), [](ScriptedPlay&) {}, std::string("the pages of ") + leg.game);
        // The first page cannot be closed and pausing is refused: it stays.
        if (leg.instructions != nullptr && (leg.refusedPauses & OnThePages) != 0)
        {
            const std::string first =
                std::string(leg.instructions).substr(std::string("Instructions_").size()) + "_Page01";
            play.When([first](ScriptedPlay& p) { return p.CurrentMenu() == first && MenusReady(p); },
                      PauseRequest(leg.pausePad), "the first page of " + first)
                .After(1,
                       [first](ScriptedPlay& p)
                       {
                           EXPECT_EQ(p.CurrentMenu(), first) << "the page stays";
                           EXPECT_EQ(p.TimeScale(), 1.0f);
                       });
        }
        play.When(
            PlayProbes::InLevel(leg.game), [](ScriptedPlay&) {}, std::string("the game ") + leg.game);
        if (unplugInTheFirst && n == 0)
            play.After(30, [](ScriptedPlay& p) { p.Pad(0).Unplug(); })
                .When(
                    MenuOpen("InputError"), [](ScriptedPlay&) {}, "the controller error")
                .After(20,
                       [](ScriptedPlay& p)
                       {
                           EXPECT_EQ(p.TimeScale(), 0.0f) << "the error freezes the game";
                           p.Tap(KeyCode::Numpad2);
                       })
                .After(4,
                       [](ScriptedPlay& p)
                       {
                           EXPECT_EQ(p.CurrentMenu(), "");
                           EXPECT_EQ(p.TimeScale(), 1.0f);
                           EXPECT_FALSE(Input::GetProfileHandle(1).IsGamepad()) << "player 2 on the keyboard now";
                           EXPECT_EQ(GameResultCount, 0);
                       });
        if (leg.pauseMidGame)
            PauseWithAnOptionsChangeAndAFocusLoss(play, masterBefore);
        if (leg.debugEnd)
            play.After(10, [](ScriptedPlay& p) { p.KeyDown(KeyCode::LeftControl); })
                .After(1, Press(KeyCode::F2))
                .After(2, [](ScriptedPlay& p) { p.KeyUp(KeyCode::LeftControl); });
        play.When([played](ScriptedPlay&) { return GameResultCount == played; }, [](ScriptedPlay&) {},
                  std::string("the end of ") + leg.game);
        // The victory screen and the curtain hold the game still; a pause
        // request under them neither opens the pause menu nor lets the game go
        // on under them, and they go on to the elevator.
        if ((leg.refusedPauses & OnTheVictoryScreen) != 0)
            play.When(VictoryUnconfirmed, PauseRequest(leg.pausePad), std::string("the victory screen of ") + leg.game)
                .After(2,
                       [leg](ScriptedPlay& p)
                       {
                           ExpectRefused(std::string("the victory screen of ") + leg.game, 0.0f)(p);
                           EXPECT_TRUE(VictoryUnconfirmed(p) || CurtainClosing(p));
                       });
        if ((leg.refusedPauses & OnTheCurtain) != 0)
            play.When(CurtainClosing, PauseRequest(leg.pausePad), std::string("the curtain after ") + leg.game)
                .After(2,
                       [leg](ScriptedPlay& p)
                       {
                           ExpectRefused(std::string("the curtain after ") + leg.game, 0.0f)(p);
                           EXPECT_TRUE(CurtainClosing(p));
                       });
        const std::string elevatorName = std::string("the elevator after ") + leg.game;
        play.When(
            PlayProbes::InLevel("TransitionLevel"),
            [leg](ScriptedPlay& p)
            {
                if (leg.padBackInTheElevator)
                    // The play's second pad stands for the lost one plugged back in:
                    // it takes the slot the first left.
                    p.Pad(1);
            },
            elevatorName);
        if (leg.padBackInTheElevator)
            play.After(3,
                       [](ScriptedPlay& p)
                       {
                           const InputProfile& two = Input::GetProfileHandle(1);
                           EXPECT_TRUE(two.IsGamepad()) << "player 2's pad is player 2's again";
                           ASSERT_NE(two.GetGamepad(), nullptr);
                           EXPECT_EQ(two.GetGamepad()->userIndex, 0);
                           EXPECT_FALSE(Input::GetProfileHandle(0).IsGamepad());
                           EXPECT_EQ(p.CurrentMenu(), "");
                           EXPECT_EQ(p.TimeScale(), 1.0f);
                       });
        if ((leg.refusedPauses & InTheElevator) != 0)
            play.After(30, PauseRequest(leg.pausePad))
                .After(2,
                       [elevatorName](ScriptedPlay& p)
                       {
                           ExpectRefused(elevatorName, 1.0f)(p);
                           ASSERT_NE(Elevator(p), nullptr);
                           EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::Intro);
                       });
        play.When(
                PlayProbes::ElevatorChoosing,
                [&plan, played, count, &shown, leg](ScriptedPlay& p)
                {
                    ExpectBarsAndBadges(p, plan, played);
                    ASSERT_EQ(shown.size(), static_cast<std::size_t>(played));
                    EXPECT_EQ(shown.back(), plan[static_cast<std::size_t>(played - 1)].shown)
                        << "who the end of game " << played << " showed";
                    const bool last = played == count;
                    EXPECT_EQ(Elevator(p)->nextLevelButton->active, !last) << "\"Next Level\" offered";
                    EXPECT_EQ(Elevator(p)->nextLevelChosen, !last);
                    ConfirmTheElevator(p, leg.elevatorConfirm);
                },
                elevatorName)
            .After(2,
                   [elevatorName](ScriptedPlay& p)
                   {
                       EXPECT_TRUE(Elevator(p) == nullptr || Elevator(p)->phase != LevelTransition::Phase::Choice)
                           << "the confirm taken in " << elevatorName;
                   });
    }
    play.When(PlayProbes::InLabel("LevelMainMenu"),
              [](ScriptedPlay&) { EXPECT_EQ(GameResultCount, 0) << "the main menu starts afresh"; },
              "back in the lobby");
}
} // namespace

void CampaignRecord::Frame(ScriptedPlay& p)
{
    const std::string label = p.LevelLabel();
    if (label == lastLabel)
        return;
    lastLabel = label;
    lines.push_back("frame " + std::to_string(p.Frame()) + " " + label + " results " + ResultsTable());
}

void CampaignRecord::Finish()
{
    std::string hashed = ResultsTable() + "\n" + lastLabel + "\n";
    std::size_t count = 0;
    if (ObjectManager* objects = ObjectManager::Get())
        for (const GameObject* object : objects->GetInitializedObjects())
        {
            ++count;
            const Vector2 at = object->transform.GetWorldPosition();
            char place[64];
            std::snprintf(place, sizeof place, " %.4f %.4f\n", static_cast<double>(at.x), static_cast<double>(at.y));
            hashed += object->name + place;
        }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a(hashed)));
    lines.push_back(std::string("hash ") + text + " over " + std::to_string(count) + " objects");
}

void CampaignRecord::AddSettings(const std::string& files)
{
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(Fnv1a(files)));
    lines.push_back(std::string("settings ") + text);
}

std::string CampaignRecord::Text() const
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

void StartUpToTheLobby(ScriptedPlay& play)
{
    play.At(1, [](ScriptedPlay& p) { p.Pad(0); })
        .At(192, Press(KeyCode::Space))
        .When(
            MenuOpen("Player1_Init"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Controller"); },
            "player 1's device")
        .When(MenusReady, Press(KeyCode::S), "player 1's menu ready")
        .When(MenusReady, Press(KeyCode::Return), "player 1 on the keyboard")
        .When(
            MenuOpen("Player2_Init"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Controller"); },
            "player 2's device")
        .When(
            MenusReady, [](ScriptedPlay& p) { p.PadTap(0, PadButton::A); }, "player 2 on the pad")
        .When(
            PlayProbes::InLevel("LobbyMainMenu"),
            [](ScriptedPlay&)
            {
                EXPECT_FALSE(Input::GetProfileHandle(0).IsGamepad());
                EXPECT_TRUE(Input::GetProfileHandle(1).IsGamepad());
            },
            "the lobby");
}

void QuitFromTheLobby(ScriptedPlay& play, std::function<void(ScriptedPlay&)> first)
{
    play.After(30,
               [first](ScriptedPlay& p)
               {
                   if (first)
                       first(p);
                   p.KeyDown(KeyCode::D);
               })
        .When(
            StandLit("Stand Quit"), [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the quit stand")
        .After(4, Press(KeyCode::G))
        .When(
            MenuOpen("QuitConfirm"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Yes"); }, "the quit question")
        .When(MenusReady, Press(KeyCode::Return), "on Yes");
}

std::optional<std::vector<std::pair<std::string, std::string>>> SoundSettings(const std::string& text)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr ||
        std::string(document.RootElement()->Name()) != "Sound" ||
        document.RootElement()->NextSiblingElement() != nullptr)
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> values;
    for (const tinyxml2::XMLElement* element = document.RootElement()->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement())
        values.emplace_back(element->Name(), element->GetText() != nullptr ? element->GetText() : "");
    return values;
}

void PlayTheCampaign(CampaignRecord& record, CampaignOutcome& outcome, const RunHooks& hooks)
{
    FreshFrontEnd();
    ScriptedPlay play(PlayProbes::At64(80000));
    left_behind::PutAReaderInTheLobby(play);
    Bots bots;
    PageTurner pages;
    FirstFrames firstFrames;
    std::vector<int> shown;
    int resultsSeen = 0;
    play.EveryFrame(
        [&](ScriptedPlay& p)
        {
            firstFrames.Start(p);
            bots.Frame(p);
            pages.Frame(p);
            if (p.LevelFile() == "TransitionLevel" && shown.size() < static_cast<std::size_t>(GameResultCount))
                shown.push_back(VictoryDisplay::lastShownCharacter);
            if (hooks.frameStart)
                hooks.frameStart(p);
        });
    play.AtFrameEnd(
        [&](ScriptedPlay& p)
        {
            firstFrames.End(p);
            record.Frame(p);
            // No game records two results: the count moves one at a time, each
            // with the game in play.
            if (GameResultCount != resultsSeen && GameResultCount != 0)
            {
                EXPECT_EQ(GameResultCount, resultsSeen + 1) << "at frame " << p.Frame();
                const Leg& leg = (*bots.plan)[static_cast<std::size_t>(resultsSeen)];
                EXPECT_EQ(p.LevelFile(), leg.game);
                EXPECT_EQ(GameResults[resultsSeen].MiniGameId, leg.id);
                EXPECT_EQ(GameResults[resultsSeen].result, leg.result) << leg.game;
            }
            resultsSeen = GameResultCount;
            if (hooks.frameEnd)
                hooks.frameEnd(p);
        });

    StartUpToTheLobby(play);
    ToThePlaythroughMenu(play);
    play.When(MenusReady, Press(KeyCode::Return), "on Campaign");
    PlayThrough(play, CampaignPlan, shown, outcome.masterBefore, true);

    // A quick play of two games, the restaurant first, then the wedding hall.
    ToQuickPlay(play);
    play.When(MenusReady, Press(KeyCode::Return), "on the restaurant");
    for (int i = 0; i < 5; ++i)
        play.When(MenusReady, Press(KeyCode::RightArrow), "along the games");
    play.When(MenusReady, Press(KeyCode::Return), "on the wedding hall")
        .When(MenusReady, Press(KeyCode::DownArrow), "both ticked")
        .When(
            MenusReady,
            [&](ScriptedPlay& p)
            {
                outcome.quickplaySelection = LobbyMenu::quickplaySelection;
                bots.plan = &QuickPlan;
                shown.clear();
                p.Tap(KeyCode::Return);
            },
            "on play");
    PlayThrough(play, QuickPlan, shown, outcome.masterBefore, false);
    // Quit from the lobby.
    QuitFromTheLobby(play,
                     [&](ScriptedPlay&)
                     {
                         outcome.masterAfter = AudioSystem::Get()->masterVolume;
                         record.Finish();
                     });
    play.Settings().framesAfterScript = 30;
    ASSERT_TRUE(play.Run());
    outcome.quitAt = play.Records().back().frame;
    outcome.pictures = firstFrames.looked;
    EXPECT_EQ(firstFrames.blank, std::vector<std::string>{}) << "levels whose first frames show nothing";
    outcome.files = left_behind::Files();
    outcome.log = left_behind::Log();
    record.AddSettings(outcome.files["Sound.xml"] + outcome.files["Inputs.xml"] + outcome.files["Window.xml"]);
}
} // namespace campaign
