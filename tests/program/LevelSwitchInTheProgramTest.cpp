// The level manager among the program's services: the level order, checked
// requests and the switch, with the menu service's own objects about.
#include "scene/LevelTestSupport.h"

#include "editor/EditorSystem.h"
#include "engine/DebugExcept.h"
#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "menus/MenuSystem.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/LevelManagerSystem.h"

#include <GL/glew.h>

#include <array>

using namespace levels_test;

namespace
{
// The menu service makes its own objects after every switch: its sounds,
// wipes, option markers, built-in menus and key prompts. These tests follow
// the level's objects.
bool IsLevelObject(const GameObject* object)
{
    // Only the root's name decides: a marker parented under PauseMenu is left out with it, while a
    // child of Lamp counts as a level object whatever its own name is.
    const GameObject* root = object;
    while (root->transform.parent != nullptr)
        root = root->transform.parent;
    // Names are matched whole, so a fixture level must not name a root object after one of these,
    // or the tests would not see it.
    static const std::set<std::string> serviceRoots = {
        "[MenuTransition] Clap", "[MenuTransition] LTR", "[MenuTransition] RTL", "[TransitionClap] Left",
        "master", "sfx", "bgm", "fullscreen", "remap", "back", "PauseMenu", "Pause_HTP", "Pause_Options",
        "Pause_Remap", "Pause_MainMenu"};
    const std::string& name = root->name;
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. The suffix " [KeyRemap]" is 11 characters long, and the size check keeps the
    // subtraction from wrapping on shorter names.
    return name.rfind("[MenuSystem] ", 0) != 0 && serviceRoots.count(name) == 0 &&
           !(name.size() > 11 && name.compare(name.size() - 11, 11, " [KeyRemap]") == 0);
}

// A service that notes each reset and what the scene held at that moment.
class ResetProbe : public System
{
public:
    // Adds one entry per call, even when no level object exists, so the length of sceneAtReset is
    // also the number of resets so far.
    void ResetSystem() override
    {
        std::vector<std::string> names;
        // Objects wait in the created list before they move to the initialized one, so both are
        // read. Names come out in that order and are not sorted.
        for (const auto* list :
             {&ObjectManager::Get()->GetCreatedObjects(), &ObjectManager::Get()->GetInitializedObjects()})
            for (GameObject* object : *list)
                if (IsLevelObject(object))
                    names.push_back(object->name);
        sceneAtReset.push_back(names);
    }
    std::vector<std::vector<std::string>> sceneAtReset;
};

// Eight entries of which five labels survive: the second Vases repeats a label, NoLabel has none
// and Other is not a Level element. Ghost is listed, but SetUp writes no file for it.
const char* const levelOrder = R"(<LevelOrder>
    <Level label="EntryLevel" filename="Start"/>
    <Level label="ErrorLevel" filename="Error"/>
    <Level label="Vases" filename="Vases"/>
    <Level label="Vases" filename="Start"/>
    <Level label="Broken" filename="Broken"/>
    <Level label="Ghost" filename="Ghost"/>
    <Level filename="NoLabel"/>
    <Other label="Other" filename="Start"/>
</LevelOrder>)";

std::string LevelWith(const std::string& objectName)
{
    // The replaced text is exactly 16 characters. If the support level stopped containing it, find
    // would give npos and replace would throw instead of returning an unrenamed level.
    std::string text = OneObjectLevel();
    text.replace(text.find("<Name>Red</Name>"), 16, "<Name>" + objectName + "</Name>");
    return text;
}

// Drives the level manager by hand inside a small engine with no graphics service. The engine owns
// every service, and the raw pointers here are only borrowed from it.
class LevelSwitchTest : public ScratchGame
{
protected:
    void SetUp() override
    {
        ScratchGame::SetUp();
        // The engine owns the services here, as in the game.
        objects.reset();
        files.reset();
        // Each file holds one object with its own name, so the scene tells which file was loaded:
        // Lamp for Start, Vase for Vases, Oops for Error.
        WriteFile(root / "Data/Levels/Start.xml", LevelWith("Lamp"));
        WriteFile(root / "Data/Levels/Vases.xml", LevelWith("Vase"));
        WriteFile(root / "Data/Levels/Error.xml", LevelWith("Oops"));
        WriteFile(root / "Data/Levels/Broken.xml", "<Level><Nothing/></Level>");

        engine = std::make_unique<Engine>();
        engine->AddSystem<Messaging>();
        engine->AddSystem<FileSystem>();
        levels = engine->AddSystem<LevelManagerSystem>();
        probe = engine->AddSystem<ResetProbe>();
        engine->AddSystem<MenuSystem>();
        manager = engine->AddSystem<ObjectManager>();
        // The order document must be in place before Initialize, which builds the level table from
        // it.
        DocumentWith(LevelManagerSystem::LevelOrderPath, levelOrder);
        // Only the level manager is initialized, not the whole engine, so the tests themselves
        // call each phase they need.
        levels->Initialize();
    }

    void TearDown() override
    {
        // The services go before the base fixture clears up. From here on levels, probe and
        // manager point at destroyed objects.
        engine.reset();
        ScratchGame::TearDown();
    }

    // The engine's start: the first level in place before the first frame.
    void Start()
    {
        // LoadLevel only schedules; SwitchLevel carries the request out without waiting for an
        // early update. This makes the probe's first entry, so tests that call Start count resets
        // from one.
        levels->LoadLevel("EntryLevel");
        levels->SwitchLevel();
    }

    std::vector<std::string> SceneNames() const
    {
        std::vector<std::string> names;
        for (GameObject* object : SceneObjects())
            if (IsLevelObject(object))
                names.push_back(object->name);
        return names;
    }

    std::unique_ptr<Engine> engine;
    LevelManagerSystem* levels = nullptr;
    ResetProbe* probe = nullptr;
    ObjectManager* manager = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(LevelSwitchTest, TheLevelOrderMapsLabelsToFilesFirstEntryWinning)
{
    Names labels;
    // The table is walked in label order, not file order, which is why the expected list is
    // alphabetical.
    for (const auto& [label, record] : levels->GetLevelTable())
        labels.push_back(label);
    EXPECT_EQ(labels, (Names{"Broken", "EntryLevel", "ErrorLevel", "Ghost", "Vases"}));
    // The later Vases entry names Start, so seeing Vases here shows that the duplicate did not
    // overwrite the first.
    EXPECT_EQ(levels->GetLevelTable().at("Vases").file, "Vases");
    // Initialize already names the entry level as current, although nothing has been requested or
    // loaded yet.
    EXPECT_EQ(levels->GetCurrentLabel(), "EntryLevel");
    EXPECT_EQ(levels->GetCurrentLevelFileName(), "Start");
    EXPECT_FALSE(levels->IsSwitchPending());
    // Every level is parsed at start-up.
    EXPECT_NE(levels->GetLevelTable().at("Vases").document->FirstChild(), nullptr);

    try
    {
        levels->LoadLevel("vases");
        ADD_FAILURE() << "labels are case-sensitive";
    }
    catch (const DebugExcept& error)
    {
        EXPECT_NE(std::string(error.what()).find("Tried to load an undefined level."), std::string::npos);
    }
    // The refused request threw before scheduling anything, so the next early update has nothing
    // to carry out.
    EXPECT_FALSE(levels->IsSwitchPending());
}

TEST_F(LevelSwitchTest, AnOrderWithoutItsTwoFixedLevelsIsAFatalErrorNamingThem)
{
    const struct
    {
        const char* order;
        const char* error;
    } cases[] = {
        {"", "Cannot read the level order"},
        {"<LevelOrder><Level label=\"ErrorLevel\" filename=\"Error\"/></LevelOrder>", "no level labelled EntryLevel"},
        {"<LevelOrder><Level label=\"EntryLevel\" filename=\"Start\"/></LevelOrder>", "no level labelled ErrorLevel"},
    };
    for (const auto& c : cases)
    {
        DocumentWith(LevelManagerSystem::LevelOrderPath, c.order);
        // A new manager for each case starts with an empty table, so labels read in SetUp or by
        // the case before cannot stand in for the missing one.
        LevelManagerSystem fresh;
        try
        {
            fresh.Initialize();
            ADD_FAILURE() << "no error for " << c.error;
        }
        catch (const DebugExcept& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST_F(LevelSwitchTest, ARequestSwitchesAtTheNextEarlyUpdateAfterEveryServiceIsReset)
{
    Start();
    EXPECT_EQ(SceneNames(), (Names{"Lamp"}));
    ASSERT_EQ(probe->sceneAtReset.size(), 1u);

    // Stands for a game paused by an open menu. Without this the check for 1 below would pass even
    // if scheduling left the time scale alone.
    Time::timeScale = 0.0f;
    // The cursor is made last, once the level's objects exist.
    std::vector<Names> sceneAtCursor;
    WindowSystem::SetCursorFactory([&] { sceneAtCursor.push_back(SceneNames()); });
    levels->LoadLevel("Vases");
    EXPECT_TRUE(levels->IsSwitchPending());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f) << "scheduling closes every menu";
    // Nothing changes before the early phase but the loading picture.
    EXPECT_EQ(SceneNames(), (Names{"Lamp", "NowLoading"}));
    EXPECT_EQ(probe->sceneAtReset.size(), 1u);

    // Lamp's behaviour would be awakened by an ordinary update; its awake count staying at 0 shows
    // that the pending switch holds behaviours back.
    manager->Update(); // no behaviour runs while the switch waits
    EXPECT_EQ(manager->GetInitializedObjects().at(0)->GetBehaviour<StoredPulsate>()->awakeCount, 0);

    levels->EarlyUpdate();
    EXPECT_FALSE(levels->IsSwitchPending());
    ASSERT_EQ(probe->sceneAtReset.size(), 2u);
    // The reset comes first: the old level is still there while services reset.
    EXPECT_EQ(probe->sceneAtReset[1], (Names{"Lamp", "NowLoading"}));
    // Lamp and the loading picture are both gone after the one early update, leaving only what
    // Vases.xml holds.
    EXPECT_EQ(SceneNames(), (Names{"Vase"}));
    EXPECT_EQ(levels->GetCurrentLevelFileName(), "Vases");
    // Each switch subscribes again to the controller messages the reset
    // dropped: the level manager and the menu service.
    EXPECT_EQ(Messaging::Get()->Subscribers(MessageType::Controller).size(), 2u);
    // One inner list means the factory ran once, and its content shows that the old objects were
    // gone and the new one present by then.
    EXPECT_EQ(sceneAtCursor, (std::vector<Names>{{"Vase"}}));
    // The factory is static and its lambda refers to a local of this test, so it has to be cleared
    // before the test returns.
    WindowSystem::SetCursorFactory(nullptr);

    levels->EarlyUpdate();
    EXPECT_EQ(probe->sceneAtReset.size(), 2u) << "nothing pending, nothing done";
}

TEST_F(LevelSwitchTest, SavingTheRunningLevelLeavesOutTheEnginesOwnObjects)
{
    Start();
    // The cursor as the window service makes it after every switch.
    WindowSystem::SetCursorFactory([&] { manager->CreateObject("[WindowSystem] Cursor")->notSaved = true; });
    levels->LoadLevel("Vases");
    levels->EarlyUpdate();
    // The cursor's prefix is not one IsLevelObject filters out, so it shows in SceneNames and the
    // test can prove that it is in the scene yet absent from the file.
    ASSERT_EQ(SceneNames(), (Names{"Vase", "[WindowSystem] Cursor"}));
    // The second round saves the scene built by the first round's switch, so an engine object that
    // slipped into a file would also show up as an extra one here.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(FileSystem::SaveLevel("Vases"));
        levels->LoadLevel("Vases");
        // The loading picture is the switch's own as well.
        ASSERT_TRUE(FileSystem::SaveLevel("Vases"));
        // This is the second save of the round, made while the switch was pending, so the scene
        // held both the cursor and the loading picture when it was written.
        const std::string saved = ReadFile(root / "Data/Levels/Vases.xml");
        EXPECT_EQ(saved.find("Cursor"), std::string::npos) << round;
        EXPECT_EQ(saved.find("NowLoading"), std::string::npos) << round;
        EXPECT_EQ(saved.find("[MenuSystem]"), std::string::npos) << round;
        // Guards against a save that passes the checks above merely by writing nothing.
        EXPECT_NE(saved.find("<Name>Vase</Name>"), std::string::npos) << round;
        levels->EarlyUpdate();
        EXPECT_EQ(SceneNames(), (Names{"Vase", "[WindowSystem] Cursor"})) << round;
    }
    WindowSystem::SetCursorFactory(nullptr);
}

TEST_F(LevelSwitchTest, TwoRequestsInOneFrameSwitchOnceToTheLast)
{
    Start();
    // Broken fails its check, so this first request would lead to the error level. The second must
    // replace that outcome too, or Oops would appear instead of Vase.
    levels->LoadLevel("Broken");
    levels->LoadLevel("Vases");
    // Each request adds its own loading picture, and the single switch has to remove both.
    EXPECT_EQ(SceneNames(), (Names{"Lamp", "NowLoading", "NowLoading"}));
    levels->EarlyUpdate();
    // One reset comes from Start and one from this switch; a switch for each request would give
    // three.
    EXPECT_EQ(probe->sceneAtReset.size(), 2u);
    EXPECT_EQ(SceneNames(), (Names{"Vase"}));
}

TEST_F(LevelSwitchTest, ALevelFailingItsCheckLoadsTheErrorLevelInstead)
{
    Start();
    for (const char* label : {"Broken", "Ghost"}) // a bad file, a missing file
    {
        testing::internal::CaptureStdout();
        levels->LoadLevel(label);
        const std::string printed = testing::internal::GetCapturedStdout();
        // The check runs inside LoadLevel, before any switch, and a missing file prints the same
        // lines as one without a LevelData element.
        EXPECT_EQ(printed, std::string("[LoadLevel] Validating level: ") + label +
                               "\nInvalid element found: [LevelData]\nSwitching to the error level\n");
        levels->EarlyUpdate();
        EXPECT_EQ(SceneNames(), (Names{"Oops"}));
        EXPECT_EQ(levels->GetCurrentLabel(), label);
        // Label and file name keep describing the request while the objects come from Error.xml,
        // so neither tells which file was really loaded.
        EXPECT_EQ(levels->GetCurrentLevelFileName(), label) << "the requested level is still named";
    }

    testing::internal::CaptureStdout();
    levels->LoadLevel("Vases");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[LoadLevel] Validating level: Vases\n[LoadLevel] Validated level: Vases\n");
}

TEST_F(LevelSwitchTest, AnUnknownBehaviourIsSkippedWithALogLineNamingTheLevelFile)
{
    Start();
    std::string text = LevelWith("Vase");
    // The searched text is 20 characters long, and the changed name matches no registered
    // behaviour.
    text.replace(text.find("<Name>Pulsate</Name>"), 20, "<Name>Pulsar</Name>");
    DocumentWith(LevelsFolder + "Vases.xml", text);
    // Kept outside the capture so that the validation lines stay out of the text examined below;
    // behaviours are only built during the switch.
    levels->LoadLevel("Vases");
    testing::internal::CaptureStdout();
    levels->EarlyUpdate();
    const std::string printed = testing::internal::GetCapturedStdout();
    // Only the behaviour is dropped: its object is still created, and the level is not swapped for
    // the error level.
    EXPECT_EQ(SceneNames(), (Names{"Vase"}));
    EXPECT_NE(printed.find("unknown behaviour Pulsar on Vase in " + LevelsFolder + "Vases.xml skipped"),
              std::string::npos)
        << printed;
}

TEST_F(LevelSwitchTest, FocusMessagesGateInputAndAnUnpluggedPadIsPrinted)
{
    Start();
    const struct
    {
        std::uint8_t event;
        bool inputAfter;
        // The cases run in sequence and each starts from the input state left by the one before: 1
        // turns input off, 7 leaves it off, 2 turns it on, and 0 leaves it on.
        const char* printed;
    } cases[] = {{1, false, ""}, {7, false, ""}, {2, true, ""}, {0, true, "Controller unplugged\n"}};
    windowInputEnabled = true;
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        ControllerPayload payload;
        payload.event = c.event;
        // The message is handled within Send, which is why its output and effect can be checked
        // straight away. Start has to come first, since a switch is what subscribes the receivers.
        Messaging::Send(Message{MessageType::Controller, MakePayload(payload), nullptr});
        // An unplug also opens the menu service's controller-error menu,
        // which prints the level's menus as it is built.
        const std::string printed = testing::internal::GetCapturedStdout();
        // Compares only as many characters as expected, since more text may follow an unplug. With
        // an empty expectation this passes for anything, hence the exact check below for the other
        // events.
        EXPECT_EQ(printed.substr(0, std::string(c.printed).size()), c.printed) << int(c.event);
        if (c.event != 0)
        {
            EXPECT_EQ(printed, "") << int(c.event);
        }
        EXPECT_EQ(windowInputEnabled, c.inputAfter) << int(c.event);
    }
}
} // namespace

// ---- With the graphics service, on the shipped data ----

namespace
{
// Reads the shipped data and writes nothing: runs where Data/ is.
class ShippedLevelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        original = fs::current_path();
        // All data paths are relative, so the working directory of the whole process is moved, and
        // TearDown has to put it back.
        if (const char* data = std::getenv("HV_DATA_DIR"))
            fs::current_path(data);
        ASSERT_TRUE(fs::exists("Data/Levels/LevelOrder.xml"));
        ASSERT_TRUE(EnsureGLContext());
        // Loads these documents from disk again before the engine initializes, so that it starts
        // from the shipped text and not from text another test put in the same document.
        for (const char* path : fixedDocuments)
            FileSystem::FetchDocument(path)->LoadFile(path);
        engine = std::make_unique<Engine>();
        engine->AddSystem<Messaging>();
        engine->AddSystem<FileSystem>();
        levels = engine->AddSystem<LevelManagerSystem>();
        graphics = engine->AddSystem<GraphicsSystem>();
        engine->AddSystem<EditorSystem>();
        engine->AddSystem<MenuSystem>();
        engine->AddSystem<ObjectManager>();
        ASSERT_TRUE(engine->Initialize());
    }

    void TearDown() override
    {
        // The engine is destroyed while the working directory still points at the data, and only
        // then is the old directory restored.
        engine.reset();
        fs::current_path(original);
    }

    // The phases of one frame, up to the swap.
    void Frame()
    {
        // Each phase finishes for all services before the next begins, and active is read anew
        // every time, so a service switched off in one phase misses the following ones. Nothing is
        // swapped, which leaves the picture in the back buffer for CentrePixel.
        graphics->BeginFrame();
        for (auto& system : engine->systems)
            if (system->active)
                system->EarlyUpdate();
        for (auto& system : engine->systems)
            if (system->active)
                system->Update();
        for (auto& system : engine->systems)
            if (system->active)
                system->LateUpdate();
    }

    // Waits for drawing to finish, then reads one pixel from the back buffer and drops its alpha.
    // A 1920 by 1080 window is read at 960, 540.
    static std::array<int, 3> CentrePixel()
    {
        int width = 0;
        int height = 0;
        GraphicsSystem::GetClientSize(width, height);
        unsigned char pixel[4] = {};
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        return {pixel[0], pixel[1], pixel[2]};
    }

    static bool InUIList(int layer)
    {
        for (RenderingBase* entry : GraphicsSystem::Get()->UIList())
            if (entry->layer == layer)
                return true;
        return false;
    }

    fs::path original;
    std::unique_ptr<Engine> engine;
    LevelManagerSystem* levels = nullptr;
    GraphicsSystem* graphics = nullptr;
};

TEST_F(ShippedLevelTest, EntryLevelShowsItsLogoAndASwitchShowsTheLoadingPictureFirst)
{
    levels->LoadLevel("EntryLevel");
    levels->SwitchLevel();
    Frame();
    Frame();
    // The splash screen's first logo, dark, at the centre of the window.
    const std::array<int, 3> centre = CentrePixel();
    // The tolerance accepts 18 to 42 for red and green and 28 to 52 for blue, so a plain black or
    // white centre fails.
    EXPECT_NEAR(centre[0], 30, 12);
    EXPECT_NEAR(centre[1], 30, 12);
    EXPECT_NEAR(centre[2], 40, 12);

    levels->LoadLevel("ErrorLevel");
    // Looked up before any frame has run: LoadLevel itself creates the picture, so the coming
    // frame can already show it.
    GameObject* loading = ObjectManager::Get()->FindObject("NowLoading");
    ASSERT_NE(loading, nullptr);
    UIRenderer* picture = loading->GetComponent<UIRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetLayer(), 105);
    EXPECT_EQ(picture->sprite.texturePath, LevelManagerSystem::LoadingPicture);
    EXPECT_TRUE(InUIList(105));

    Frame(); // the loading frame, then the switch, then the new level's frame
    EXPECT_FALSE(InUIList(105));
    EXPECT_EQ(ObjectManager::Get()->FindObject("NowLoading"), nullptr);
    // Shows that the error level's own objects arrived, not just that the loading picture went
    // away.
    EXPECT_NE(ObjectManager::Get()->FindObject("Error Marker"), nullptr);
}
} // namespace
