#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace
{
struct Probe : System
{
};
}

TEST(Engine, AddSystemRefusesSecondInstanceOfType)
{
    Engine engine;
    EXPECT_NE(engine.AddSystem<Probe>(), nullptr);
    EXPECT_EQ(engine.AddSystem<Probe>(), nullptr);
    EXPECT_EQ(engine.systems.size(), 1u);
}
