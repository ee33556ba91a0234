/*
 * Builds scripted plays of the front end by queuing steps on a ScriptedPlay, each a condition or a
 * wait with an action to run then. The functions return before their steps run, so the lambdas
 * carry copies of what they need. They chain in order: each leg assumes the screen on which the
 * one before it ended.
 */
#include "harness/FrontEndSteps.h"

#include "harness/PlayProbes.h"

#include "graphics/SpriteRenderer.h"
#include "menus/MenuSystem.h"
#include "scene/GameObject.h"
#include "screens/LobbyMenu.h"
#include "screens/SplashScreen.h"

#include <gtest/gtest.h>

namespace FrontEndSteps
{
namespace
{
// For steps that only wait for their condition.
void Nothing(ScriptedPlay&) {}

// The keys of one device menu, each once the menu takes a key.
void PickDevice(ScriptedPlay& play, const char* menu, const char* player, std::initializer_list<KeyCode> keys)
{
    play.When(MenuOpen(menu), Nothing, std::string(player) + "'s device");
    for (KeyCode key : keys)
        play.When(MenusReady, Press(key), std::string(player) + "'s menu ready");
}
} // namespace

bool MenusReady(ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f && !MenuSystem::transitionRunning; }

ScriptedPlay::Action Press(KeyCode key)
{
    return [key](ScriptedPlay& p) { p.Tap(key); };
}

ScriptedPlay::Condition MenuOpen(const char* name)
{
    // Keeps the pointer, not the text, so the name must outlive the play; string literals do. The
    // same holds for StandLit.
    return [name](ScriptedPlay& p) { return p.CurrentMenu() == name; };
}

ScriptedPlay::Condition StandLit(const char* stand)
{
    return [stand](ScriptedPlay& p) {
        // Looked up afresh on each call. A stand that is not there yet gives false rather than a
        // failure, so a step can wait through loading.
        GameObject* object = p.Find(stand);
        SpriteRenderer* sprite = object != nullptr ? object->GetComponent<SpriteRenderer>() : nullptr;
        return sprite != nullptr && sprite->GetCurrentAnimationName() == "Highlighted";
    };
}

bool PlayStandLit(ScriptedPlay& play) { return StandLit("Stand Play")(play); }

// These are statics that outlive a play, so call this before each play in the same process.
void FreshFrontEnd()
{
    SplashScreen::deviceStep = 0;
    SplashScreen::logoSwapped = false;
    LobbyMenu::quickplaySelection.clear();
}

void ThroughTheSplash(ScriptedPlay& play, std::initializer_list<KeyCode> playerOne,
                      std::initializer_list<KeyCode> playerTwo)
{
    play.At(192, Press(KeyCode::Space));
    PickDevice(play, "Player1_Init", "player 1", playerOne);
    PickDevice(play, "Player2_Init", "player 2", playerTwo);
    play.When(PlayProbes::InLevel("LobbyMainMenu"), Nothing, "the lobby");
}

void ToThePlaythroughMenu(ScriptedPlay& play)
{
    // The key stays down across frames until the stand lights up, and is released before G is
    // tapped.
    play.After(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
        .When(PlayStandLit, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the play stand")
        .After(4, Press(KeyCode::G))
        .When(
            MenuOpen("PlaythroughSelect"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Campaign"); },
            "the playthrough menu");
}

void ToQuickPlay(ScriptedPlay& play)
{
    ToThePlaythroughMenu(play);
    // One step right is enough because the menu opens on "Campaign", which the leg before has
    // checked.
    play.When(MenusReady, Press(KeyCode::RightArrow), "the menu ready")
        .When(MenusReady, Press(KeyCode::Return), "on Quickplay")
        .When(MenuOpen("Quickplay"), Nothing, "quick play");
}

void PickQuickPlayGame(ScriptedPlay& play, int index)
{
    // Index 2 taps right twice and expects "level3"; index 0 taps nothing and expects "level1".
    for (int i = 0; i < index; ++i)
        play.When(MenusReady, Press(KeyCode::RightArrow), "along the games");
    const std::string button = "level" + std::to_string(index + 1);
    play.When(MenusReady,
              [button](ScriptedPlay& p) {
                  EXPECT_EQ(p.SelectedButton(), button);
                  p.Tap(KeyCode::Return);
              },
              "on " + button)
        .When(MenusReady, Press(KeyCode::DownArrow), "ticked")
        .When(MenusReady, Press(KeyCode::Return), "on play");
}

void TurnTheInstructionPages(ScriptedPlay& play, const std::string& prefix)
{
    // These are fixed waits, not conditions: Return is tapped even when the page check fails, so
    // the play goes on.
    for (const auto& [wait, page] : {std::pair{10, "_Page01"}, std::pair{14, "_Page02"}})
    {
        const std::string menu = prefix + page;
        play.After(wait, [menu](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), menu);
            p.Tap(KeyCode::Return);
        });
    }
}

void BackToTheLobby(ScriptedPlay& play, ScriptedPlay::Action atChoice)
{
    play.When(PlayProbes::ElevatorChoosing,
              [atChoice](ScriptedPlay& p) {
                  // An empty action is allowed. A given one runs before Return, while the choice
                  // is still open.
                  if (atChoice)
                      atChoice(p);
                  p.Tap(KeyCode::Return);
              },
              "the elevator's choice")
        .When(PlayProbes::InLabel("LevelMainMenu"), [](ScriptedPlay& p) { p.Stop(); }, "back in the lobby");
}
}
