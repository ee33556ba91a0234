// The shipped Data/ as a whole, as the program will meet it: every label of
// the level order loads its own level, every file the data or the code names
// is there under its exact name, no catalogued picture shares its file name
// with another, every comic leads to a label of the order, and
// every sprite wakes on an animation it has. A new level, prefab or picture
// is audited the day it lands.
#include "harness/ScriptedPlay.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct OrderEntry
{
    std::string label;
    std::string file;
};

std::vector<OrderEntry> ShippedOrder()
{
    std::vector<OrderEntry> entries;
    tinyxml2::XMLDocument order;
    if (order.LoadFile("Data/Levels/LevelOrder.xml") != tinyxml2::XML_SUCCESS || order.RootElement() == nullptr)
        return entries;
    for (const tinyxml2::XMLElement* level = order.RootElement()->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level"))
        if (level->Attribute("label") != nullptr && level->Attribute("filename") != nullptr)
            entries.push_back({level->Attribute("label"), level->Attribute("filename")});
    return entries;
}

// Every level and prefab file shipped.
std::vector<fs::path> ShippedDocuments()
{
    std::vector<fs::path> documents;
    for (const char* folder : {"Data/Levels", "Data/Prefabs"})
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".xml" && entry.path().filename() != "LevelOrder.xml")
                documents.push_back(entry.path());
    std::sort(documents.begin(), documents.end());
    return documents;
}

// Calls visit with every element of the document, depth first.
void EachElement(const tinyxml2::XMLElement* element, const std::function<void(const tinyxml2::XMLElement&)>& visit)
{
    for (; element != nullptr; element = element->NextSiblingElement())
    {
        visit(*element);
        EachElement(element->FirstChildElement(), visit);
    }
}

// What a name from data or code finds on disk: the file itself, a file only
// a case-folding match finds, or nothing.
std::string Finding(const std::string& path)
{
    if (fs::exists(path))
        return "";
    const std::string resolved = FileSystem::ResolvePath(path);
    if (resolved != path && fs::exists(resolved))
        return "\"" + path + "\" is found only by case folding, as \"" + resolved + "\"";
    return "\"" + path + "\" is not there";
}

bool NamesAFile(const std::string& value)
{
    static const char* const extensions[] = {".png", ".PNG", ".jpg", ".wav", ".ogg", ".ttf", ".TTF", ".xml"};
    if (value.rfind("Data/", 0) != 0 || value.find_first_of(" \t\n\r\"") != std::string::npos)
        return false;
    for (const char* extension : extensions)
    {
        const std::string tail = extension;
        if (value.size() > tail.size() + 5 && value.compare(value.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

// Every string literal of text that names a file under Data/.
std::vector<std::string> NamedFiles(const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t at = text.find("\"Data/"); at != std::string::npos; at = text.find("\"Data/", at + 1))
    {
        const std::size_t end = text.find('"', at + 1);
        if (end == std::string::npos)
            break;
        const std::string literal = text.substr(at + 1, end - at - 1);
        if (NamesAFile(literal))
            names.push_back(literal);
    }
    return names;
}
}

TEST(ContentAudit, EveryLabelOfTheLevelOrderLoadsItsOwnLevel)
{
    const std::vector<OrderEntry> order = ShippedOrder();
    ASSERT_GE(order.size(), 2u);
    std::set<std::string> files;
    for (const OrderEntry& entry : order)
        files.insert(entry.file);
    for (const std::string& file : files)
    {
        tinyxml2::XMLDocument level;
        ASSERT_EQ(level.LoadFile(("Data/Levels/" + file + ".xml").c_str()), tinyxml2::XML_SUCCESS) << file;
        try
        {
            FileSystem::ValidateLevel(&level, file);
        }
        catch (const FileSystem::Validity& validity)
        {
            ADD_FAILURE() << file << ".xml has no usable " << validity.name << ": it would load the error level";
            continue;
        }
        // Its first frames in the running program, started as the entry level.
        ScriptedPlay play;
        std::vector<TestData::LevelEntry> entries{{"EntryLevel", file}};
        for (const OrderEntry& entry : order)
            if (entry.label != "EntryLevel")
                entries.push_back({entry.label, entry.file});
        play.Data().WriteLevelOrder(entries);
        play.Settings().maxFrames = 10;
        play.At(4, [file](ScriptedPlay& p) {
            EXPECT_EQ(p.LevelFile(), file);
            p.Stop();
        });
        EXPECT_TRUE(play.Run()) << file;
    }
}

TEST(ContentAudit, EveryFileTheDataNamesIsThereUnderItsExactName)
{
    std::vector<std::string> problems;
    int named = 0;
    for (const fs::path& path : ShippedDocuments())
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(path.string().c_str()), tinyxml2::XML_SUCCESS) << path;
        EachElement(document.RootElement(), [&](const tinyxml2::XMLElement& element) {
            std::vector<std::string> values;
            if (element.GetText() != nullptr)
                values.emplace_back(element.GetText());
            for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a != nullptr; a = a->Next())
                values.emplace_back(a->Value());
            for (const std::string& value : values)
                if (NamesAFile(value))
                {
                    ++named;
                    if (const std::string finding = Finding(value); !finding.empty())
                        problems.push_back(path.generic_string() + ": " + finding);
                }
        });
    }
    EXPECT_GT(named, 50);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// The paths the code spells out whole ("Data/Assets/Menus/keyboard.png");
// the Parts' own "Data/PreFabs/" spelling of the prefab folder is the
// resolver's to find.
TEST(ContentAudit, EveryFileTheCodeNamesIsThereUnderItsExactName)
{
    std::vector<std::string> problems;
    int named = 0;
    for (const char* folder :
         {"engine", "platform", "scene", "graphics", "physics", "audio", "menus", "gameplay", "screens", "minigames",
          "editor", "program"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        {
            if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (const std::string& path : NamedFiles(text))
            {
                if (path.rfind("Data/PreFabs/", 0) == 0)
                    continue;
                ++named;
                if (const std::string finding = Finding(path); !finding.empty())
                    problems.push_back(entry.path().generic_string() + ": " + finding);
            }
        }
    EXPECT_GT(named, 20);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// The texture catalogue is keyed by file name: a catalogued picture that
// shares its name with another picture could be either. (Pictures loaded by
// path alone may share a name: the menus' "bg.png" and a brochure's.)
TEST(ContentAudit, NoCataloguedPictureSharesItsFileNameWithAnother)
{
    std::map<std::string, std::vector<std::string>> byName;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("Data/Assets"))
    {
        const std::string extension = entry.path().extension().string();
        if (extension == ".png" || extension == ".PNG" || extension == ".jpg")
            byName[entry.path().filename().string()].push_back(entry.path().generic_string());
    }
    tinyxml2::XMLDocument catalogue;
    ASSERT_EQ(catalogue.LoadFile("Data/Assets/Animator.xml"), tinyxml2::XML_SUCCESS);
    int catalogued = 0;
    for (const tinyxml2::XMLElement* entry = catalogue.RootElement()->FirstChildElement(); entry != nullptr;
         entry = entry->NextSiblingElement())
    {
        const std::string element = entry->Name();
        if (element.rfind("TextureData", 0) != 0 || element == "TextureLibraryData")
            continue;
        const std::string index = element.substr(std::string("TextureData").size());
        const char* name = entry->Attribute(("ImageName" + index).c_str());
        const char* path = entry->Attribute(("PathName" + index).c_str());
        if (name == nullptr || path == nullptr)
            continue;
        ++catalogued;
        const std::vector<std::string>& paths = byName[name];
        EXPECT_EQ(paths, std::vector<std::string>{path})
            << name << " is catalogued for " << path << " but " << paths.size() << " pictures bear that name";
    }
    EXPECT_GT(catalogued, 10);
}

// A comic's next level and a level's sprite animations are names the
// program looks up while it runs: a wrong one shows only when a player gets
// there.
TEST(ContentAudit, EveryComicLeadsToALabelAndEverySpriteWakesOnAnAnimationItHas)
{
    std::set<std::string> labels;
    for (const OrderEntry& entry : ShippedOrder())
        labels.insert(entry.label);
    int comics = 0;
    for (const fs::path& path : ShippedDocuments())
    {
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.LoadFile(path.string().c_str()), tinyxml2::XML_SUCCESS) << path;
        EachElement(document.RootElement(), [&](const tinyxml2::XMLElement& element) {
            const std::string name = element.Name();
            if (name == "loadLevelName" && element.GetText() != nullptr)
            {
                ++comics;
                EXPECT_EQ(labels.count(element.GetText()), 1u)
                    << path.generic_string() << ": the comic leads to \"" << element.GetText()
                    << "\", which is not a label of the level order";
            }
            const tinyxml2::XMLElement* awake = element.FirstChildElement("AwakeBool");
            const tinyxml2::XMLElement* awakeName = element.FirstChildElement("AwakeName");
            if (awake == nullptr || awakeName == nullptr || awake->GetText() == nullptr ||
                std::string(awake->GetText()) != "true" || awakeName->GetText() == nullptr)
                return;
            bool found = false;
            for (const tinyxml2::XMLElement* child = element.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement())
                if (std::string(child->Name()).rfind("strName", 0) == 0 && child->GetText() != nullptr &&
                    std::string(child->GetText()) == awakeName->GetText())
                    found = true;
            EXPECT_TRUE(found) << path.generic_string() << ": a sprite wakes on \"" << awakeName->GetText()
                               << "\", which is none of its animations";
        });
    }
    EXPECT_GE(comics, 6);
}
