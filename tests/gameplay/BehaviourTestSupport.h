#pragma once
// The world of the effect, HUD and end-of-game behaviour tests: a hidden
// window with its GL context and a fresh graphics service (sprites load real
// textures), an object manager whose behaviour pass drives the behaviours, a
// seeded generator and frames of a fixed time written where the time service
// would write them. The window lives for one test only: the scripted-play
// tests in the same binary bring up a program of their own.
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"

#include <gtest/gtest.h>

#include "engine/GameHolds.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/ObjectManager.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

namespace behaviourtest
{
constexpr float dt = 1.0f / 64.0f; // exact in binary: times ending on a frame end there exactly
constexpr float eps = 1e-4f;

inline float SmoothStep(float t) { return (3.0f - 2.0f * t) * t * t; }

// Gives a sprite animations of those names, at 24 frames a second.
inline void AddAnimations(SpriteRenderer* sprite, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        AnimationFrame animation;
        animation.name = name;
        animation.speed = 24.0f;
        sprite->sprite.animations.push_back(animation);
    }
}

class BehaviourTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The shipped data of the working directory, whatever a scripted run
        // in this binary left the folders pointing at.
        DataFolder = "Data/";
        LevelsFolder = DataFolder + "Levels/";
        PrefabsFolder = DataFolder + "Prefabs/";
        AssetsFolder = DataFolder + "Assets/";
        ASSERT_TRUE(PlatformWindow::Create("behaviour tests", 320, 180, false, true));
        std::string error;
        ASSERT_TRUE(GLContext::Create(error)) << error;
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        manager = std::make_unique<ObjectManager>();
        SeedRandom(1234u);
        GameHolds::Clear();
    }

    void TearDown() override
    {
        if (manager)
            manager->End();
        manager.reset();
        GameHolds::Clear();
        Time::frameTime = 0.0f;
        Time::scaledFrameTime = 0.0f;
        graphics.reset();
        GLContext::Destroy();
        PlatformWindow::Destroy();
    }

    GameObject* Object(const std::string& name, Vector2 position = {}, GameObject* parent = nullptr)
    {
        return manager->CreateObject(name, position, parent);
    }

    // One frame of the object manager: new objects join, then Awake, Start,
    // Update and LateUpdate of the behaviours, then destruction.
    void Frame(float seconds = dt)
    {
        Time::frameTime = seconds;
        Time::scaledFrameTime = seconds * Time::timeScale;
        manager->Update();
        manager->LateUpdate();
    }

    void Frames(int count, float seconds = dt)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    // The behaviour element a level file holds, read from text such as
    // "<ExtTime>0.5</ExtTime>".
    tinyxml2::XMLElement* Element(const std::string& body)
    {
        document.Parse(("<Behavior>" + body + "</Behavior>").c_str());
        return document.FirstChildElement("Behavior");
    }

    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<ObjectManager> manager;
    tinyxml2::XMLDocument document;
};

inline bool Near(Vector2 a, Vector2 b, float tolerance = eps)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}
inline testing::AssertionResult VecNear(const char* actualText, const char* expectedText, Vector2 actual,
                                        Vector2 expected)
{
    if (Near(actual, expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actualText << " is (" << actual.x << ", " << actual.y << "), expected "
                                       << expectedText << " = (" << expected.x << ", " << expected.y << ")";
}
} // namespace behaviourtest

// Vectors equal within eps, streamable like any expectation.
#define EXPECT_VEC_NEAR(actual, expected) EXPECT_PRED_FORMAT2(behaviourtest::VecNear, actual, expected)
