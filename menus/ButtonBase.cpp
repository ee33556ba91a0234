/*
 * Gives buttons their default reactions, leaving selection and closing to the menu service.
 */
#include "menus/ButtonBase.h"

#include "menus/Button.h"
#include "menus/MenuSystem.h"
#include "menus/MenuTransition.h"

void ButtonBase::MoveUp() { MenuSystem::SelectButton(button->up); }
void ButtonBase::MoveDown() { MenuSystem::SelectButton(button->down); }
void ButtonBase::MoveLeft() { MenuSystem::SelectButton(button->left); }
void ButtonBase::MoveRight() { MenuSystem::SelectButton(button->right); }

void ButtonBase::Back() { MenuSystem::CloseMenu(); }

void ButtonBase::Activate()
{
    if (!button->enabled)
        return;
    // Returning here keeps the callback from running twice, now and again when the wipe calls it.
    if (button->transition != nullptr)
    {
        button->transition->Begin(button);
        return;
    }
    if (button->callback)
        button->callback();
}
