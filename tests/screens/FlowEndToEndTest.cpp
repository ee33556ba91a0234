// Into and out of a game on the shipped levels, with pushed input only once
// a playthrough is set: a comic skipped and its instruction pages turned to
// the game's label; comics played through with their panels, fades, speech
// box and reveal; the elevator after a one-game quick play and in a
// campaign. Each run also reads a few pixels of the screen it shows, which
// the Xvfb run repeats in a real X window.
#include "harness/FrontEndSteps.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "screens/InstructionPage.h"
#include "screens/InstructionsText.h"
#include "screens/LevelTransition.h"
#include "screens/VictoryDisplay.h"
#include "menus/MenuSystem.h"
#include "screens/LobbyMenu.h"
#include "screens/SplashScreen.h"
#include "platform/InputSystem.h"
#include "scene/ObjectManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <tinyxml2.h>

namespace
{
// Steps of 1/64 s are exact in binary floating point, so clocks that add them up gather no
// rounding error. 64 frames are one second, and the default limit of 4000 is 62.5 s; the longest
// runs here ask for 6000, which is 93.75 s.
ScriptedPlay::Options Exact(int maxFrames = 4000)
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = maxFrames;
    return options;
}

// A playthrough set as the lobby sets it, then its first level requested.
ScriptedPlay::Action Begin(std::function<void()> order, const char* label)
{
    // The order is set first, so the playthrough is in place when the load is requested. The label
    // is held as a pointer and read when the step runs, so it must outlive the script, as the
    // string literals passed here do.
    return [order, label](ScriptedPlay&) {
        order();
        LevelManagerSystem::Get()->LoadLevel(label);
    };
}

ScriptedPlay::Condition InLevel(const char* file)
{
    // A level counts as reached once its file is current and no other load is waiting; without the
    // second test a step could act in a level about to be left. This is the file's name, which can
    // differ from the label: the label TransitionLevelv2 loads the file TransitionLevel.
    return [file](ScriptedPlay& p) { return p.LevelFile() == file && p.PendingLevel().empty(); };
}

InstructionPage* Comic(const ScriptedPlay& p)
{
    // Null when the level has no such object or the object has no InstructionPage, so callbacks
    // that run on every frame test the result before using it.
    GameObject* root = p.Find("Comic");
    return root != nullptr ? root->GetBehaviour<InstructionPage>() : nullptr;
}

// The colour at a point of the 1920 x 1080 frame (origin bottom-left).
std::array<int, 3> PixelAt(float x, float y)
{
    int width = 0;
    int height = 0;
    // Points are scaled from the 1920 x 1080 frame to the real client area, so the tests don't
    // depend on the window's size: in a 960 x 540 window, (960, 1040) is read at (480, 520).
    GraphicsSystem::GetClientSize(width, height);
    std::array<unsigned char, 4> pixel{};
    // Drawing issued so far is completed, then the back buffer is read. Its contents are undefined
    // after a buffer swap, so callers take their pixel in an AtFrameEnd callback, with drawFrames
    // set so that there is a picture to read.
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<int>(width * x / 1920.0f), static_cast<int>(height * y / 1080.0f), 1, 1, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

void ExpectColour(const std::array<int, 3>& seen, int r, int g, int b, const char* what)
{
    // Each channel may be off by up to 24: for an expected 216, values from 192 to 240 pass.
    // EXPECT is used so that one wrong channel doesn't hide the other two.
    EXPECT_NEAR(seen[0], r, 24) << what;
    EXPECT_NEAR(seen[1], g, 24) << what;
    EXPECT_NEAR(seen[2], b, 24) << what;
}
}

// The script and the frame-end callback share two variables: a step raises look, and the callback
// reads one pixel and lowers it again. The Return that turns the page comes one frame later, so
// the pixel belongs to the first page.
TEST(FlowEndToEnd, AComicSkippedAndItsPagesTurnedToTheGame)
{
    ScriptedPlay play(Exact());
    play.Settings().drawFrames = true; // reads pixels
    std::array<int, 3> brochure{};
    bool look = false;
    // The frame is read once drawn, at the frame's end.
    play.AtFrameEnd([&](ScriptedPlay&) {
        if (look)
            brochure = PixelAt(960.0f, 1040.0f);
        look = false;
    });
    play.At(5, Begin([] { SetLevelOrder(MiniGameId::ZoduDarir, 6, 6, 6, 6, 6); }, "Comic_FF"))
        .When(InLevel("Comic_FF"), [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "the comic")
        .After(2, [](ScriptedPlay& p) {
            // The first Escape doesn't leave the comic, it brings up the skip prompt. The second,
            // 20 frames later, goes on to Instructions_FF.
            EXPECT_EQ(p.CurrentMenu(), "") << "no pause menu in a comic";
            EXPECT_TRUE(Comic(p)->skipPrompt->active);
        })
        .After(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .When(InLevel("Instructions_FF"), [](ScriptedPlay&) {}, "the instruction pages")
        .After(10, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "FF_Page01");
            // NextPage is selected as the page opens, so a plain Return can turn it later. The
            // Escape tapped here must change nothing: 14 frames on, about 0.22 s, the menu is
            // still expected to be FF_Page01.
            EXPECT_EQ(p.SelectedButton(), "NextPage");
            p.Tap(KeyCode::Escape);
        })
        .After(14, [&look](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "FF_Page01");
            // The brochure's own background, away from its texts and pictures.
            look = true;
        })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
        .After(14, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "FF_Page02");
            p.Tap(KeyCode::Return);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "FoodFight"; }, [](ScriptedPlay&) {},
              "the game's label");
    // A script that didn't get through ends the test here. The array starts as zeros, far outside
    // the tolerance around 246, 234, 216, so a pixel that was never read fails the colour check
    // too.
    ASSERT_TRUE(play.Run());
    ExpectColour(brochure, 0xf6, 0xea, 0xd8, "the instruction page on screen");
}

// No key is pushed in this run. The comic moves on by itself, except on panels that wait for play,
// which the per-frame callback releases; what it shows is gathered at the frame ends and checked
// mostly after the run.
TEST(FlowEndToEnd, AComicPlayedThroughWithItsSpeechBox)
{
    ScriptedPlay play(Exact());
    play.Settings().drawFrames = true; // reads pixels
    std::array<int, 3> panel{};
    std::vector<int> pages;
    float darkest = 0.0f;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        // The comic is looked up afresh on each frame, since it goes away with its level. Frames
        // outside Comic_TT, or before the comic has its pages, add nothing to the record.
        InstructionPage* comic = p.LevelFile() == "Comic_TT" ? Comic(p) : nullptr;
        if (comic == nullptr || comic->pages.empty())
            return;
        // A page is recorded when it differs from the last one recorded, so a long stay adds one
        // entry and a return to an earlier page would add another. The expected list of 0 to 5
        // therefore checks the order and rules out skips and repeats.
        if (pages.empty() || pages.back() != comic->currentPage)
            pages.push_back(comic->currentPage);
        // The highest alpha over the frames of page 1 is kept. Page 0 is left out, so the opening
        // fade can't stand in for a fade between two pages.
        if (comic->currentPage == 1)
            darkest = std::max(darkest, comic->blackFade->sprite.colour[3]);
        // Resting on the first panel, well after the opening fade.
        if (comic->currentPage == 0 && comic->currentPanel == 0 && comic->restClock > 1.5f &&
            comic->restClock < 1.52f)
        {
            // The bounds on restClock let one frame through when the clock counts in steps of 1/64
            // s: 1.5 fails the strict comparison, 1.515625 passes and 1.53125 is past the end.
            // With steps of 1/32 s the window could be missed, leaving panel black and the speech
            // box unchecked.
            panel = PixelAt(960.0f, 900.0f);
            InstructionsText* box = p.Find("Speech Box")->GetBehaviour<InstructionsText>();
            // The laundry lady speaks: player 2's "ActionDown" key, the box
            // facing right (its words left-aligned, out from the portrait).
            EXPECT_EQ(box->portrait->sprite.texturePath, "Data/Assets/Bighead/Bighead_LaundryLady.png");
            EXPECT_EQ(box->keySprite->sprite.texturePath, "Data/Assets/Menus/Controls/keyBind.png");
            EXPECT_STRNE(box->keyText->GetText(), "");
            EXPECT_GT(p.Find("PlayerIcon")->transform.GetLocalPosition().x, 0.0f);
            EXPECT_EQ(box->speechText->alignment, 0);
        }
    });
    // The comic's demo panels wait for play, which the game's own tests push
    // keys for (tests/minigames/ZuvuzEruv): here each is let go after a while.
    int waited = 0;
    play.EveryFrame([&waited](ScriptedPlay& p) {
        InstructionPage* comic = p.LevelFile() == "Comic_TT" ? Comic(p) : nullptr;
        const InstructionPage::Panel* panel = comic != nullptr ? comic->CurrentPanel() : nullptr;
        if (panel == nullptr || !panel->gamePlay)
            return;
        // The count covers waiting frames alone and runs on from panel to panel, so a panel is
        // released after at most 30 of them, about 0.47 s, and again 30 later should it still
        // wait.
        if (++waited % 30 == 0)
            InstructionPage::ReleaseGameplayWait();
    });
    play.At(5, Begin([] { SetLevelOrder(MiniGameId::ZuvuzEruv, 6, 6, 6, 6, 6); }, "Comic_TT"))
        .When(InLevel("Instructions_TT"), [](ScriptedPlay&) {}, "the comic's end");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(darkest, 1.0f) << "a fade to black between the pages";
    // Zoomed into the first panel: its cream paper fills the top of the screen.
    ExpectColour(panel, 0xff, 0xfa, 0xf0, "the comic's first panel on screen");
}

// The key has to fall inside the first fade, so the script waits for states and not for frame
// numbers: the demo's panel, then Panel1 more than half opaque, then Space.
TEST(FlowEndToEnd, TheRevealEndedEarlyByAKey)
{
    ScriptedPlay play(Exact());
    play.At(5, Begin([] { SetLevelOrder(MiniGameId::DovuveZaride, 6, 6, 6, 6, 6); }, "Comic_MM"))
        .When(
            [](ScriptedPlay& p) {
                InstructionPage* comic = p.LevelFile() == "Comic_MM" ? Comic(p) : nullptr;
                // This is polled while the level is still loading, so the comic and its current
                // panel are tested for null before gamePlay is read.
                return comic != nullptr && comic->currentPage == 0 && comic->CurrentPanel() != nullptr &&
                       comic->CurrentPanel()->gamePlay;
            },
            // The demo's ten props end this wait (the game's own leg test
            // plays them); here it is ended as the demo would.
            [](ScriptedPlay&) { InstructionPage::ReleaseGameplayWait(); }, "the demo's panel")
        .When(
            [](ScriptedPlay& p) {
                GameObject* panel = p.LevelFile() == "Comic_MM" ? p.Find("Panel1") : nullptr;
                return panel != nullptr && panel->GetComponent<SpriteRenderer>()->sprite.colour[3] > 0.55f;
            },
            [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }, "half the first fade")
        .After(1, [](ScriptedPlay& p) {
            // Space came as the alpha passed 0.55, and one frame later it must be exactly 1, so
            // the panel jumps to its end value and doesn't go on fading.
            EXPECT_EQ(p.Find("Panel1")->GetComponent<SpriteRenderer>()->sprite.colour[3], 1.0f);
        })
        .When(InLevel("Instructions_MM"), [](ScriptedPlay&) {}, "the comic's end");
    ASSERT_TRUE(play.Run());
    // Reaching the next level wouldn't show that the key had any effect, so the output is searched
    // too: the first fade must be reported as ended by input and the second as completed.
    EXPECT_NE(play.Output().find("First fade ending due to input"), std::string::npos);
    EXPECT_NE(play.Output().find("Second fade completed"), std::string::npos);
}

TEST(FlowEndToEnd, TheElevatorAfterAOneGameQuickPlay)
{
    ScriptedPlay play(Exact());
    play.Settings().drawFrames = true; // reads pixels
    std::array<int, 3> button{};
    play.AtFrameEnd([&button](ScriptedPlay& p) {
        GameObject* scene = p.Find("Elevator Scene");
        // Red at zero doubles as "not read yet"; the picture's red is near 224, so the first
        // reading in the Choice phase is kept. At 100 pixels a unit from the centre (960, 540),
        // (-3.5, -4.2) is (610, 120), and the point read lies 120 to the left and 40 up, at (490,
        // 160).
        if (scene != nullptr && scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice && button[0] == 0)
            // Main Menu's highlighted picture at (-3.5, -4.2).
            button = PixelAt(960.0f - 350.0f - 120.0f, 540.0f - 420.0f + 40.0f);
    });
    play.At(5, Begin(
                   [] {
                       SetLevelOrder(MiniGameId::ZoduDarir, 6, 6, 6, 6, 6);
                       // The elevator is entered with a recorded result in place of a played game.
                       // The 0 is what PontaWinsOnK records for Ponta's win as well, hence the
                       // ScoreBadgePonta expected on the first bar.
                       RecordGameResult(MiniGameId::ZoduDarir, 0);
                   },
                   "TransitionLevelv2"))
        .When(
            [](ScriptedPlay& p) {
                GameObject* scene = p.Find("Elevator Scene");
                return scene != nullptr && scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice;
            },
            [](ScriptedPlay& p) {
                LevelTransition* t = p.Find("Elevator Scene")->GetBehaviour<LevelTransition>();
                // The order's one game already has its result, so there is nothing to go on to:
                // the next-level button is hidden and Return takes Main Menu. Arriving there must
                // also have emptied the results.
                EXPECT_FALSE(t->nextLevelButton->active);
                EXPECT_TRUE(p.Find("LevelBar1")->transform.GetChildByName("ScoreBadgePonta")->active);
                EXPECT_EQ(p.Find("LevelBar1")->GetComponent<SpriteRenderer>()->sprite.texturePath,
                          "Data/Assets/ElevatorScene/FoodFightBar.png");
                EXPECT_EQ(p.CurrentMenu(), "");
                p.Tap(KeyCode::Return);
            },
            "the choice")
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
              [](ScriptedPlay&) { EXPECT_EQ(GameResultCount, 0); }, "the main menu");
    ASSERT_TRUE(play.Run());
    ExpectColour(button, 0xe0, 0xa0, 0x30, "the highlighted Main Menu on screen");
}

TEST(FlowEndToEnd, TheElevatorInACampaignGoesOnToTheNextComic)
{
    ScriptedPlay play(Exact());
    play.At(5, Begin(
                   [] {
                       // Six games with one result leave the campaign unfinished, unlike the quick
                       // play above, so a next level is offered and leads to Comic_TT.
                       SetLevelOrder(0, 1, 2, 3, 4, 5);
                       RecordGameResult(MiniGameId::Bouquet, 1);
                   },
                   "TransitionLevelv2"))
        .When(
            [](ScriptedPlay& p) {
                GameObject* scene = p.Find("Elevator Scene");
                return scene != nullptr && scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice;
            },
            [](ScriptedPlay& p) {
                LevelTransition* t = p.Find("Elevator Scene")->GetBehaviour<LevelTransition>();
                // The next level is already chosen when the choice opens, so G confirms it with no
                // arrow key before it.
                EXPECT_TRUE(t->nextLevelChosen);
                EXPECT_EQ(t->nextLevelButton->sprite.texturePath, "Data/Assets/ElevatorScene/NextLevelYes.png");
                p.Tap(KeyCode::G);
            },
            "the choice")
        .When(InLevel("Comic_TT"), [](ScriptedPlay&) {}, "the next comic");
    ASSERT_TRUE(play.Run());
}

// Every comic leads to a level the order knows, and every picture the flow
// levels name is there, exact in case.
TEST(FlowEndToEnd, TheShippedLevelsNameWhatExists)
{
    // No game is started here; the shipped files are parsed directly. Their paths are relative, so
    // the test must run in the folder that holds Data.
    tinyxml2::XMLDocument order;
    ASSERT_EQ(order.LoadFile("Data/Levels/LevelOrder.xml"), tinyxml2::XML_SUCCESS);
    std::vector<std::string> labels;
    for (auto* level = order.RootElement()->FirstChildElement("Level"); level; level = level->NextSiblingElement())
        labels.emplace_back(level->Attribute("label"));
    auto known = [&labels](const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    // These are labels, while the list that follows holds file names: the elevator is
    // TransitionLevelv2 here and TransitionLevel there.
    for (const char* label : {"TransitionLevelv2", "DiscoDanceoff", "FoodFight", "RoomRental", "TowelTime",
                              "MakeUpMayhem", "BouquetBlitz"})
        EXPECT_TRUE(known(label)) << label;
    const std::vector<std::string> files = {"Comic_BB", "Comic_TT", "Comic_DD", "Comic_FF", "Comic_RR",
                                            "Comic_MM", "Instructions_DD", "Instructions_FF", "Instructions_RR",
                                            "Instructions_TT", "Instructions_MM", "TransitionLevel"};
    for (const std::string& file : files)
    {
        // The checks inside the walk report a label or a path, not the level it came from, so the
        // trace adds the file's name to each failure.
        SCOPED_TRACE(file);
        tinyxml2::XMLDocument level;
        ASSERT_EQ(level.LoadFile(("Data/Levels/" + file + ".xml").c_str()), tinyxml2::XML_SUCCESS);
        // A named std::function, captured by reference, lets the lambda call itself for each
        // child, so a path is found however deep its element lies. Elements below the root are
        // checked, not the root itself.
        std::function<void(const tinyxml2::XMLElement*)> walk = [&](const tinyxml2::XMLElement* element) {
            for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            {
                const std::string name = child->Name();
                if (name == "loadLevelName")
                {
                    EXPECT_TRUE(known(child->GetText())) << child->GetText();
                }
                // GetText() returns null for an empty Path, which is passed over: an object may do
                // without a picture.
                if (name == "Path" && child->GetText() != nullptr)
                {
                    EXPECT_TRUE(std::filesystem::exists(child->GetText())) << child->GetText();
                }
                walk(child);
            }
        };
        walk(level.RootElement());
    }
    // These files are checked by name, apart from the walk. Their spelling counts on a
    // case-sensitive file system: FF_1.PNG and FF_3.PNG end in capitals, the other pictures in
    // .png.
    for (const char* picture :
         {"Data/Assets/Instructions/FoodFight/FF_1.PNG", "Data/Assets/Instructions/FoodFight/FF_3.PNG",
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          "Data/Assets/Instructions/Instructional Brochure_RoomRental-01.png", "Data/Assets/Instructions/DD_bg.png",
          "Data/Assets/Instructions/MM/bg.png", "Data/Assets/Instructions/TowelTime/1.png",
          "Data/Assets/Menus/Text_NextPage.png", "Data/Assets/Menus/Text_PreviousPage.png",
          "Data/Assets/Menus/Text_PlayGame.png", "Data/Assets/Menus/Text_Selected_playgame.png",
          "Data/Assets/Comic/ComicSkip.png", "Data/Assets/Menus/Controls/button_ar.png",
          "Data/Assets/Menus/Controls/button_ad.png", "Data/Assets/Menus/Controls/keyBind.png",
          "Data/Assets/Icons/Icon_Manager.png", "Data/Assets/ElevatorScene/MainMenuYes.png",
          "Data/Audio/SFX_Firework.wav", "Data/Audio/SFX_Elevator.wav", "Data/Audio/BGM_TransitionLevel.wav"})
        EXPECT_TRUE(std::filesystem::exists(picture)) << picture;
}

namespace
{
// Set before each run and read when K is pressed. The behaviour's constructor takes nothing but
// its owner, so the game to record has to reach it from outside.
int fixtureGameId = 0;

// A stand-in game that ends with a Ponta win on K, as every game ends: the
// result, then the victory screen.
class PontaWinsOnK : public ScriptableBehaviour
{
public:
    explicit PontaWinsOnK(GameObject* owner) : ScriptableBehaviour(owner, "TestPontaWinsOnK") {}
    void Update() override
    {
        // Once ended is set, further presses of K are ignored; otherwise each would record another
        // result and put up another victory screen.
        if (ended || !Input::IsKeyTriggered(KeyCode::K))
            return;
        ended = true;
        // The result is recorded before the victory screen goes up, so it is there for whatever
        // follows that screen.
        RecordGameResult(fixtureGameId, 0);
        ObjectManager::Get()
            ->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr)
            ->GetBehaviour<VictoryDisplay>()
            ->Show(VictoryCharacter::Ponta);
    }
    bool ended = false;
};

// Registration runs during static initialisation, before the tests, so a level can name the
// behaviour by the time one is loaded. The returned value just gives the lambda something to
// initialise. The name must match the one in FixtureGame's ObjectSpec.
const bool registered = [] {
    RegisterTestBehaviour<PontaWinsOnK>("TestPontaWinsOnK");
    return true;
}();
}

namespace
{
// One route through the shared script. gameLabel picks the entry of the level order whose file is
// replaced, and after is the level label that ends the run. nextLevelOffered decides both button
// checks in the elevator and the result count expected afterwards.
struct ThroughTheGame
{
    std::function<void()> order;
    int gameId;
    const char* comic;
    const char* gameLabel;
    // When true, the script waits for Instructions_FF by name, so this fits the route that starts
    // in Comic_FF; Comic_BB goes straight to its game.
    bool throughInstructions;
    bool nextLevelOffered;
    KeyCode choose;
    const char* after;
};

// From the comic through the game's end (a stand-in game that Ponta wins on
// K, its victory screen and the curtain) to the elevator and what it loads.
void PlayThroughTheGame(const ThroughTheGame& c)
{
    {
        fixtureGameId = c.gameId;
        ScriptedPlay play(Exact(6000));
        // The shipped order with the game's label on the stand-in game.
        play.Data().WriteLevel("FixtureGame", {ObjectSpec("Main Camera").Component("Camera", {{"CameraNO", "0"}}),
                                               ObjectSpec("Game").Behaviour("TestPontaWinsOnK")});
        std::vector<TestData::LevelEntry> order;
        tinyxml2::XMLDocument shipped;
        // ASSERT leaves this helper and not the calling test, but both callers do nothing after
        // the call.
        ASSERT_EQ(shipped.LoadFile("Data/Levels/LevelOrder.xml"), tinyxml2::XML_SUCCESS);
        for (auto* level = shipped.RootElement()->FirstChildElement("Level"); level;
             level = level->NextSiblingElement())
        {
            const std::string label = level->Attribute("label");
            // One entry is redirected and the others keep their files. For FoodFight that means
            // the comic, its pages and the elevator are the shipped levels, and just the game
            // between them is FixtureGame.
            order.push_back({label, label == c.gameLabel ? "FixtureGame" : level->Attribute("filename")});
        }
        play.Data().WriteLevelOrder(order);
        play.EveryFrame([](ScriptedPlay& p) {
            // Whoever is at the keys confirms the victory screen now and then.
            if (p.LevelFile() == "FixtureGame" && p.Frame() % 40 == 0)
                p.Tap(KeyCode::Space);
        });
        play.At(5, Begin(c.order, c.comic))
            .When(InLevel(c.comic), [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "the comic")
            .After(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); });
        if (c.throughInstructions)
            play.When(InLevel("Instructions_FF"), [](ScriptedPlay&) {}, "the instructions")
                .After(10, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
                .After(14, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); });
        // The game is awaited by its file, because its label is still the shipped one.
        play.When(InLevel("FixtureGame"), [](ScriptedPlay&) {}, "the game")
            .After(10, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
            .When(
                [](ScriptedPlay& p) {
                    // This wait spans the victory screen, the curtain and the ride, with the run's
                    // frame limit as its bound. The scene is looked up in the elevator's level
                    // alone, and its phase is read once it exists.
                    GameObject* scene = p.LevelFile() == "TransitionLevel" ? p.Find("Elevator Scene") : nullptr;
                    return scene != nullptr && scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice;
                },
                [&c](ScriptedPlay& p) {
                    LevelTransition* t = p.Find("Elevator Scene")->GetBehaviour<LevelTransition>();
                    EXPECT_TRUE(p.Find("LevelBar1")->active);
                    EXPECT_TRUE(p.Find("LevelBar1")->transform.GetChildByName("ScoreBadgePonta")->active);
                    // A next level that is offered is also the one chosen at first, so the route's
                    // key needs no arrow before it.
                    EXPECT_EQ(t->nextLevelButton->active, c.nextLevelOffered);
                    EXPECT_EQ(t->nextLevelChosen, c.nextLevelOffered);
                    p.Tap(c.choose);
                },
                "the elevator's choice")
            .When([&c](ScriptedPlay& p) { return p.LevelLabel() == c.after; },
                  [&c](ScriptedPlay&) {
                      // Going on in the campaign keeps the finished game's result, while going
                      // back to the main menu empties the list.
                      EXPECT_EQ(GameResultCount, c.nextLevelOffered ? 1 : 0);
                  },
                  "after the elevator");
        ASSERT_TRUE(play.Run());
    }
}
}

TEST(FlowEndToEnd, AQuickPlayThroughTheGamesEndBackToTheMainMenu)
{
    PlayThroughTheGame({[] { SetLevelOrder(MiniGameId::ZoduDarir, 6, 6, 6, 6, 6); }, MiniGameId::ZoduDarir,
                        "Comic_FF", "FoodFight", true, false, KeyCode::Return, "LevelMainMenu"});
}

TEST(FlowEndToEnd, TheCampaignThroughBouquetsEndToTheNextComic)
{
    // Bouquet's comic leads directly to the game, and with games left in the order G goes on to
    // Comic_TT. The temporary passed here lives until the call returns, which covers the lambdas
    // that hold it by reference.
    PlayThroughTheGame({[] { SetLevelOrder(0, 1, 2, 3, 4, 5); }, MiniGameId::Bouquet, "Comic_BB", "BouquetBlitz",
                        false, true, KeyCode::G, "Comic_TT"});
}

using namespace FrontEndSteps;

// From start-up to the game's label by pushed input alone: the splash with
// both players on the keyboard, the lobby's play stand, a quick play of Zodu
// Darir, its comic skipped with Escape twice, its pages turned with Return.
TEST(FlowEndToEnd, FromStartUpThroughTheLobbyToZoduDarir)
{
    FreshFrontEnd();
    ScriptedPlay play(Exact(6000));
    // Space at frame 192, three seconds in, cuts the splash short. After that each menu key waits
    // for its menu and for MenusReady, so a slow transition delays the script and loses no key.
    // The text of a step names the state it waited for: "on Quickplay" is where Return is pressed,
    // reached by the arrow before it.
    play.At(192, Press(KeyCode::Space))
        .When(MenuOpen("Player1_Init"), [](ScriptedPlay&) {}, "player 1's device")
        .When(MenusReady, Press(KeyCode::Return), "player 1 on the keyboard")
        .When(MenuOpen("Player2_Init"), [](ScriptedPlay&) {}, "player 2's device")
        .When(MenusReady, Press(KeyCode::Return), "player 2 on the keyboard")
        .When(InLevel("LobbyMainMenu"), [](ScriptedPlay&) {}, "the lobby")
        .After(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
        .When(PlayStandLit, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the play stand")
        .After(4, Press(KeyCode::G))
        .When(MenuOpen("PlaythroughSelect"), [](ScriptedPlay&) {}, "the playthrough menu")
        .When(MenusReady, Press(KeyCode::RightArrow), "the menu ready")
        .When(MenusReady, Press(KeyCode::Return), "on Quickplay")
        .When(MenuOpen("Quickplay"), [](ScriptedPlay&) {}, "quick play")
        .When(MenusReady, Press(KeyCode::Return), "on the first game")
        .When(MenusReady, Press(KeyCode::DownArrow), "ticked")
        .When(MenusReady, Press(KeyCode::Return), "on play")
        .When(InLevel("Comic_FF"), [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "the comic")
        .After(30, Press(KeyCode::Escape))
        .When(InLevel("Instructions_FF"), [](ScriptedPlay&) {}, "the instruction pages")
        .After(10, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "FF_Page01");
            p.Tap(KeyCode::Return);
        })
        .After(14, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "FF_Page02");
            p.Tap(KeyCode::Return);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "FoodFight"; },
              [](ScriptedPlay&) {
                  // The lobby's menus must leave the same playthrough that the tests above set
                  // directly: one game, Zodu Darir.
                  EXPECT_EQ(PlaythroughLevelCount, 1);
                  EXPECT_EQ(PlaythroughOrder[0], MiniGameId::ZoduDarir);
              },
              "the game's label");
    ASSERT_TRUE(play.Run());
}
