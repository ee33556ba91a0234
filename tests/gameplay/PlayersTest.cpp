// The two start-up calls: player input profiles and the default collision layers.
#include "gameplay/PlayerProfile.h"
#include "gameplay/Players.h"
#include "physics/CollisionLayer.h"
#include "physics/PhysicsSystem.h"
#include "platform/InputProfile.h"

#include <gtest/gtest.h>

TEST(Players, EachPlayerGetsTheProfileOfItsIndexAgainAndAgain)
{
    Input::ResetProfiles();
    // A second reset releases what the first took instead of running out.
    for (int round = 0; round < 3; ++round)
    {
        // Runs three times without another Input::ResetProfiles between rounds, so each later call
        // has to cope with profiles already handed out.
        ResetPlayerInputProfiles();
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            const PlayerProfile* record = GetPlayerProfile(i);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->playerIndex, i);
            ASSERT_NE(record->GetInputProfile(), nullptr);
            // Compares addresses: the profile must point at the input system's own key map for
            // this index, and an equal copy would fail.
            EXPECT_EQ(record->GetInputProfile()->GetKeyMap(), &Input::GetKeyMap(i));
            EXPECT_FALSE(record->GetInputProfile()->IsGamepad());
        }
        EXPECT_NE(GetPlayerProfile(0)->GetInputProfile(), GetPlayerProfile(1)->GetInputProfile());
    }
    // Valid indexes are 0 and 1; one past either end gives null, which callers can test for.
    EXPECT_EQ(GetPlayerProfile(2), nullptr);
    EXPECT_EQ(GetPlayerProfile(-1), nullptr);
}

TEST(Players, DefaultLayersReportContactsWithoutResponse)
{
    // Must exist before the set-up call, which takes no argument yet adds its layers to this
    // system.
    PhysicsSystem physics(Vector2(0.0f, -9.8f));
    SetUpDefaultCollisionLayers();
    const std::vector<CollisionLayer>& layers = physics.GetLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].name, "Player");
    EXPECT_EQ(layers[1].name, "Object");
    for (const CollisionLayer& layer : layers)
    {
        // Two layers with two pairs each make four modes to check, and a missing pair fails here
        // instead of going unnoticed in the loop.
        ASSERT_EQ(layer.pairs.size(), 2u);
        for (const LayerPair& pair : layer.pairs)
            EXPECT_EQ(pair.mode, LayerReport) << layer.name << " with " << pair.name;
    }
}
