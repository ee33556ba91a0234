#pragma once
#include "harness/ScriptedPlay.h"
#include "platform/KeyCode.h"

#include <initializer_list>
#include <string>

// Steps that scripted plays of the front end share: driving the menus by
// pushed keys and finding Ponta at the lobby's play stand, and the leg every
// game's quick play takes from start-up to its comic and from the elevator
// back to the lobby:
//
//     FreshFrontEnd();
//     ScriptedPlay play(PlayProbes::At64(14000));
//     ThroughTheSplash(play, {KeyCode::Return}, {KeyCode::Return});
//     ToQuickPlay(play);
//     PickQuickPlayGame(play, 1);           // the second game of the row
//     play.When(PlayProbes::InLevel("Comic_TT"), ...);
//     ...
//     BackToTheLobby(play);
//     ASSERT_TRUE(play.Run());
namespace FrontEndSteps
{
// The menus take a key: no repeat delay running and no wipe under way.
bool MenusReady(ScriptedPlay& play);
// Taps one key.
ScriptedPlay::Action Press(KeyCode key);
// The named menu is the one on top.
ScriptedPlay::Condition MenuOpen(const char* name);
// The lobby's stand of that name ("Stand Play", "Stand Quit", ...) is lit: a
// player stands at it.
ScriptedPlay::Condition StandLit(const char* stand);
// StandLit("Stand Play").
bool PlayStandLit(ScriptedPlay& play);
// The front end's process-wide state as a freshly started program has it.
void FreshFrontEnd();

// From start-up: Space on the splash, then on each player's device menu the
// keys given, one each time the menu is ready (the last one confirms), and
// the lobby loaded.
void ThroughTheSplash(ScriptedPlay& play, std::initializer_list<KeyCode> playerOne,
                      std::initializer_list<KeyCode> playerTwo);
// From the lobby: Ponta walks right to the play stand and takes it, up to the
// playthrough menu, which opens on "Campaign".
void ToThePlaythroughMenu(ScriptedPlay& play);
// From the lobby: the playthrough menu, and its Quickplay chosen, up to the
// quick play menu.
void ToQuickPlay(ScriptedPlay& play);
// On the quick play menu: right along the row to the game at index (0 the
// first, its button "level<index + 1>"), that game ticked and played.
void PickQuickPlayGame(ScriptedPlay& play, int index);
// Straight after a game's instruction pages came in: Return on each of its
// two pages ("<prefix>_Page01", "<prefix>_Page02") once it is up.
void TurnTheInstructionPages(ScriptedPlay& play, const std::string& prefix);
// From the elevator scene: once it waits for its choice, atChoice (when
// given) and then Return for the main menu; the run stops in the lobby.
void BackToTheLobby(ScriptedPlay& play, ScriptedPlay::Action atChoice = nullptr);
}
