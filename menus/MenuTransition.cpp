#include "menus/MenuTransition.h"

#include "menus/MenuSystem.h"

void MenuTransition::TransitionBase::Begin(Button* target)
{
    time = 0.0f;
    running = true;
    button = target;
    MenuSystem::repeatDelay = duration;
}

MenuTransition::MenuTransition(GameObject* owner) : ScriptableBehaviour(owner, "MenuTransition") {}

MenuTransition::~MenuTransition() { delete transition; }

void MenuTransition::Update()
{
    if (transition != nullptr)
        transition->Update();
}

void MenuTransition::SetTransition(TransitionBase* wipe)
{
    if (wipe == transition)
        return;
    delete transition;
    transition = wipe;
}

void MenuTransition::Begin(Button* target)
{
    if (transition != nullptr)
        transition->Begin(target);
}
