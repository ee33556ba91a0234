// The effect and HUD behaviours register themselves with the factory under
// the names the level files use.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include <initializer_list>

using namespace behaviourtest;

namespace
{
void ExpectMadeUnderItsName(GameObject* object, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        BehaviourFactory::Creator create = BehaviourFactory::Find(name);
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(object)->name, name);
    }
}
} // namespace

TEST_F(BehaviourTest, EffectBehavioursComeFromTheFactoryUnderTheirNames)
{
    ExpectMadeUnderItsName(Object("Host"),
                           {"Bloom", "Pulsate", "Jitter", "JitterController", "ColourFlash", "InterpMovement"});
    // These store nothing.
    for (const char* name : {"Bloom", "Jitter", "JitterController", "ColourFlash"})
        stored_keys::ExpectStoredForm(name, {});
}

TEST_F(BehaviourTest, HudBehavioursComeFromTheFactoryUnderTheirNames)
{
    ExpectMadeUnderItsName(Object("Host"), {"Icon", "ScoreStar", "RatingBar", "PercentageBar"});
}
