// Level loading and switching, and the level manager's start-up.
#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "menus/MenuSystem.h"
#include "platform/FileSystem.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{
// A level of count root objects, every fifth with two children, in the form
// the writer produces.
std::string LevelText(int count)
{
    const std::string matrix =
        R"(Size="9" elem0="1" elem1="0" elem2="0" elem3="0" elem4="1" elem5="0" elem6="0" elem7="0" elem8="1")";
    auto object = [&](const std::string& name, float x, const std::string& children, int childCount) {
        return "<GameObject><Name>" + name + "</Name><Active>true</Active><Tag>Prop</Tag><Transform>" +
               "<GlobalPosition X=\"" + std::to_string(x) + "\" Y=\"1\"/><LocalPosition X=\"" + std::to_string(x) +
               "\" Y=\"1\"/><Scale X=\"1\" Y=\"1\"/><Rotation>15</Rotation><LinearMap " + matrix +
               "/><LinearMapInverse " + matrix + "/><TransMat " + matrix +
               "/><SpriteScale X=\"100\" Y=\"100\"/><Children Count=\"" + std::to_string(childCount) + "\">" +
               children + "</Children></Transform><Components Count=\"0\"/><Behaviors Count=\"0\"/></GameObject>";
    };
    std::string text = "<Level><LevelData Name=\"Bench\" Size=\"" + std::to_string(count) + "\"/>";
    for (int i = 0; i < count; ++i)
    {
        const bool parent = i % 5 == 0;
        const std::string children = parent ? object("Leaf", 0.5f, "", 0) + object("Leaf", -0.5f, "", 0) : "";
        text += object("Object" + std::to_string(i), static_cast<float>(i), children, parent ? 2 : 0);
    }
    return text + "</Level>";
}

void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A scratch game folder with a level order of levelCount levels: the entry
// and error levels of bigCount objects, the others of smallCount; the engine
// holds the services a switch touches. One per process, since the services
// are process-wide and the document cache keeps every path it was given.
class Scratch
{
public:
    Scratch(int levelCount, int bigCount, int smallCount)
    {
        original = fs::current_path();
        char pattern[] = "/tmp/hv_bench_levels_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "Data/Levels");
        fs::current_path(root);
        setenv("HOME", root.c_str(), 1);
        const std::string big = LevelText(bigCount);
        const std::string small = LevelText(smallCount);
        std::string order = "<LevelOrder>";
        for (int i = 0; i < levelCount; ++i)
        {
            const std::string name = i == 0 ? "EntryLevel" : i == 1 ? "ErrorLevel" : "Level" + std::to_string(i);
            WriteFile(root / "Data/Levels" / (name + ".xml"), i < 2 ? big : small);
            order += "<Level label=\"" + name + "\" filename=\"" + name + "\"/>";
        }
        WriteFile(root / LevelManagerSystem::LevelOrderPath, order + "</LevelOrder>");

        engine = std::make_unique<Engine>();
        engine->AddSystem<Messaging>();
        engine->AddSystem<FileSystem>();
        levels = engine->AddSystem<LevelManagerSystem>();
        engine->AddSystem<MenuSystem>();
        engine->AddSystem<ObjectManager>();
        // The level order's relative path may be cached from an earlier run.
        ReloadDocuments();
        levels->Initialize();
    }

    ~Scratch()
    {
        engine.reset();
        fs::current_path(original);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Every document read again from disk, as the first fetch of a run does.
    void ReloadDocuments()
    {
        FileSystem::FetchDocument(LevelManagerSystem::LevelOrderPath)->LoadFile(LevelManagerSystem::LevelOrderPath);
        for (const auto& [label, record] : levels->GetLevelTable())
            record.document->LoadFile((LevelsFolder + record.file + ".xml").c_str());
    }

    fs::path original;
    fs::path root;
    std::unique_ptr<Engine> engine;
    LevelManagerSystem* levels = nullptr;
};

Scratch& Game()
{
    static Scratch scratch(40, 500, 100);
    return scratch;
}
} // namespace

// A request and the switch to a level of 500 root objects (600 with the
// children): the check, the reset of the previous copy, the reader.
static void BM_SwitchToLevelOf500Objects(benchmark::State& state)
{
    Scratch& scratch = Game();
    for (auto _ : state)
    {
        scratch.levels->LoadLevel("EntryLevel");
        scratch.levels->EarlyUpdate();
        benchmark::DoNotOptimize(ObjectManager::Get()->GetCreatedObjects().size());
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_SwitchToLevelOf500Objects)->Unit(benchmark::kMillisecond);

// The reader alone on a checked document of 500 objects, and the reset that
// clears them.
static void BM_LoadLevelObjects500(benchmark::State& state)
{
    Scratch& scratch = Game();
    tinyxml2::XMLDocument* document = scratch.levels->GetLevelTable().at("EntryLevel").document;
    for (auto _ : state)
    {
        FileSystem::LoadLevelObjects(document);
        ObjectManager::Get()->ResetSystem();
    }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(BM_LoadLevelObjects500)->Unit(benchmark::kMillisecond);

// Start-up of the level manager with a 40-level order (two levels of 500
// objects, 38 of 100): every level file is parsed and the table built, as on
// the first run.
static void BM_StartUpWith40Levels(benchmark::State& state)
{
    Scratch& scratch = Game();
    for (auto _ : state)
    {
        scratch.ReloadDocuments();
        LevelManagerSystem fresh;
        fresh.Initialize();
        benchmark::DoNotOptimize(fresh.GetLevelTable().size());
    }
}
BENCHMARK(BM_StartUpWith40Levels)->Unit(benchmark::kMillisecond);
