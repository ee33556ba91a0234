/*
 * Builds the elevator scene as one tree of ObjectSpec values and returns its root, so a test can
 * use the whole scene as a single level object. The root carries behaviours of its own, and the
 * other objects hang below it, with the shaft and cloud pictures under the camera instead of
 * directly under the root.
 */
#pragma once
// The elevator scene as a fixture level: the objects the shipped scene has,
// with plain pictures.
#include "harness/ScriptedPlay.h"

#include <string>
#include <vector>

inline ObjectSpec ElevatorSceneObject()
{
    // Field values are text, so the layer number is converted here. The numbers rise from shaft 0
    // and clouds 1 through bars 3, badges 4 and elevator 5 to the buttons at 6.
    auto picture = [](const std::string& path, int layer) {
        return ObjectSpec::Fields{{"Path", path}, {"layer", std::to_string(layer)}};
    };
    ObjectSpec root("Elevator Scene");
    root.Behaviour("InputHandler").Behaviour("LevelTransition");
    root.Child(ObjectSpec("Player 2").Behaviour("InputHandler").Behaviour("LevelTransitionP2"));
    root.Child(ObjectSpec("ElevatorController", {-5.72f, -10.0f})
                   .Child(ObjectSpec("Elevator").Component("SpriteRenderer",
                                                           picture("Data/Assets/ElevatorScene/Elevator.png", 5))));
    root.Child(ObjectSpec("BlackFade").Component("UIRenderer", {{"Path", "Data/Assets/BlackBlock.png"}}));
    // Names count from 1, LevelBar1 to LevelBar6, and all six bars start at the same place. At x =
    // 30 they lie outside a 19.2-unit-wide view centred on 0. Both badges of a bar share one
    // offset and start inactive.
    for (int i = 1; i <= 6; ++i)
        root.Child(ObjectSpec("LevelBar" + std::to_string(i), {30.0f, -3.6f})
                       .Component("SpriteRenderer", picture("Data/Assets/ElevatorScene/RoomRentalBar.png", 3))
                       .Child(ObjectSpec("ScoreBadgePonta", {-3.0f, 0.0f})
                                  .Component("SpriteRenderer",
                                             picture("Data/Assets/ElevatorScene/ScoreBadgePonta.png", 4))
                                  .Inactive())
                       .Child(ObjectSpec("ScoreBadgeManager", {-3.0f, 0.0f})
                                  .Component("SpriteRenderer",
                                             picture("Data/Assets/ElevatorScene/ScoreBadgeManager.png", 4))
                                  .Inactive()));
    root.Child(ObjectSpec("PlayGameBtn", {-1.0f, -4.0f})
                   .Component("SpriteRenderer", picture("Data/Assets/ElevatorScene/NextLevelNo.png", 6)));
    root.Child(ObjectSpec("MainMenu", {3.0f, -4.0f})
                   .Component("SpriteRenderer", picture("Data/Assets/ElevatorScene/MainMenuNo.png", 6)));
    root.Child(ObjectSpec("Particles").Component("ParticleEmitter").Component("ParticleRenderer"));
    ObjectSpec camera("Camera");
    camera.Component("Camera", {{"CameraNO", "0"}});
    for (int i = 0; i < 3; ++i)
    {
        // The shaft pieces stack 7.2 units apart: i = 0, 1, 2 gives y = -7.2, 0, 7.2.
        camera.Child(ObjectSpec("Shaft" + std::to_string(i + 1), {0.0f, -7.2f + 7.2f * static_cast<float>(i)})
                         .Component("SpriteRenderer", picture("Data/Assets/ElevatorScene/Shaft.png", 0)));
        // The clouds run sideways instead, at x = 0, 19.2 and 38.4, one 1920-pixel view width
        // apart at 100 pixels per unit.
        camera.Child(ObjectSpec("Clouds" + std::to_string(i + 1), {19.2f * static_cast<float>(i), 3.0f})
                         .Component("SpriteRenderer", picture("Data/Assets/ElevatorScene/Clouds.png", 1)));
    }
    root.Child(camera);
    return root;
}
