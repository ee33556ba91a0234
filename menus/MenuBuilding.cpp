/*
 * Builds common menu parts on top of MenuSystem's construction calls. The helpers act on the menu
 * under construction, so BeginPictureMenu or CreateMenu comes first and EndMenu last. Refusals are
 * passed on as false or null, which callers have to test.
 */
#include "menus/MenuBuilding.h"

#include "menus/Button.h"
#include "menus/MenuSystem.h"

Button* AddPictureButton(const std::string& name, Vector2 position, void (*callback)(), const std::string& normal,
                         const std::string& hover)
{
    Button* button = MenuSystem::AddButton(ButtonType::Plain, name, position);
    if (button == nullptr)
        return nullptr;
    button->SetCallback(callback);
    button->SetTextures(normal, hover, "", "");
    return button;
}

bool BeginPictureMenu(const std::string& name, const std::string& background)
{
    // On refusal the background is not touched, as no new menu has been started for it to belong
    // to.
    if (!MenuSystem::CreateMenu(name, true, {0.0f, 0.0f}, {0.0f, 0.0f}))
        return false;
    MenuSystem::SetMenuBackground(background, -99);
    return true;
}

KeyRemapEntries AddKeyRemapColumns(const KeyRemapLayout& layout)
{
    const char* const actions[8] = {"Up",       "Down",       "Left",       "Right",
                                    "ActionUp", "ActionDown", "ActionLeft", "ActionRight"};
    // Value-initialised to null, so an entry skipped below stays null in the result.
    KeyRemapEntries entries{};
    for (int player = 0; player < 2; ++player)
        for (int row = 0; row < 8; ++row)
        {
            // Appended in place: GCC 12 at -O3 takes a literal put in front
            // of a temporary string for an overlapping copy (-Wrestrict).
            std::string name(1, 'P');
            name += std::to_string(player + 1);
            name += '_';
            name += actions[row];
            // Rows go downwards: with topY 3 and rowStep 0.5, row 2 stands at 3 - 0.5 * 2 = 2.
            const Vector2 position{player == 0 ? layout.leftX : layout.rightX,
                                   layout.topY - layout.rowStep * static_cast<float>(row)};
            Button* entry = MenuSystem::AddButton(ButtonType::KeyRemap, name, position);
            if (entry == nullptr)
                continue;
            entry->SetRemapPlayer(player);
            entry->SetRemapAction(actions[row]);
            entry->SetLabelText(actions[row]);
            entry->SetTextSize(layout.textSize);
            entries[player][row] = entry;
        }
    // A second pass, because a row's two entries exist only after both columns are made. The
    // vertical links come from AddButton, which chains buttons in the order added, so player 1's
    // last entry also leads down to player 2's first. A null partner simply leaves that side
    // without a link.
    for (int row = 0; row < 8; ++row)
    {
        if (entries[0][row] != nullptr)
            entries[0][row]->right = entries[1][row];
        if (entries[1][row] != nullptr)
            entries[1][row]->left = entries[0][row];
    }
    return entries;
}
