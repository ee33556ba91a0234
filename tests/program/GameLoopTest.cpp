// The whole engine in one run: the real window, the sixteen services in their
// order, the shipped entry level, and a scene that a test service adds in the
// first frame: a red crate with a body falls onto a blue static floor. The
// frame order decides what is seen: physics moves the crate and calls its
// behaviour back before the behaviours run, and the frame is drawn before the
// test service reads it back.
#include "engine/Engine.h"
#include "program/Program.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int frameCount = 150;

struct CrateLog
{
    int awakes = 0;
    int starts = 0;
    int updates = 0;
    int enters = 0;
    int exits = 0;
    int firstEnterUpdate = -1; // updates seen when the first enter came
};

class CrateProbe : public ScriptableBehaviour
{
public:
    explicit CrateProbe(GameObject* owner) : ScriptableBehaviour(owner, "CrateProbe") {}
    void Awake() override { ++log->awakes; }
    void Start() override { ++log->starts; }
    void Update() override { ++log->updates; }
    void OnCollisionEnter(Collider2D*) override
    {
        if (log->enters++ == 0)
            log->firstEnterUpdate = log->updates;
    }
    void OnCollisionExit(Collider2D*) override { ++log->exits; }

    CrateLog* log = nullptr;
};

// Appended after the sixteen services, so each of its phases runs after
// theirs: it builds the scene in the first frame, follows the crate and reads
// the last frame back before the swap.
class ScenarioService : public System
{
public:
    void Update() override
    {
        ++frame;
        if (frame == 1)
            BuildScene();
        if (crate != nullptr)
            heights.push_back(crate->transform.GetWorldPosition().y);
    }

    void LateUpdate() override
    {
        if (frame < frameCount)
            return;
        ReadBack();
        Engine::Get()->running = false;
    }

    GameObject* MakeBox(const std::string& name, Vector2 position, Vector2 pixels, const float colour[4])
    {
        GameObject* object = ObjectManager::Get()->CreateObject(name, position);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->SetTexture(false, true, "Data/Assets/White.png", 1, 1);
        // The sprite's size is a multiple of its frame's size in pixels.
        const Vector2 frame = sprite->sprite.frameSize;
        sprite->sprite.SetSize(pixels.x / frame.x, pixels.y / frame.y);
        std::copy(colour, colour + 4, sprite->sprite.colour);
        object->AddComponent<Collider2D>(); // sized from the sprite
        return object;
    }

    void BuildScene()
    {
        const float red[4] = {1, 0, 0, 1};
        const float blue[4] = {0, 0, 1, 1};
        MakeBox("Floor", {-2.0f, -1.5f}, {300.0f, 50.0f}, blue);
        crate = MakeBox("Crate", {-2.0f, 1.0f}, {50.0f, 50.0f}, red);
        crate->AddComponent<RigidBody2D>();
        crate->AddBehaviour<CrateProbe>()->log = &log;
    }

    void ReadBack()
    {
        GraphicsSystem::GetClientSize(width, height);
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }

    // Mean position (bottom-left origin) of the pixels of one strong colour channel.
    bool Centroid(int channel, float& x, float& y) const
    {
        double sx = 0, sy = 0;
        long count = 0;
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
            {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(py) * width + px) * 4];
                bool strong = p[channel] > 200;
                for (int c = 0; c < 3; ++c)
                    if (c != channel && p[c] > 60)
                        strong = false;
                if (strong)
                {
                    sx += px;
                    sy += py;
                    ++count;
                }
            }
        if (count == 0)
            return false;
        x = static_cast<float>(sx / count);
        y = static_cast<float>(sy / count);
        return true;
    }

    int frame = 0;
    GameObject* crate = nullptr;
    CrateLog log;
    std::vector<float> heights;
    std::vector<unsigned char> pixels;
    int width = 0;
    int height = 0;
};

class GameLoop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = std::filesystem::temp_directory_path() / ("hv-gameloop-" + std::to_string(getpid()));
        std::filesystem::create_directories(home);
        const char* previous = std::getenv("HOME");
        savedHome = previous != nullptr ? previous : "";
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override
    {
        TimeSystem::SetFixedFrameTime(0.0f);
        setenv("HOME", savedHome.c_str(), 1);
        std::filesystem::remove_all(home);
    }

    std::filesystem::path home;
    std::string savedHome;
};
} // namespace

TEST_F(GameLoop, ACrateFallsOntoTheFloorAndIsDrawnWhereItRests)
{
    testing::internal::CaptureStdout();
    ASSERT_TRUE(WindowSystem::CreateMainWindow());
    ScenarioService* scenario = nullptr;
    {
        Engine engine;
        AddProgramServices(engine);
        scenario = engine.AddSystem<ScenarioService>();
        ASSERT_TRUE(engine.Initialize());
        GraphicsSystem::Get()->SetUpStartScreen();
        WindowSystem::DisplayWindow();
        TimeSystem::SetFixedFrameTime(1.0f / 60.0f);
        engine.Run();
        EXPECT_EQ(engine.framesCompleted, static_cast<std::uint64_t>(frameCount));

        const CrateLog& log = scenario->log;
        // Made in frame 1 after the object manager's pass: it joins and wakes in frame 2.
        EXPECT_EQ(log.awakes, 1);
        EXPECT_EQ(log.starts, 1);
        EXPECT_EQ(log.updates, frameCount - 1);
        // One landing, and it rests: no exit, no second enter.
        EXPECT_EQ(log.enters, 1);
        EXPECT_EQ(log.exits, 0);
        EXPECT_GT(log.firstEnterUpdate, 10);
        EXPECT_LT(log.firstEnterUpdate, frameCount - 30);

        // It fell, then stayed put on top of the floor (floor top -1.25, crate half 0.25).
        ASSERT_EQ(scenario->heights.size(), static_cast<std::size_t>(frameCount));
        const float rest = scenario->heights.back();
        EXPECT_LT(rest, 0.0f);
        EXPECT_NEAR(rest, -1.0f, 0.02f);
        for (std::size_t i = scenario->heights.size() - 20; i < scenario->heights.size(); ++i)
            EXPECT_NEAR(scenario->heights[i], rest, 1e-4f);

        // Drawn where it rests: red just above blue, both left of the centre.
        float redX = 0, redY = 0, blueX = 0, blueY = 0;
        ASSERT_TRUE(scenario->Centroid(0, redX, redY)) << "no crate on screen";
        ASSERT_TRUE(scenario->Centroid(2, blueX, blueY)) << "no floor on screen";
        EXPECT_LT(redX, scenario->width / 2.0f);
        EXPECT_NEAR(redX, blueX, 3.0f);
        EXPECT_GT(redY, blueY);
    }
    testing::internal::GetCapturedStdout();
}
