// Whole frames of the game as a player sees them: the real program through
// the scripted-play harness on the shipped Data/, drawn (the rasteriser fills
// every pixel) in its 1280 x 720 window, at a fixed frame time of 1/60 s with
// no wait, so a frame lasts what its work takes. A frame is timed from its
// start to the next frame's start (the swap included).
// - GameFrames/Flow: start-up, the splash screen until both players chose the
//   keyboard, the lobby with both players walking (right, then left), the
//   first page of a comic, the instruction pages and the game level a quick
//   play leads to.
// - GameFrames/FoodFight: Zodu Darir's comic on its first demo panel with
//   both demo players walking, then the restaurant, standing and with both
//   players walking.
// - GameFrames/Bouquet: Bouquet's comic on its first play page with both
//   players running, then the wedding hall, standing and with both players
//   running.
// - GameFrames/Elevator: the elevator scene between two games of a campaign.
// - GameFrames/MakeUpMayhem: the make-up game's salon with both hands moving.
// - GameFrames/TowelTime: the towel game's hotel, both players walking and
//   the guests on their way.
// - GameFrames/DanceOff: the dance-off's stage as its intro begins.
// Each screen reports its median and slowest frame in milliseconds (16.7 is
// 60 frames per second), and the median processor time a frame took over all
// the process's threads (<screen>_cpu_median, in milliseconds: the
// rasteriser's threads and the main one), which a busy machine moves far less
// than the wall-clock times; switch_<level> is the frame in which the level was
// switched to (the load included); resident_MB is the process's resident
// size on the splash screen, with its breakdown (rss_*, textures*; set
// HV_LIST_TEXTURES to list every upload on standard error). Run from the worktree root, with
// LP_NUM_THREADS=4 for the software rasteriser's four threads, and
// --benchmark_repetitions=5 on a busy machine.
#include "harness/FrontEndSteps.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "gameplay/Playthrough.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "screens/InstructionPage.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <vector>

using namespace FrontEndSteps;

namespace
{
using GameBench::Clock;

double ProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// What a run timed: the start of every frame and what each frame showed.
struct FrameLog
{
    std::map<int, Clock::time_point> starts;
    std::map<int, double> cpuStarts; // the process's processor time, milliseconds
    std::map<int, std::string> screens; // the screen being timed, by frame
    std::map<int, std::string> levels;  // the level at the frame's end
    std::string screen;                 // set by the script as it goes
    double residentMegabytes = 0.0;

    void Attach(ScriptedPlay& play)
    {
        play.EveryFrame([this](ScriptedPlay& p) {
            starts[p.Frame()] = Clock::now();
            cpuStarts[p.Frame()] = ProcessCpuMilliseconds();
        });
        play.AtFrameEnd([this](ScriptedPlay& p) {
            // A window's swap waits for the rasteriser to finish the frame;
            // the offscreen one returns at once, so the frame waits here.
            glFinish();
            levels[p.Frame()] = p.LevelLabel();
            if (!screen.empty())
                screens[p.Frame()] = screen;
        });
    }

    void Report(benchmark::State& state) const
    {
        std::map<std::string, std::vector<double>> frames;
        std::map<std::string, std::vector<double>> cpu;
        std::string previous;
        for (const auto& [frame, level] : levels)
        {
            const auto start = starts.find(frame);
            const auto next = starts.find(frame + 1);
            if (start == starts.end() || next == starts.end())
            {
                previous = level;
                continue;
            }
            const double ms = GameBench::Milliseconds(start->second, next->second);
            if (level != previous && frame > 1)
                frames["switch_" + level].push_back(ms);
            else if (const auto tagged = screens.find(frame); tagged != screens.end())
            {
                frames[tagged->second].push_back(ms);
                cpu[tagged->second].push_back(cpuStarts.at(frame + 1) - cpuStarts.at(frame));
            }
            previous = level;
        }
        for (auto& [name, times] : frames)
        {
            std::sort(times.begin(), times.end());
            if (name.rfind("switch_", 0) == 0)
            {
                state.counters[name] = times.back();
                continue;
            }
            state.counters[name + "_median"] = times[times.size() / 2];
            state.counters[name + "_slowest"] = times.back();
            std::vector<double>& processor = cpu[name];
            std::sort(processor.begin(), processor.end());
            state.counters[name + "_cpu_median"] = processor[processor.size() / 2];
        }
        if (residentMegabytes > 0.0)
            state.counters["resident_MB"] = residentMegabytes;
    }
};

ScriptedPlay::Options Drawn(int maxFrames)
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 60.0f;
    options.maxFrames = maxFrames;
    options.drawFrames = true;
    return options;
}

ScriptedPlay::Action Screen(FrameLog& log, const char* name)
{
    return [&log, name](ScriptedPlay&) { log.screen = name; };
}

// Both players on the move towards each other (player 1 right, player 2
// left), their frames logged as `name`; and both standing again, unlogged.
ScriptedPlay::Action BothMoving(FrameLog& log, const char* name)
{
    return [&log, name](ScriptedPlay& p) {
        log.screen = name;
        p.KeyDown(KeyCode::D);
        p.KeyDown(KeyCode::LeftArrow);
    };
}

ScriptedPlay::Action BothStanding(FrameLog& log)
{
    return [&log](ScriptedPlay& p) {
        log.screen = "";
        p.KeyUp(KeyCode::D);
        p.KeyUp(KeyCode::LeftArrow);
    };
}
}

static void BM_GameFramesFlow(benchmark::State& state)
{
    for (auto _ : state)
    {
        FreshFrontEnd();
        FrameLog log;
        ScriptedPlay play(Drawn(8000));
        log.Attach(play);
        log.screen = "splash";
        play.At(150, [&log, &state](ScriptedPlay&) {
                const GameBench::Memory memory = GameBench::MeasureMemory();
                log.residentMegabytes = memory.residentMegabytes;
                for (const auto& [kind, megabytes] : memory.residentByKind)
                    state.counters["rss_" + kind + "_MB"] = megabytes;
                GameBench::ReportTextures(state);
            })
            .At(192, Press(KeyCode::Space))
            .When(MenuOpen("Player1_Init"), [](ScriptedPlay&) {}, "player 1's device")
            .When(MenusReady, Press(KeyCode::Return), "player 1 on the keyboard")
            .When(MenuOpen("Player2_Init"), [](ScriptedPlay&) {}, "player 2's device")
            .When(MenusReady, Press(KeyCode::Return), "player 2 on the keyboard")
            .When(PlayProbes::InLabel("LevelMainMenu"), Screen(log, ""), "the lobby")
            .After(10,
                   [&log](ScriptedPlay& p) {
                       log.screen = "lobby_walking";
                       p.KeyDown(KeyCode::D);
                       p.KeyDown(KeyCode::RightArrow);
                   })
            .After(90,
                   [](ScriptedPlay& p) {
                       p.KeyUp(KeyCode::D);
                       p.KeyUp(KeyCode::RightArrow);
                       p.KeyDown(KeyCode::A);
                       p.KeyDown(KeyCode::LeftArrow);
                   })
            .After(90,
                   [&log](ScriptedPlay& p) {
                       log.screen = "";
                       p.KeyUp(KeyCode::A);
                       p.KeyUp(KeyCode::LeftArrow);
                       p.KeyDown(KeyCode::D);
                   })
            .When(PlayStandLit, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the play stand")
            .After(4, Press(KeyCode::G))
            .When(MenuOpen("PlaythroughSelect"), [](ScriptedPlay&) {}, "the playthrough menu")
            .When(MenusReady, Press(KeyCode::RightArrow), "the menu ready")
            .When(MenusReady, Press(KeyCode::Return), "on Quickplay")
            .When(MenuOpen("Quickplay"), [](ScriptedPlay&) {}, "quick play")
            .When(MenusReady, Press(KeyCode::Return), "on the first game")
            .When(MenusReady, Press(KeyCode::DownArrow), "ticked")
            .When(MenusReady, Press(KeyCode::Return), "on play")
            .When(PlayProbes::InLabel("Comic_FF"), Screen(log, "comic_page"), "the comic")
            .After(120, [&log](ScriptedPlay& p) {
                log.screen = "";
                p.Tap(KeyCode::Escape);
            })
            .After(30, Press(KeyCode::Escape))
            .When(PlayProbes::InLabel("Instructions_FF"), Screen(log, "instructions"), "the instruction pages")
            .After(60, Press(KeyCode::Return))
            .After(14, Press(KeyCode::Return))
            .When([](ScriptedPlay& p) { return p.LevelLabel() == "FoodFight"; }, Screen(log, "game_FoodFight"),
                  "the game")
            .After(120, [](ScriptedPlay& p) { p.Stop(); });
        if (!GameBench::Quietly(play))
        {
            state.SkipWithError("the run did not reach the game");
            return;
        }
        log.Report(state);
    }
}
BENCHMARK(BM_GameFramesFlow)->Iterations(1)->Unit(benchmark::kSecond);

// Zodu Darir's leg in play: the comic's first demo panel with both demo
// players walking, then the restaurant standing and with both players
// walking past each other while the guests wait.
static void BM_GameFramesFoodFight(benchmark::State& state)
{
    for (auto _ : state)
    {
        FreshFrontEnd();
        FrameLog log;
        ScriptedPlay play(Drawn(3000));
        log.Attach(play);
        PlayProbes::PlayComicOf(play, MiniGameId::ZoduDarir, "Comic_FF")
            // After the page's fade from black, on the held demo panel.
            .When(PlayProbes::InLabel("Comic_FF"), [](ScriptedPlay&) {}, "the comic")
            .After(40, BothMoving(log, "comic_demo_walking"))
            .After(120, BothStanding(log))
            .After(2, Press(KeyCode::Escape))
            .After(30, Press(KeyCode::Escape))
            .When(PlayProbes::InLabel("Instructions_FF"), [](ScriptedPlay&) {}, "the instruction pages")
            .After(60, Press(KeyCode::Return))
            .After(14, Press(KeyCode::Return))
            .When(PlayProbes::InLabel("FoodFight"), Screen(log, "game_FoodFight_standing"), "the restaurant")
            .After(120, BothMoving(log, "game_FoodFight_walking"))
            .After(120, BothStanding(log))
            .After(1, [](ScriptedPlay& p) { p.Stop(); });
        if (!GameBench::Quietly(play))
        {
            state.SkipWithError("the run did not reach the restaurant");
            return;
        }
        log.Report(state);
    }
}
BENCHMARK(BM_GameFramesFoodFight)->Iterations(1)->Unit(benchmark::kSecond);

// Bouquet's leg in play: the comic's first play page with both players
// running, then the wedding hall standing and with both players running
// past each other while the bouquet flies.
static void BM_GameFramesBouquet(benchmark::State& state)
{
    for (auto _ : state)
    {
        FreshFrontEnd();
        FrameLog log;
        ScriptedPlay play(Drawn(3000));
        log.Attach(play);
        PlayProbes::PlayComicOf(play, MiniGameId::Bouquet, "Comic_BB")
            .When(PlayProbes::InLabel("Comic_BB"), [](ScriptedPlay&) {}, "the comic")
            // The story page's four views, its fade, and the play page's fade from black.
            .When(
                [](ScriptedPlay& p) {
                    GameObject* comic = p.Find("Comic");
                    return comic != nullptr && comic->GetBehaviour<InstructionPage>()->currentPage == 1;
                },
                [](ScriptedPlay&) {}, "the comic's play page")
            .After(40, BothMoving(log, "comic_play_running"))
            .After(60, BothStanding(log))
            .After(2, Press(KeyCode::Escape))
            .After(30, Press(KeyCode::Escape))
            .When(PlayProbes::InLabel("BouquetBlitz"), Screen(log, "game_Bouquet_standing"), "the hall")
            .After(120, BothMoving(log, "game_Bouquet_running"))
            .After(60, BothStanding(log))
            .After(1, [](ScriptedPlay& p) { p.Stop(); });
        if (!GameBench::Quietly(play))
        {
            state.SkipWithError("the run did not reach the wedding hall");
            return;
        }
        log.Report(state);
    }
}
BENCHMARK(BM_GameFramesBouquet)->Iterations(1)->Unit(benchmark::kSecond);

static void BM_GameFramesElevator(benchmark::State& state)
{
    for (auto _ : state)
    {
        FreshFrontEnd();
        FrameLog log;
        ScriptedPlay play(Drawn(2000));
        log.Attach(play);
        play.At(5,
                [](ScriptedPlay&) {
                    SetLevelOrder(0, 1, 2, 3, 4, 5);
                    RecordGameResult(MiniGameId::Bouquet, 1);
                    LevelManagerSystem::Get()->LoadLevel("TransitionLevelv2");
                })
            .When(PlayProbes::InLabel("TransitionLevelv2"), Screen(log, "elevator"), "the elevator")
            .After(240, [](ScriptedPlay& p) { p.Stop(); });
        if (!GameBench::Quietly(play))
        {
            state.SkipWithError("the run did not reach the elevator");
            return;
        }
        log.Report(state);
    }
}
BENCHMARK(BM_GameFramesElevator)->Iterations(1)->Unit(benchmark::kSecond);

namespace
{
// One game's level as a one-game quick play of it starts it: its frames from
// the first one drawn for the given count, with keys held down from the
// tenth when the screen has its players walking.
void GameScreen(benchmark::State& state, int game, const char* label, const char* what, int frames,
                std::vector<KeyCode> held = {})
{
    const std::string screen = std::string("game_") + label;
    for (auto _ : state)
    {
        FreshFrontEnd();
        FrameLog log;
        ScriptedPlay play(Drawn(frames + 500));
        log.Attach(play);
        // The one-game playthrough, loaded straight into the game's level.
        PlayProbes::PlayComicOf(play, game, label)
            .When(PlayProbes::InLabel(label), Screen(log, screen.c_str()), what)
            .After(10,
                   [held](ScriptedPlay& p) {
                       for (const KeyCode key : held)
                           p.KeyDown(key);
                   })
            .After(frames - 10, [](ScriptedPlay& p) { p.Stop(); });
        if (!GameBench::Quietly(play))
        {
            state.SkipWithError((std::string("the run did not reach ") + what).c_str());
            return;
        }
        log.Report(state);
    }
}
} // namespace

// The make-up game's salon, both hands moving.
static void BM_GameFramesMakeUpMayhem(benchmark::State& state)
{
    GameScreen(state, MiniGameId::DovuveZaride, "MakeUpMayhem", "the salon", 250, {KeyCode::W, KeyCode::RightArrow});
}
BENCHMARK(BM_GameFramesMakeUpMayhem)->Iterations(1)->Unit(benchmark::kSecond);

// The towel game's hotel, both players walking.
static void BM_GameFramesTowelTime(benchmark::State& state)
{
    GameScreen(state, MiniGameId::ZuvuzEruv, "TowelTime", "the hotel", 240, {KeyCode::D, KeyCode::LeftArrow});
}
BENCHMARK(BM_GameFramesTowelTime)->Iterations(1)->Unit(benchmark::kSecond);

// The room-rental game's first round as a player sees it: the guests walking
// in, the door signs, the countdown and the guests walking to their rooms.
static void BM_GameFramesRoomRental(benchmark::State& state)
{
    GameScreen(state, MiniGameId::DuveZiradi, "RoomRental", "the room-rental hotel", 900);
}
BENCHMARK(BM_GameFramesRoomRental)->Iterations(1)->Unit(benchmark::kSecond);

// The dance-off's stage as a quick play starts it: the opening pause and the
// announcer's first lines over the crowd and the spotlights' masks.
static void BM_GameFramesDanceOff(benchmark::State& state)
{
    GameScreen(state, MiniGameId::ZaredErazezor, "DiscoDanceoff", "the dance-off", 240);
}
BENCHMARK(BM_GameFramesDanceOff)->Iterations(1)->Unit(benchmark::kSecond);
