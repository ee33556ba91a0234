#pragma once
#include <cstdint>
#include <utility>
#include <vector>

struct ImGuiStyle;

// The editor's three GUI themes: 0 Default, 1 Light, 2 Dark. Each colour is
// named as the themes name it and placed in the GUI's slot of that name; a
// few names have no slot in this GUI version and are kept only in the table.
namespace EditorTheme
{
struct Colour
{
    const char* name;
    int slot; // the GUI's colour slot, -1 where it has none
    float dark[4];
    float light[4];
    bool inDefault;
    float standard[4]; // the Default theme's value where it sets one
};

const std::vector<Colour>& Colours();
// Changes the style in place, nothing reset first: Default sets the window
// rounding to 0 and its five colours, Light its colours only, Dark the
// rounding and its colours. Any value other than 1 and 2 is Default.
void Apply(std::int8_t theme, ImGuiStyle& style);
// The "Editor Theme" items for the current theme, in menu order.
std::vector<std::pair<const char*, std::int8_t>> MenuItems(std::int8_t current);
}
