// Every shipped level and prefab, read by the running program and written
// again, gives the bytes kept in tests/data/stored-form: a change to how any
// component or behaviour stores its fields (key order, number format, a
// default for a missing element) shows here as the first file that differs.
// The shipped files themselves are sparser than what the program writes (the
// level tools leave defaults out), so the kept copies are the program's own
// writing of them. After a deliberate change to a shipped file or to a
// stored form, HV_UPDATE_STORED_FORM=1 writes the kept copies anew.
#include "harness/ScriptedPlay.h"

#include "platform/FileSystem.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped files of one folder, by name without ".xml"; the level order
// is no level.
std::vector<std::string> ShippedNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".xml" && entry.path().stem() != "LevelOrder")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Compares what the run wrote with the kept copy, or replaces the copy.
void CheckWritten(const fs::path& written, const fs::path& kept, const std::string& what)
{
    if (std::getenv("HV_UPDATE_STORED_FORM") != nullptr)
    {
        fs::create_directories(kept.parent_path());
        fs::copy_file(written, kept, fs::copy_options::overwrite_existing);
        return;
    }
    ASSERT_TRUE(fs::exists(kept)) << what << " has no kept copy (HV_UPDATE_STORED_FORM=1 writes one)";
    EXPECT_EQ(ReadFile(written), ReadFile(kept)) << what << " is written differently from its kept copy";
}
} // namespace

TEST(StoredForm, EveryShippedLevelAndPrefabIsWrittenAsItsKeptCopy)
{
    const fs::path shipped = fs::current_path() / "Data";
    const fs::path kept = fs::current_path() / "tests/data/stored-form";
    const std::vector<std::string> levels = ShippedNames(shipped / "Levels");
    const std::vector<std::string> prefabs = ShippedNames(shipped / "Prefabs");
    ASSERT_FALSE(levels.empty());
    ASSERT_FALSE(prefabs.empty());

    ScriptedPlay play;
    play.Data(); // the run writes into a copy of the shipped folders
    play.At(1, [&](ScriptedPlay& p) {
        for (const std::string& level : levels)
        {
            LevelManagerSystem::Get()->ResetSystemsAndViews();
            FileSystem::LoadLevelObjects(FileSystem::FetchDocument(LevelsFolder + level + ".xml"));
            ASSERT_TRUE(FileSystem::SaveLevel(level)) << level;
            CheckWritten(fs::path(p.Data().Root()) / "Data/Levels" / (level + ".xml"),
                         kept / "Levels" / (level + ".xml"), "level " + level);
        }
        LevelManagerSystem::Get()->ResetSystemsAndViews();
        for (const std::string& prefab : prefabs)
        {
            GameObject* templateObject = FileSystem::LoadPrefab(prefab);
            ASSERT_NE(templateObject, nullptr) << prefab;
            EXPECT_TRUE(FileSystem::SavePrefab(prefab, templateObject)) << prefab;
            ObjectManager::Get()->DestroyTemplate(templateObject);
            CheckWritten(fs::path(p.Data().Root()) / "Data/Prefabs" / (prefab + ".xml"),
                         kept / "Prefabs" / (prefab + ".xml"), "prefab " + prefab);
        }
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}
