// The dance-off's shipped level and comic, read as files: every tunable of
// this game's classes that would stop the game at its starting value of 0
// has a playable one, the named children the behaviours look for are there,
// and the pictures and sounds they name exist.
#include "harness/LevelChecks.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
// The element pointers belong to the tinyxml2 document they were read from, so a Found is usable
// only while that document lives. Only the path is a copy of its own.
struct Found
{
    std::string path; // "Parent/Child"
    const tinyxml2::XMLElement* object = nullptr;
    const tinyxml2::XMLElement* entry = nullptr; // the behaviour or component
};

// Every behaviour or component of that name in the level, with its object.
void Collect(const tinyxml2::XMLElement* object, const std::string& parent, const std::string& name,
             std::vector<Found>& found)
{
    const tinyxml2::XMLElement* named = object->FirstChildElement("Name");
    // A top-level object gets no leading slash: "Game" with a child "Crowd" gives "Game" and then
    // "Game/Crowd". An object without a Name element adds an empty segment.
    const std::string path = (parent.empty() ? "" : parent + "/") + (named ? named->GetText() : "");
    // Both lists are searched for the same key, so callers need not know whether a name is a
    // component or a behaviour.
    for (const char* list : {"Components", "Behaviors"})
        if (const tinyxml2::XMLElement* entries = object->FirstChildElement(list))
            for (const tinyxml2::XMLElement* entry = entries->FirstChildElement(); entry;
                 entry = entry->NextSiblingElement())
                if (const tinyxml2::XMLElement* key = entry->FirstChildElement("Name");
                    key != nullptr && name == key->GetText())
                    found.push_back({path, object, entry});
    // Child objects are nested in the parent's Transform, not directly in its GameObject element,
    // so the recursion has to go through Transform and Children.
    if (const tinyxml2::XMLElement* transform = object->FirstChildElement("Transform"))
        if (const tinyxml2::XMLElement* children = transform->FirstChildElement("Children"))
            for (const tinyxml2::XMLElement* child = children->FirstChildElement("GameObject"); child;
                 child = child->NextSiblingElement("GameObject"))
                Collect(child, path, name, found);
}

// Starts Collect at each top-level object with an empty parent path. The file order of the result
// matters to callers that take element 0 or front(). The document must already be loaded, since
// the root element is used at once.
std::vector<Found> All(const tinyxml2::XMLDocument& level, const std::string& name)
{
    std::vector<Found> found;
    for (const tinyxml2::XMLElement* object = level.RootElement()->FirstChildElement("GameObject"); object;
         object = object->NextSiblingElement("GameObject"))
        Collect(object, "", name, found);
    return found;
}

// A missing or empty element reads as 0, the same as a tunable left at its starting value, so the
// checks for positive values fail on both.
float Number(const Found& found, const char* key)
{
    const tinyxml2::XMLElement* value = found.entry->FirstChildElement(key);
    return value != nullptr && value->GetText() != nullptr ? std::stof(value->GetText()) : 0.0f;
}

// A missing or empty element reads as an empty string, so a flag counts as set only when its text
// is exactly "true".
std::string Text(const Found& found, const char* key)
{
    const tinyxml2::XMLElement* value = found.entry->FirstChildElement(key);
    return value != nullptr && value->GetText() != nullptr ? value->GetText() : "";
}

void Load(tinyxml2::XMLDocument& document, const char* path)
{
    ASSERT_EQ(document.LoadFile(path), tinyxml2::XML_SUCCESS) << path;
}

// The pairs are compared for difference because equal bounds leave no range to move in. If both
// are missing they read as 0 and 0 and fail too.
void ExpectPlayableCrowd(const Found& crowd)
{
    SCOPED_TRACE(crowd.path);
    EXPECT_GT(Number(crowd, "CycleTime"), 0.0f);
    EXPECT_NE(Number(crowd, "CheerXExtent_Min"), Number(crowd, "CheerXExtent_Max"));
    EXPECT_GT(Number(crowd, "CheerYExtent_Max"), 0.0f);
    EXPECT_NE(Number(crowd, "MinX"), Number(crowd, "MaxX"));
}

// The size is asserted before the elements are indexed. The IsPonta texts have to differ, so two
// dancers with the same flag, or both without one, are rejected.
void ExpectTwoDancers(const std::vector<Found>& dancers)
{
    ASSERT_EQ(dancers.size(), 2u);
    EXPECT_NE(Text(dancers[0], "IsPonta"), Text(dancers[1], "IsPonta"));
    for (const Found& dancer : dancers)
        EXPECT_GE(Number(dancer, "Max_Poses"), 1.0f) << dancer.path;
}
} // namespace

TEST(DiscoContent, TheLevelsTunablesArePlayable)
{
    tinyxml2::XMLDocument level;
    Load(level, "Data/Levels/DiscoDanceoff.xml");
    const std::vector<Found> game = All(level, "DiscoDanceoff");
    ASSERT_EQ(game.size(), 1u);
    const std::vector<Found> crowds = All(level, "DiscoCrowd");
    ASSERT_EQ(crowds.size(), 1u);
    // Full paths are compared, so an object with the right name under another parent does not
    // pass.
    EXPECT_EQ(crowds[0].path, game[0].path + "/Crowd");
    ExpectPlayableCrowd(crowds[0]);
    const std::vector<Found> dancers = All(level, "DiscoPlayable");
    ExpectTwoDancers(dancers);
    // File order decides which dancer comes first: Player1 has to stand before the other one and
    // carry the true IsPonta flag.
    EXPECT_EQ(dancers[0].path, game[0].path + "/Player1");
    EXPECT_EQ(Text(dancers[0], "IsPonta"), "true");
    EXPECT_EQ(All(level, "DiscoDisplay").front().path, game[0].path + "/DiscoUI");
    // Each bar holds enough buttons for the longest sequence and the finale.
    std::map<std::string, int> buttons;
    // Cutting the path at its last slash leaves the button's parent, so the map counts buttons per
    // bar. Comparing the whole map also fails on a button placed under any other parent.
    for (const Found& button : All(level, "InputButton"))
        ++buttons[button.path.substr(0, button.path.rfind('/'))];
    EXPECT_EQ(buttons, (std::map<std::string, int>{{game[0].path + "/DiscoUI/LeftInputBar", 8},
                                                    {game[0].path + "/DiscoUI/RightInputBar", 8}}));
    for (const char* emitter : {"LeftGroup", "RightGroup", "LeftInputBar", "RightInputBar"})
    {
        bool found = false;
        for (const Found& audio : All(level, "AudioEmitter"))
        {
            // The leading slash makes the match cover a whole object name: "/LeftGroup" fits
            // "A/LeftGroup" but not "A/BigLeftGroup". The size test comes first because the
            // unsigned subtraction would wrap on a shorter path.
            const std::string tail = std::string("/") + emitter;
            found = found || (audio.path.size() >= tail.size() &&
                              audio.path.compare(audio.path.size() - tail.size(), std::string::npos, tail) == 0);
        }
        EXPECT_TRUE(found) << emitter;
    }
    // Comparing with an empty list, rather than testing its size, makes a failure print the
    // entries that were returned.
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/DiscoDanceoff.xml"), std::vector<std::string>{});
}

TEST(DiscoContent, TheComicsDemoStartsBothTurnsAndHoldsForThem)
{
    tinyxml2::XMLDocument comic;
    Load(comic, "Data/Levels/Comic_DD.xml");
    const std::vector<Found> demo = All(comic, "DiscoTutorial");
    ASSERT_EQ(demo.size(), 1u);
    // On the comic's own object: only it hears the pages.
    EXPECT_EQ(All(comic, "InstructionPage").front().path, demo[0].path);
    // An absent trigger becomes page 0. If both are absent they are equal and the next check
    // fails.
    const int deeva = static_cast<int>(Number(demo[0], "DeevaPageTrigger"));
    const int ponta = static_cast<int>(Number(demo[0], "PontaPageTrigger"));
    EXPECT_NE(deeva, ponta);
    EXPECT_NE(ponta, 1);
    ExpectTwoDancers(All(comic, "DiscoPlayable"));
    // No number of crowds is required here; those present must meet the same limits as in the
    // level.
    for (const Found& crowd : All(comic, "DiscoCrowd"))
        ExpectPlayableCrowd(crowd);
    EXPECT_GE(All(comic, "InputButton").size(), 3u);
    // Held panels on both trigger pages and on page 1.
    const Found page = All(comic, "InstructionPage").front();
    // One held panel out of eight is enough for a page. For page 1 the keys run from gamePlay1p0
    // to gamePlay1p7. If a trigger is page 1 itself, that page is simply checked twice.
    for (int held : {deeva, ponta, 1})
    {
        bool holds = false;
        for (int panel = 0; panel < 8; ++panel)
            holds = holds || Text(page, ("gamePlay" + std::to_string(held) + "p" + std::to_string(panel)).c_str()) ==
                                 "true";
        EXPECT_TRUE(holds) << "page " << held;
    }
}

TEST(DiscoContent, ThePicturesAndSoundsTheGameNamesExist)
{
    // The paths are relative, so the test depends on a working directory that contains Data. Each
    // missing file is reported by name, and the loop goes on to the rest.
    for (const char* file :
         {"Data/Assets/HUD/Disco/Arrow_Complete.png", "Data/Assets/HUD/Disco/Arrow_Overlay.png",
          "Data/Assets/HUD/Disco/Hidden.png", "Data/Assets/HUD/Disco/Arrow_Outline_UP.png",
          "Data/Assets/HUD/Disco/Arrow_Outline_DOWN.png", "Data/Assets/HUD/Disco/Arrow_Outline_LEFT.png",
          "Data/Assets/HUD/Disco/Arrow_Outline_RIGHT.png", "Data/Assets/Environment/Disco/Mask_Spotlight.png",
          "Data/Assets/Environment/Disco/Mask_Shadow.png", "Data/Audio/BGM_Disco.wav",
          "Data/Audio/BGM_Disco_Tutorial.wav", "Data/Audio/SFX_Disco_Success.wav", "Data/Audio/SFX_Cheer1.wav",
          "Data/Audio/SFX_Cheer2.wav", "Data/Audio/SFX_Cheer3.wav", "Data/Fonts/Digital_Bold.TTF",
          "Data/Prefabs/DiscoButton.xml"})
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // The arrow sheets hold one animation per direction in the catalogue.
    tinyxml2::XMLDocument catalogue;
    Load(catalogue, "Data/Assets/Animator.xml");
    // Images and their animations follow each other, their keys numbered.
    std::map<std::string, std::vector<std::string>> animations;
    // Kept outside both loops, so the last image name seen also applies to animation names in
    // later elements. Attribute order therefore decides which image an animation belongs to.
    std::string image;
    for (const tinyxml2::XMLElement* entry = catalogue.RootElement()->FirstChildElement(); entry;
         entry = entry->NextSiblingElement())
        for (const tinyxml2::XMLAttribute* key = entry->FirstAttribute(); key; key = key->Next())
        {
            const std::string name = key->Name();
            // rfind with position 0 is a prefix test, which accepts the key whatever number
            // follows it.
            if (name.rfind("ImageName", 0) == 0)
                image = key->Value();
            else if (name.rfind("FrameName", 0) == 0)
                animations[image].push_back(key->Value());
        }
    const std::vector<std::string> directions{"UP", "DOWN", "LEFT", "RIGHT"};
    // The order of the directions counts as well as their presence. An image missing from the
    // catalogue gives an empty list through operator[], which fails the comparison instead of
    // throwing.
    EXPECT_EQ(animations["Arrow_Complete.png"], directions);
    EXPECT_EQ(animations["Arrow_Overlay.png"], directions);
    EXPECT_EQ(animations["Disco_Ponta.png"], (std::vector<std::string>{"DanceIdle", "DancePose1", "DancePose2",
                                                                        "DancePose3", "DancePose4", "Win"}));
}
