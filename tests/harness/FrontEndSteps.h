#pragma once
#include "harness/ScriptedPlay.h"
#include "platform/KeyCode.h"

// Steps that scripted plays of the front end share: driving the menus by
// pushed keys and finding Ponta at the lobby's play stand.
namespace FrontEndSteps
{
// The menus take a key: no repeat delay running and no wipe under way.
bool MenusReady(ScriptedPlay& play);
// Taps one key.
ScriptedPlay::Action Press(KeyCode key);
// The named menu is the one on top.
ScriptedPlay::Condition MenuOpen(const char* name);
// The lobby's play stand is lit: a player stands at it.
bool PlayStandLit(ScriptedPlay& play);
// The front end's process-wide state as a freshly started program has it.
void FreshFrontEnd();
}
