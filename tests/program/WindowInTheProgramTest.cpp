// The window service in the running program: dropped files reach the
// editor's texture library through the hooks the editor registers, and the
// pointer mode follows real frames of the program.
#include "platform/InputTestSupport.h"
#include "harness/ScriptedPlay.h"

#include "editor/EditorSystem.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"

#include <unistd.h>

// Drops write into the data folder, so they run in a copy of it.
class DroppedFiles : public PlatformTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/hv-drop-XXXXXX";
        work = mkdtemp(pattern);
        std::filesystem::create_directories(work + "/Data/Assets");
        std::filesystem::create_directories(work + "/Data/Audio");
        std::filesystem::copy("Data/Configurations", work + "/Data/Configurations");
        std::filesystem::copy("Data/Shaders", work + "/Data/Shaders");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(work);
        PlatformTest::SetUp();
        source = work + "/incoming/";
        for (const char* name : {"a.png", "a.PNG", "c.jpg", "b.wav", "d.ogg", "e.txt", "noextension"})
            WriteFile(source + name, name);
    }
    void TearDown() override
    {
        PlatformTest::TearDown();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(work);
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(work + "/" + relative); }

    std::string work;
    std::string source;
    std::filesystem::path previous;
};

TEST_F(DroppedFiles, SoundsAlwaysImagesOnlyWithTheEditorOpen)
{
    EditorSystem editor;
    editor.active = false;
    Frame({DropEvent(source + "a.png"), DropEvent(source + "b.wav"), DropEvent(source + "d.ogg"),
           DropEvent(source + "e.txt"), DropEvent(source + "noextension")});
    EXPECT_FALSE(Exists("Data/Assets/a.png"));
    EXPECT_EQ(ReadFile(work + "/Data/Audio/b.wav"), "b.wav");
    EXPECT_TRUE(Exists("Data/Audio/d.ogg"));
    EXPECT_FALSE(Exists("Data/Audio/e.txt"));
    EXPECT_FALSE(Exists("Data/Audio/noextension"));

    // Dragged text is not a file, even when it reads like a path (and the
    // sanitizer build sees its copy freed).
    SDL_Event text = DropEvent(source + "d.ogg");
    text.type = SDL_DROPTEXT;
    std::filesystem::remove(work + "/Data/Audio/d.ogg");
    Frame({text});
    EXPECT_FALSE(Exists("Data/Audio/d.ogg"));

    // A second drop of a name already there keeps the first copy.
    WriteFile(source + "b.wav", "changed");
    Frame({DropEvent(source + "b.wav")});
    EXPECT_EQ(ReadFile(work + "/Data/Audio/b.wav"), "b.wav");

    editor.active = true;
    {
        // The catalogue entries live in the graphics service's texture cache.
        GraphicsSystem graphics;
        graphics.Initialize();
        Frame({DropEvent(source + "a.PNG"), DropEvent(source + "a.png"), DropEvent(source + "c.jpg")});
        const auto& library = graphics.textureManager.GetLibrary();
        ASSERT_EQ(library.count("a.png"), 1u);
        EXPECT_EQ(library.at("a.png").path, "Data/Assets/a.png");
        EXPECT_TRUE(library.at("a.png").alpha);
        ASSERT_EQ(library.count("c.jpg"), 1u);
        EXPECT_EQ(library.at("c.jpg").path, "Data/Assets/c.jpg");
        EXPECT_FALSE(library.at("c.jpg").alpha);
        EXPECT_EQ(library.count("a.PNG"), 0u);
    }
    EXPECT_TRUE(Exists("Data/Assets/a.png"));
    EXPECT_TRUE(Exists("Data/Assets/c.jpg"));
    int assets = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(work + "/Data/Assets"))
        ++assets;
    EXPECT_EQ(assets, 2) << "the upper-case extension is not an image";
}

// Images go where the image hooks say, and only while they accept; without
// hooks (no editor in the program) no image is copied.
TEST_F(DroppedFiles, ImagesGoThroughTheRegisteredHooksOnly)
{
    Frame({DropEvent(source + "a.png")});
    EXPECT_FALSE(Exists("Data/Assets/a.png"));

    bool accepting = false;
    std::vector<std::pair<bool, std::string>> imported;
    WindowSystem::SetImageDropHooks([&] { return accepting; },
                                    [&](bool png, const std::string& name) { imported.emplace_back(png, name); });
    Frame({DropEvent(source + "a.png")});
    EXPECT_FALSE(Exists("Data/Assets/a.png"));
    accepting = true;
    Frame({DropEvent(source + "a.png"), DropEvent(source + "c.jpg"), DropEvent(source + "b.wav")});
    WindowSystem::SetImageDropHooks({}, {});
    EXPECT_TRUE(Exists("Data/Assets/a.png"));
    EXPECT_TRUE(Exists("Data/Assets/c.jpg"));
    EXPECT_EQ(imported, (std::vector<std::pair<bool, std::string>>{{true, "a.png"}, {false, "c.jpg"}}));
}

// Pointer mode in the running program: on until the first frame without a
// recent movement, then on for 1.5 s of raw time after each movement, also
// while time stands still, and off without the focus.
TEST(PointerMode, FollowsTheCursorTimerInRawTimeAndTheFocus)
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    ScriptedPlay play(options);
    bool atStart = false;
    play.EveryFrame([&](ScriptedPlay& p) {
            if (p.Frame() == 1)
                atStart = WindowSystem::IsPointerActive();
        })
        .AtFrameEnd([](ScriptedPlay& p) { p.Note(WindowSystem::IsPointerActive() ? "on" : "off"); })
        .At(2, [](ScriptedPlay& p) { p.PointerTo({300.0f, 300.0f}); })
        // 1.5 s is 96 frames of 1/64 s: frames 2 to 97.
        .At(100, [](ScriptedPlay& p) { p.PointerTo({310.0f, 300.0f}); })
        .At(120, [](ScriptedPlay&) { Time::timeScale = 0.0f; })
        .At(300, [](ScriptedPlay&) { Time::timeScale = 1.0f; })
        .At(305, [](ScriptedPlay& p) { p.PointerTo({320.0f, 300.0f}); })
        .At(310, [](ScriptedPlay& p) { p.LoseFocus(); })
        .At(312, [](ScriptedPlay& p) { p.GainFocus(); })
        .At(314, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(atStart);
    std::string onFrames;
    int runStart = -1;
    for (const ScriptedPlay::FrameRecord& record : play.Records())
    {
        const bool on = !record.notes.empty() && record.notes[0] == "on";
        if (on && runStart < 0)
            runStart = record.frame;
        if (!on && runStart >= 0)
        {
            onFrames += std::to_string(runStart) + "-" + std::to_string(record.frame - 1) + " ";
            runStart = -1;
        }
    }
    if (runStart >= 0)
        onFrames += std::to_string(runStart) + "-" + std::to_string(play.Records().back().frame);
    // The second movement at 100: its 96 frames run out at 195 although the
    // game stands still from 120 to 299. The third at 305 is on except while
    // the focus is away. The window reads the focus before it pumps the
    // frame's events, so the loss pushed in frame 310 counts from 311 and the
    // return in 312 from 313.
    EXPECT_EQ(onFrames, "2-97 100-195 305-310 313-315");
}
