#pragma once
// Pieces the screens' own menus are built from, between MenuSystem's
// CreateMenu and EndMenu.
#include "engine/Vector2.h"

#include <array>
#include <string>

class Button;

// A plain button that calls callback, shown with the normal picture and the
// hover one while selected; null when the menu under construction refuses it.
Button* AddPictureButton(const std::string& name, Vector2 position, void (*callback)(), const std::string& normal,
                         const std::string& hover);

// Starts a closable menu at the centre with a background picture; false when
// CreateMenu refuses it.
bool BeginPictureMenu(const std::string& name, const std::string& background);

// Where the key-remap entries stand: player 1's column at leftX, player 2's
// at rightX, the first row at topY and each next one rowStep lower.
struct KeyRemapLayout
{
    float leftX;
    float rightX;
    float topY;
    float rowStep;
    float textSize; // of each entry's label, its action
};

// The two players' columns of key-remap entries, [player][row]; an entry the
// menu refused is null.
using KeyRemapEntries = std::array<std::array<Button*, 8>, 2>;

// Adds each player's column of eight key-remap entries, "P1_Up" down to
// "P2_ActionRight" in the order Up, Down, Left, Right, ActionUp, ActionDown,
// ActionLeft, ActionRight, then links each row across: right from player 1's
// entry to player 2's, left back.
KeyRemapEntries AddKeyRemapColumns(const KeyRemapLayout& layout);
