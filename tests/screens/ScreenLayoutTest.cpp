// Every screen a player reaches, played from the shipped data and looked at
// in the frame it drew: each text lies inside the window and nothing drawn
// after it lies over it (see harness/DrawnFrame.h). Each screen is also kept
// as a picture, in the folder HV_SCREENSHOTS names (the build's
// "screenshots" folder in the Xvfb run), for people to look at.
#include "screens/ScreenTestSupport.h"

#include "gameplay/Playthrough.h"
#include "graphics/GraphicsSystem.h"
#include "harness/DrawnFrame.h"
#include "harness/PlayProbes.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "screens/InstructionPage.h"
#include "screens/LevelTransition.h"
#include "screens/LobbyMenu.h"
#include "screens/SplashScreen.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace screentest;

namespace
{
bool Navigable(ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f && !MenuSystem::transitionRunning; }

ScriptedPlay::Condition MenuReady(std::string name)
{
    return [name](ScriptedPlay& p) { return p.CurrentMenu() == name && Navigable(p); };
}

// Where the pictures go: HV_SCREENSHOTS, else nowhere.
std::string ShotFolder()
{
    const char* folder = std::getenv("HV_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0')
        return "";
    static bool told = false;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!told)
        std::cout << "screenshots in " << folder << std::endl;
    told = true;
    return folder;
}

// Checks the frame just drawn and keeps its picture under name.
void LookAt(const std::string& name)
{
    const DrawnFrameView frame = DrawnFrame();
    const std::vector<std::string> problems = LayoutProblems(frame);
    for (const std::string& problem : problems)
        ADD_FAILURE() << name << ": " << problem;
    if (!problems.empty())
        std::cout << name << ", what was drawn:\n" << Describe(frame);
    // Only a rasterised frame has pixels to read.
    if (!ShotFolder().empty())
        for (const std::string& problem : ContrastProblems(frame))
            ADD_FAILURE() << name << ": " << problem;
    const std::string folder = ShotFolder();
    if (!folder.empty() && !GraphicsSystem::SaveScreenshot(folder + "/" + name + ".png"))
        ADD_FAILURE() << "could not keep the picture " << name;
}

// Where a picture drawn at `drawn` has its writing: the box, in the window,
// around the pixels inside its border that stand out from its fill (the
// colour of most of it). Empty for a picture without writing.
DrawnRect WritingIn(const std::string& file, const DrawnRect& drawn)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr)
    {
        ADD_FAILURE() << "cannot read the picture " << file;
        return {};
    }
    const auto at = [&](int x, int y) { return pixels + 4 * (static_cast<std::size_t>(y) * width + x); };
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint32_t colour = 0;
            std::memcpy(&colour, at(x, y), 4);
            ++counts[colour];
        }
    std::uint32_t fill = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
        {
            most = count;
            fill = colour;
        }
    unsigned char fillRgba[4];
    std::memcpy(fillRgba, &fill, 4);
    const int margin = std::max(2, std::min(width, height) / 10);
    int left = width;
    int right = -1;
    int top = height;
    int bottom = -1;
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x)
        {
            const unsigned char* p = at(x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference += std::abs(static_cast<int>(p[c]) - static_cast<int>(fillRgba[c]));
            if (difference < 96)
                continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    stbi_image_free(pixels);
    if (right < 0)
        return {};
    const float xScale = (drawn.right - drawn.left) / static_cast<float>(width);
    const float yScale = (drawn.top - drawn.bottom) / static_cast<float>(height);
    return {drawn.left + left * xScale, drawn.top - bottom * yScale, drawn.left + right * xScale,
            drawn.top - top * yScale};
}

// No badge on the elevator's wall lies over the writing of a bar: the
// games' names stay whole beside the badges of a tie.
void ExpectBadgesBesideTheNames(const DrawnFrameView& frame)
{
    std::vector<std::pair<std::string, DrawnRect>> names;
    std::vector<const DrawnItem*> badges;
    for (const DrawnItem& item : frame.items)
    {
        for (int i = 0; i < LevelTransition::BarCount; ++i)
            if (item.object == "Elevator Scene/LevelBar" + std::to_string(i + 1))
                names.emplace_back(item.object,
                                   WritingIn(LevelTransition::GetLevelBarPath(GameResults[i].MiniGameId), item.rect));
        if (item.object.find("/ScoreBadge") != std::string::npos)
            badges.push_back(&item);
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(LevelTransition::BarCount)) << Describe(frame);
    EXPECT_EQ(badges.size(), 2u * LevelTransition::BarCount) << Describe(frame);
    for (const auto& [bar, writing] : names)
    {
        EXPECT_GT(writing.right, writing.left) << bar << " shows no name";
        for (const DrawnItem* badge : badges)
            EXPECT_FALSE(badge->rect.Overlaps(writing, 0.0f))
                << badge->object << " covers the name on " << bar << " (" << writing.left << " to " << writing.right
                << ")";
    }
}

// One screen: the level the run starts in, the script up to the screen, and
// the screens looked at on the way (each at the end of the frame a step asks).
struct Screen
{
    std::string name;
    std::string entry; // level file the run starts in
    std::function<void(class LayoutPlay&)> script;
};

void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

class LayoutPlay : public ScreenPlay
{
public:
    explicit LayoutPlay(const std::string& entry)
    {
        SplashScreen::deviceStep = 0;
        SplashScreen::logoSwapped = false;
        LobbyMenu::quickplaySelection.clear();
        Settings().maxFrames = 3000;
        // The pictures kept are of drawn frames.
        const char* shots = std::getenv("HV_SCREENSHOTS");
        Settings().drawFrames = shots != nullptr && *shots != '\0';
        if (entry != "EntryLevel")
            StartIn(entry);
        AtFrameEnd([this](ScriptedPlay&) {
            if (look.empty())
                return;
            LookAt(look);
            if (alsoCheck)
                alsoCheck();
            look.clear();
            alsoCheck = nullptr;
        });
    }
    // The shipped level order, with the run starting in the given level.
    void StartIn(const std::string& entry)
    {
        tinyxml2::XMLDocument order;
        ASSERT_EQ(order.LoadFile((Data().Root() + "/Data/Levels/LevelOrder.xml").c_str()), tinyxml2::XML_SUCCESS);
        std::vector<TestData::LevelEntry> entries{{"EntryLevel", entry}};
        for (const tinyxml2::XMLElement* level = order.RootElement()->FirstChildElement("Level"); level != nullptr;
             level = level->NextSiblingElement("Level"))
            if (level->Attribute("label") != std::string("EntryLevel"))
                entries.push_back({level->Attribute("label"), level->Attribute("filename")});
        Data().WriteLevelOrder(entries);
    }
    // Looks at the frame drawn after the current step's action, and checks it
    // with also (when given) after.
    ScriptedPlay::Action Look(std::string name, std::function<void()> also = nullptr)
    {
        return [this, name, also](ScriptedPlay&) {
            look = name;
            alsoCheck = also;
        };
    }
    std::string look;
    std::function<void()> alsoCheck;
};

// Skips the splash's timeline, then waits for player 1's choice.
void ToTheDeviceChoice(ScriptedPlay& play)
{
    play.At(192, TapKey(KeyCode::Space)).When(MenuReady("Player1_Init"), [](ScriptedPlay&) {}, "player 1's menu");
}

// Both players walk up to a stand together, Ponta in front of it.
void PlaceBoth(ScriptedPlay& p, float x)
{
    p.Find("Ponta")->transform.SetWorldPosition({x, -2.0f});
    p.Find("Staff")->transform.SetWorldPosition({x < 0.0f ? x + 2.5f : x - 2.5f, -2.0f});
}

void StandPopup(LayoutPlay& play, const char* stand, float x)
{
    play.At(3, [x](ScriptedPlay& p) { PlaceBoth(p, x); })
        .After(90, play.Look(std::string("lobby_popup_") + stand));
}

// Ponta put at a stand, its menu opened with player 1's confirm key.
void OpenStandMenu(LayoutPlay& play, float x, const std::string& menu)
{
    play.At(3, [x](ScriptedPlay& p) { PlaceBoth(p, x); })
        .After(60, TapKey(KeyCode::G))
        .When(MenuReady(menu), play.Look("lobby_" + menu), menu);
}

void ComicSpeech(LayoutPlay& play, const std::string& code)
{
    // The first page's fourth view shows it whole, speech box and all.
    play.At(780, play.Look("comic_" + code));
}

// Every page of a comic, a second after its fade from black ends; a panel
// that holds for play is let go once looked at, as its play would.
void ComicPages(LayoutPlay& play, const std::string& code)
{
    struct Turning
    {
        int page = -1;
        int shownAt = -1;
    };
    auto turning = std::make_shared<Turning>();
    play.EveryFrame([&play, code, turning](ScriptedPlay& p) {
        GameObject* root = p.LevelFile() == "Comic_" + code ? p.Find("Comic") : nullptr;
        InstructionPage* comic = root != nullptr ? root->GetBehaviour<InstructionPage>() : nullptr;
        if (comic == nullptr || !comic->pageShown)
            return;
        if (comic->currentPage != turning->page)
        {
            turning->page = comic->currentPage;
            turning->shownAt = p.Frame();
        }
        if (p.Frame() == turning->shownAt + 60)
            play.look = "comic_" + code + "_page" + std::to_string(comic->currentPage + 1);
        if (p.Frame() > turning->shownAt + 60)
            InstructionPage::ReleaseGameplayWait();
    });
    play.Settings().maxFrames = 6000;
    play.When([code](ScriptedPlay& p) { return p.LevelFile() == "Instructions_" + code; }, [](ScriptedPlay&) {},
              "the comic's end");
}

void Brochure(LayoutPlay& play, const std::string& code)
{
    play.When(MenuReady(code + "_Page01"), play.Look("brochure_" + code + "_1"), "page 1");
    if (code == "DD")
        return; // one page, whose button plays
    play.After(2, TapKey(KeyCode::G))
        .When(MenuReady(code + "_Page02"), play.Look("brochure_" + code + "_2"), "page 2");
}

void PauseMenus(LayoutPlay& play, const std::string& suffix)
{
    play.At(60, play.Look("restaurant" + suffix))
        .After(2, TapKey(KeyCode::Escape))
        .When(MenuReady("PauseMenu"), play.Look("pause" + suffix), "the pause menu")
        .After(2, TapKey(KeyCode::S))
        .When(Navigable, TapKey(KeyCode::S), "on how to play")
        .When(Navigable, TapKey(KeyCode::G), "on options")
        .When(MenuReady("Pause_Options"), play.Look("pause_options" + suffix), "the options")
        .After(2, TapKey(KeyCode::S))
        .When(Navigable, TapKey(KeyCode::G), "on remap")
        .When(MenuReady("Pause_Remap"), play.Look("pause_remap" + suffix), "the remap page");
}

std::vector<Screen> Screens()
{
    std::vector<Screen> screens;
    screens.push_back({"splash", "EntryLevel", [](LayoutPlay& play) {
                                                      ToTheDeviceChoice(play);
                           play.After(2, play.Look("splash_first_choice"))
                               .After(2, TapKey(KeyCode::W))
                               .When(Navigable, play.Look("splash_second_choice"), "the other choice")
                               .After(2, TapKey(KeyCode::S))
                               .When(Navigable, TapKey(KeyCode::G), "back on the keyboard")
                               .When(MenuReady("Player2_Init"), play.Look("splash_player2"), "player 2's menu");
                       }});
    const struct
    {
        const char* name;
        float x;
    } stands[] = {{"play", 0.0f}, {"quit", 8.0f}, {"options", 4.0f}, {"how_to_play", -11.0f}, {"credits", 11.5f}};
    for (const auto& stand : stands)
    {
        const std::string name = stand.name;
        const float x = stand.x;
        screens.push_back({"lobby_popup_" + name, "LobbyMainMenu", [name, x](LayoutPlay& play) {
                               StandPopup(play, name.c_str(), x);
                           }});
    }
    const struct
    {
        const char* menu;
        float x;
    } menus[] = {{"PlaythroughSelect", 0.0f}, {"QuitConfirm", 8.0f}, {"Options", 4.0f}, {"HowToPlay", -11.0f},
                 {"Credits", 11.5f}};
    for (const auto& menu : menus)
    {
        const std::string name = menu.menu;
        const float x = menu.x;
        screens.push_back({"lobby_" + name, "LobbyMainMenu", [name, x](LayoutPlay& play) {
                                                              OpenStandMenu(play, x, name);
                               if (name == "PlaythroughSelect")
                                   play.After(2, TapKey(KeyCode::D))
                                       .When(Navigable, TapKey(KeyCode::G), "on quick play")
                                       .When(MenuReady("Quickplay"), play.Look("lobby_Quickplay"), "quick play");
                               if (name == "Options")
                                   play.After(2, TapKey(KeyCode::S))
                                       .When(Navigable, TapKey(KeyCode::S), "on master volume")
                                       .When(Navigable, TapKey(KeyCode::S), "on music volume")
                                       .When(Navigable, TapKey(KeyCode::S), "on effects volume")
                                       .When(Navigable, play.Look("lobby_Options_selected"), "a slider selected");
                           }});
    }
    for (const char* code : {"BB", "DD", "FF", "MM", "RR", "TT"})
    {
        const std::string c = code;
        screens.push_back({"comic_" + c, "Comic_" + c,
                           [c](LayoutPlay& play) { ComicSpeech(play, c); }});
    }
    // The comic whose pages differ from one another: its demo's pages.
    screens.push_back({"comic_FF_pages", "Comic_FF", [](LayoutPlay& play) { ComicPages(play, "FF"); }});
    for (const char* code : {"DD", "FF", "MM", "RR", "TT"})
    {
        const std::string c = code;
        screens.push_back({"brochure_" + c, "Instructions_" + c,
                           [c](LayoutPlay& play) { Brochure(play, c); }});
    }
    // The hotel's first round with its door signs up and the countdown
    // running, and the comic's first task.
    screens.push_back({"game_RoomRental", "RoomRental", [](LayoutPlay& play) {
                           play.When(
                                   [](ScriptedPlay& p) {
                                       // The luggage comes out with the signs.
                                       GameObject* luggage = p.Find("LuggageGirl");
                                       return p.Frame() > 3 && luggage != nullptr && luggage->active;
                                   },
                                   [](ScriptedPlay&) {}, "the door signs shown")
                               .After(80, play.Look("game_RoomRental"));
                       }});
    screens.push_back({"comic_RR_tutorial", "Comic_RR", [](LayoutPlay& play) {
                           play.When(
                                   [](ScriptedPlay& p) {
                                       GameObject* task = p.Find("InstructionSet1");
                                       return p.Frame() > 3 && task != nullptr && task->active;
                                   },
                                   [](ScriptedPlay&) {}, "the staff's task shown")
                               .After(60, play.Look("comic_RR_tutorial"));
                       }});
    // The wedding hall once both players stand, and its comic's first play page.
    screens.push_back({"bouquet_hall", "Bouquet", [](LayoutPlay& play) { play.At(60, play.Look("bouquet_hall")); }});
    screens.push_back({"comic_BB_play", "Comic_BB", [](LayoutPlay& play) {
                           play.When(
                                   [](ScriptedPlay& p) {
                                       GameObject* comic = p.Find("Comic");
                                       return comic != nullptr &&
                                              comic->GetBehaviour<InstructionPage>()->currentPage == 1;
                                   },
                                   [](ScriptedPlay&) {}, "the first play page")
                               .After(40, play.Look("comic_BB_play"));
                       }});
    screens.push_back({"pause_window", "FoodFight", [](LayoutPlay& play) {
                           PauseMenus(play, "");
                       }});
    // Full screen is the X display's whole 1920 x 1080: only a window under
    // X with a window manager gets there (the offscreen driver keeps its
    // size; without a manager the window stays as it was while SDL reports
    // the display's size). tests/xvfb/run.sh starts one under HV_XVFB_WM.
    screens.push_back({"pause_fullscreen", "FoodFight", [](LayoutPlay& play) {
                           const char* manager = std::getenv("HV_XVFB_WM");
                           const char* driver = std::getenv("SDL_VIDEODRIVER");
                           if (driver == nullptr || std::string(driver) != "x11" || manager == nullptr ||
                               *manager == '\0')
                               GTEST_SKIP() << "full screen needs a window under X with a window manager";
                           play.At(20, TapKey(KeyCode::F11))
                               .When(
                                   [](ScriptedPlay&) {
                                       int w = 0;
                                       int h = 0;
                                       GraphicsSystem::GetClientSize(w, h);
                                       return w == 1920 && h == 1080;
                                   },
                                   [](ScriptedPlay&) {}, "the window filling the display");
                           PauseMenus(play, "_fullscreen");
                       }});
    // The elevator after six ties, each bar with both badges: the widest
    // pair beside every game's name.
    screens.push_back({"elevator_ties", "TransitionLevel", [](LayoutPlay& play) {
                           play.At(2, [](ScriptedPlay&) {
                               SetLevelOrder(MiniGameId::Bouquet, MiniGameId::ZuvuzEruv, MiniGameId::ZaredErazezor,
                                             MiniGameId::ZoduDarir, MiniGameId::DuveZiradi, MiniGameId::DovuveZaride);
                               for (int id = 0; id < LevelTransition::BarCount; ++id)
                                   RecordGameResult(PlaythroughOrder[id], 2);
                               LevelManagerSystem::Get()->LoadLevel("TransitionLevelv2");
                           });
                           play.When(
                               [](ScriptedPlay& p) {
                                   return p.Frame() > 2 && PlayProbes::ElevatorChoosing(p) &&
                                          PlayProbes::BehaviourOf<LevelTransition>(p, "Elevator Scene")->badgeGrown;
                               },
                               play.Look("elevator_ties", [] { ExpectBadgesBesideTheNames(DrawnFrame()); }),
                               "the elevator's choice");
                       }});
    return screens;
}

class ScreenLayout : public testing::TestWithParam<Screen>
{
};

TEST_P(ScreenLayout, EveryTextIsInsideTheWindowAndInFront)
{
    const Screen& screen = GetParam();
    LayoutPlay play(screen.entry);
    screen.script(play);
    play.After(1, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScreenLayout, testing::ValuesIn(Screens()),
                         [](const testing::TestParamInfo<Screen>& info) { return info.param.name; });
}
