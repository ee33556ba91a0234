#include "harness/FrontEndSteps.h"

#include "graphics/SpriteRenderer.h"
#include "menus/MenuSystem.h"
#include "scene/GameObject.h"
#include "screens/LobbyMenu.h"
#include "screens/SplashScreen.h"

namespace FrontEndSteps
{
bool MenusReady(ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f && !MenuSystem::transitionRunning; }

ScriptedPlay::Action Press(KeyCode key)
{
    return [key](ScriptedPlay& p) { p.Tap(key); };
}

ScriptedPlay::Condition MenuOpen(const char* name)
{
    return [name](ScriptedPlay& p) { return p.CurrentMenu() == name; };
}

bool PlayStandLit(ScriptedPlay& play)
{
    GameObject* stand = play.Find("Stand Play");
    SpriteRenderer* sprite = stand != nullptr ? stand->GetComponent<SpriteRenderer>() : nullptr;
    return sprite != nullptr && sprite->GetCurrentAnimationName() == "Highlighted";
}

void FreshFrontEnd()
{
    SplashScreen::deviceStep = 0;
    SplashScreen::logoSwapped = false;
    LobbyMenu::quickplaySelection.clear();
}
}
