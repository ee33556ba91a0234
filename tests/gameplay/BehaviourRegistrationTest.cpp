// The effect and HUD behaviours register themselves with the factory under
// the names the level files use.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

using namespace behaviourtest;

TEST_F(BehaviourTest, EffectBehavioursComeFromTheFactoryUnderTheirNames)
{
    GameObject* object = Object("Host");
    for (const char* name : {"Bloom", "Pulsate", "Jitter", "JitterController", "ColourFlash", "InterpMovement"})
    {
        SCOPED_TRACE(name);
        BehaviourFactory::Creator create = BehaviourFactory::Find(name);
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(object)->name, name);
    }
    for (const char* name : {"Bloom", "Jitter", "JitterController", "ColourFlash"})
        EXPECT_TRUE(stored_keys::WrittenLines(BehaviourFactory::Find(name)(object)).empty())
            << name << " stores nothing";
}

TEST_F(BehaviourTest, HudBehavioursComeFromTheFactoryUnderTheirNames)
{
    GameObject* object = Object("Host");
    for (const char* name : {"Icon", "ScoreStar", "RatingBar", "PercentageBar"})
    {
        SCOPED_TRACE(name);
        BehaviourFactory::Creator create = BehaviourFactory::Find(name);
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(object)->name, name);
    }
}
