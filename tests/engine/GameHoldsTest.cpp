// The record of who holds the game still and who holds the players' input.
#include "engine/GameHolds.h"
#include "engine/Message.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The input switches the record sends: 1 off, 0 on.
class GameHoldsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GameHolds::Clear();
        // The observer captures this, so TearDown has to remove it before the fixture goes away.
        // The type is checked first because only a Logic message carries the payload read here.
        Messaging::SetSendObserver([this](const Message& message) {
            if (message.type == MessageType::Logic)
                switches.push_back(ReadPayload<LogicPayload>(message).value);
        });
    }
    void TearDown() override
    {
        Messaging::SetSendObserver(nullptr);
        GameHolds::Clear();
    }
    std::vector<int> switches;
};

// Owners are told apart by address alone, so the equal values do not matter.
const int menu = 0;
const int curtain = 0;
const int victory = 0;
}

TEST_F(GameHoldsTest, FreezesNestByOwnerAndTheLastLetGoBringsBackTheScaleBefore)
{
    // A scale other than 1 shows that the last release restores the earlier value and not a
    // default.
    Time::timeScale = 0.5f;
    GameHolds::Freeze(&menu);
    GameHolds::Freeze(&curtain);
    GameHolds::Freeze(&menu); // one hold under one owner
    EXPECT_EQ(Time::timeScale, 0.0f);
    GameHolds::Unfreeze(&menu);
    EXPECT_EQ(Time::timeScale, 0.0f) << "the curtain still holds";
    GameHolds::Unfreeze(&victory); // never held: changes nothing
    EXPECT_TRUE(GameHolds::Freezes(&curtain));
    GameHolds::Unfreeze(&curtain);
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_FALSE(GameHolds::IsFrozen());
}

TEST_F(GameHoldsTest, EveryInputHoldSaysSoAndOnlyTheLastReleaseTurnsInputBackOn)
{
    GameHolds::HoldInput(&menu);
    GameHolds::HoldInput(&curtain);
    GameHolds::ReleaseInput(&menu);
    EXPECT_TRUE(GameHolds::IsInputHeld());
    GameHolds::ReleaseInput(&curtain);
    GameHolds::ReleaseInput(&curtain);
    // Both holds send a 1. The first release is silent because the curtain still holds, the second
    // sends the 0, and the repeated one sends nothing.
    EXPECT_EQ(switches, (std::vector<int>{1, 1, 0}));
    EXPECT_FALSE(GameHolds::IsInputHeld());
}

TEST_F(GameHoldsTest, DropAndClearLetGoWithoutAMessage)
{
    Time::timeScale = 2.0f;
    GameHolds::Freeze(&victory);
    GameHolds::HoldInput(&victory);
    GameHolds::HoldInput(&menu);
    // Forgets the two 1s sent by the holds above, so whatever turns up later comes from the calls
    // below.
    switches.clear();
    // Takes away the owner's freeze and its input hold together; the menu's hold stays.
    GameHolds::Drop(&victory);
    EXPECT_EQ(Time::timeScale, 2.0f);
    EXPECT_TRUE(GameHolds::HoldsInput(&menu));
    GameHolds::Freeze(&menu);
    GameHolds::Clear();
    EXPECT_TRUE(switches.empty());
    // Clear goes to 1 and not to the 2 that was in force before the freeze.
    EXPECT_EQ(Time::timeScale, 1.0f);
    const GameHolds::State& state = GameHolds::Current();
    EXPECT_TRUE(state.freezes.empty());
    EXPECT_TRUE(state.inputHolds.empty());
    EXPECT_EQ(state.scaleBefore, 1.0f) << "a freeze after a clear starts from the scale then";
}
