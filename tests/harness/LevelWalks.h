#pragma once
// The walk every level with walking characters must survive: each of its
// ActionPlayable characters runs at full speed one way and then the other
// for a given time (20 s by default) along every floor it can reach: the one
// it starts on, and the one at each of the level's stairs, where taking them
// puts it (a stairs at the height of a floor already walked adds nothing).
// Played at 1/64 s a frame on the shipped data:
//
//     EXPECT_EQ(WalkEveryWay("LobbyMainMenu"), std::vector<std::string>{});
//
// Each character must stay inside the level's camera limits: the part of the
// level its camera can show. With a MenuCam rig the camera's x runs between
// the rig's limits at height 0; otherwise the camera stands where the level
// puts it. Its view at scale 1 is 19.2 by 10.8 units around its position.
//
// One line per problem: a character that leaves the limits (where, running
// which way from which start), one that never gets going, a level the check
// cannot read. A level without walking characters has none.
#include <string>
#include <vector>

struct LevelWalkOptions
{
    float secondsEachWay = 20.0f;
};

// levelFile names a file of Data/Levels without its extension.
std::vector<std::string> WalkEveryWay(const std::string& levelFile, const LevelWalkOptions& options = {});
// Whether the level file holds an ActionPlayable character.
bool HasWalkingCharacters(const std::string& levelFile);
