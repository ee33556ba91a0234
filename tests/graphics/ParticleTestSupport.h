#pragma once
// The particle tests' world: the shared GL context and a fresh graphics
// service (GraphicsTest), an object manager for the "##Particle" objects, the
// particle service, a seeded Mersenne-Twister, the 15-bit generator back at
// its start and frames of a fixed time.
#include "GraphicsTestSupport.h"

#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/ParticleSystem.h"
#include "scene/ObjectManager.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace particletest
{
class ParticleTest : public gfxtest::GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        manager = std::make_unique<ObjectManager>();
        particles = std::make_unique<ParticleSystem>();
        SeedRandom(1234u);
        SeedRand(1u);
        Time::timeScale = 1.0f;
    }

    void TearDown() override
    {
        particles.reset();
        if (manager)
            manager->End();
        manager.reset();
        Time::timeScale = 1.0f;
        Time::frameTime = 0.0f;
        Time::scaledFrameTime = 0.0f;
        GraphicsTest::TearDown();
    }

    // A scene object (in the object manager's lists) at a world position.
    GameObject* SceneObject(const std::string& name, Vector2 position = {})
    {
        return manager->CreateObject(name, position);
    }

    ParticleEmitter* Emitter(Vector2 position = {})
    {
        return SceneObject("Emitter", position)->AddComponent<ParticleEmitter>();
    }

    // One frame of dt raw seconds for the particle service.
    void Frame(float dt)
    {
        Time::frameTime = dt;
        Time::scaledFrameTime = dt * Time::timeScale;
        particles->Update();
    }

    // Live counts after each of n frames.
    std::vector<std::size_t> LiveCounts(const ParticleEmitter* emitter, int n, float dt)
    {
        std::vector<std::size_t> counts;
        for (int i = 0; i < n; ++i)
        {
            Frame(dt);
            counts.push_back(emitter->LiveCount());
        }
        return counts;
    }

    static std::vector<const Particle*> Live(const ParticleEmitter* emitter)
    {
        std::vector<const Particle*> live;
        for (const Particle& p : emitter->GetParticles())
            if (p.alive)
                live.push_back(&p);
        return live;
    }

    static Vector2 PositionOf(const Particle* p) { return p->object->transform.GetWorldPosition(); }

    std::unique_ptr<ObjectManager> manager;
    std::unique_ptr<ParticleSystem> particles;
};

inline float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
} // namespace particletest
