/*
 * Holds the editor's colour table and applies one theme from it to a GUI style. Colours() builds
 * the table once, and Apply() walks it, picks the value that belongs to the theme number and
 * writes it into the style's slot for that row. MenuItems() hands out the names together with the
 * numbers that Apply() takes, so a chosen item's number can be passed straight on. No current
 * theme is remembered here: the caller keeps the number and passes it in.
 */
#include "editor/EditorTheme.h"

#include <imgui.h>

namespace EditorTheme
{
// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid and later calls cost nothing. A row reads name, slot, dark value, light value, inDefault,
// standard value. Dark comes before light although their theme numbers are 2 and 1, so a swapped
// pair would compile and show the wrong theme. Where inDefault is false the last value is left as
// zeros and Apply() does not read it.
const std::vector<Colour>& Colours()
{
    // In the themes' own order. ChildWindowBg and ModalWindowDarkening are
    // ChildBg and ModalWindowDimBg in this GUI version; the combo background
    // and the close buttons have no slots of their own any more, and the
    // slots this version added keep the GUI's defaults.
    static const std::vector<Colour> colours = {
        {"Text", ImGuiCol_Text, {0.91f, 0.91f, 0.91f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, false, {}},
        {"TextDisabled", ImGuiCol_TextDisabled, {0.4f, 0.4f, 0.4f, 1.0f}, {0.6f, 0.6f, 0.6f, 1.0f}, false, {}},
        {"WindowBg", ImGuiCol_WindowBg, {0.1f, 0.1f, 0.1f, 1.0f}, {0.42f, 0.44f, 0.45f, 1.0f}, true, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"ChildWindowBg", ImGuiCol_ChildBg, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, false, {}},
        {"PopupBg", ImGuiCol_PopupBg, {0.0f, 0.0f, 0.0f, 0.94f}, {1.0f, 1.0f, 1.0f, 0.94f}, false, {}},
        {"Border", ImGuiCol_Border, {0.0f, 0.0f, 0.0f, 0.39f}, {0.0f, 0.0f, 0.0f, 0.39f}, false, {}},
        {"BorderShadow", ImGuiCol_BorderShadow, {1.0f, 1.0f, 1.0f, 0.1f}, {1.0f, 1.0f, 1.0f, 0.1f}, false, {}},
        {"FrameBg", ImGuiCol_FrameBg, {0.06f, 0.06f, 0.06f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, false, {}},
        {"FrameBgHovered", ImGuiCol_FrameBgHovered, {0.75f, 0.42f, 0.02f, 0.4f}, {0.26f, 0.59f, 0.98f, 0.4f}, false, {}},
        {"FrameBgActive", ImGuiCol_FrameBgActive, {0.75f, 0.42f, 0.02f, 0.67f}, {0.26f, 0.59f, 0.98f, 0.67f}, false, {}},
        {"TitleBg", ImGuiCol_TitleBg, {0.04f, 0.04f, 0.04f, 1.0f}, {0.96f, 0.96f, 0.96f, 1.0f}, true, {0.1f, 0.1f, 0.15f, 1.0f}},
        {"TitleBgCollapsed", ImGuiCol_TitleBgCollapsed, {0.18f, 0.18f, 0.18f, 1.0f}, {0.82f, 0.82f, 0.82f, 1.0f}, true, {0.15f, 0.15f, 0.2f, 1.0f}},
        {"TitleBgActive", ImGuiCol_TitleBgActive, {0.0f, 0.0f, 0.0f, 0.51f}, {1.0f, 1.0f, 1.0f, 0.51f}, false, {}},
        {"MenuBarBg", ImGuiCol_MenuBarBg, {0.15f, 0.15f, 0.15f, 1.0f}, {0.86f, 0.86f, 0.86f, 1.0f}, false, {}},
        {"ScrollbarBg", ImGuiCol_ScrollbarBg, {0.02f, 0.02f, 0.02f, 0.53f}, {0.98f, 0.98f, 0.98f, 0.53f}, false, {}},
        {"ScrollbarGrab", ImGuiCol_ScrollbarGrab, {0.31f, 0.31f, 0.31f, 0.8f}, {0.69f, 0.69f, 0.69f, 0.8f}, false, {}},
        {"ScrollbarGrabHovered", ImGuiCol_ScrollbarGrabHovered, {0.49f, 0.49f, 0.49f, 0.8f}, {0.49f, 0.49f, 0.49f, 0.8f}, false, {}},
        {"ScrollbarGrabActive", ImGuiCol_ScrollbarGrabActive, {0.49f, 0.49f, 0.49f, 1.0f}, {0.49f, 0.49f, 0.49f, 1.0f}, false, {}},
        {"ComboBg", -1, {0.15f, 0.15f, 0.15f, 0.99f}, {0.86f, 0.86f, 0.86f, 0.99f}, false, {}},
        {"CheckMark", ImGuiCol_CheckMark, {0.75f, 0.42f, 0.02f, 1.0f}, {0.26f, 0.59f, 0.98f, 1.0f}, false, {}},
        {"SliderGrab", ImGuiCol_SliderGrab, {0.75f, 0.42f, 0.02f, 0.78f}, {0.26f, 0.59f, 0.98f, 0.78f}, false, {}},
        {"SliderGrabActive", ImGuiCol_SliderGrabActive, {0.75f, 0.42f, 0.02f, 1.0f}, {0.26f, 0.59f, 0.98f, 1.0f}, false, {}},
        {"Button", ImGuiCol_Button, {0.19f, 0.48f, 0.6f, 0.4f}, {0.26f, 0.59f, 0.98f, 0.4f}, true, {0.22f, 0.22f, 0.35f, 1.0f}},
        {"ButtonHovered", ImGuiCol_ButtonHovered, {0.75f, 0.42f, 0.02f, 1.0f}, {0.26f, 0.59f, 0.98f, 1.0f}, true, {0.33f, 0.33f, 0.44f, 1.0f}},
        {"ButtonActive", ImGuiCol_ButtonActive, {0.94f, 0.47f, 0.02f, 1.0f}, {0.06f, 0.53f, 0.98f, 1.0f}, false, {}},
        {"Header", ImGuiCol_Header, {0.75f, 0.42f, 0.02f, 0.31f}, {0.26f, 0.59f, 0.98f, 0.31f}, false, {}},
        {"HeaderHovered", ImGuiCol_HeaderHovered, {0.75f, 0.42f, 0.02f, 0.8f}, {0.26f, 0.59f, 0.98f, 0.8f}, false, {}},
        {"HeaderActive", ImGuiCol_HeaderActive, {0.75f, 0.42f, 0.02f, 1.0f}, {0.26f, 0.59f, 0.98f, 1.0f}, false, {}},
        {"Separator", ImGuiCol_Separator, {0.61f, 0.61f, 0.61f, 1.0f}, {0.39f, 0.39f, 0.39f, 1.0f}, false, {}},
        {"SeparatorHovered", ImGuiCol_SeparatorHovered, {0.75f, 0.42f, 0.02f, 0.78f}, {0.26f, 0.59f, 0.98f, 0.78f}, false, {}},
        {"SeparatorActive", ImGuiCol_SeparatorActive, {0.75f, 0.42f, 0.02f, 1.0f}, {0.26f, 0.59f, 0.98f, 1.0f}, false, {}},
        {"ResizeGrip", ImGuiCol_ResizeGrip, {0.22f, 0.22f, 0.22f, 1.0f}, {0.82f, 0.82f, 0.82f, 1.0f}, false, {}},
        {"ResizeGripHovered", ImGuiCol_ResizeGripHovered, {0.75f, 0.42f, 0.02f, 0.67f}, {0.26f, 0.59f, 0.98f, 0.67f}, false, {}},
        {"ResizeGripActive", ImGuiCol_ResizeGripActive, {0.75f, 0.42f, 0.02f, 0.95f}, {0.26f, 0.59f, 0.98f, 0.95f}, false, {}},
        {"CloseButton", -1, {0.42f, 0.42f, 0.42f, 0.5f}, {0.59f, 0.59f, 0.59f, 0.5f}, false, {}},
        {"CloseButtonHovered", -1, {0.02f, 0.61f, 0.64f, 1.0f}, {0.98f, 0.39f, 0.36f, 1.0f}, false, {}},
        {"CloseButtonActive", -1, {0.02f, 0.61f, 0.64f, 1.0f}, {0.98f, 0.39f, 0.36f, 1.0f}, false, {}},
        {"PlotLines", ImGuiCol_PlotLines, {0.61f, 0.61f, 0.61f, 1.0f}, {0.39f, 0.39f, 0.39f, 1.0f}, false, {}},
        {"PlotLinesHovered", ImGuiCol_PlotLinesHovered, {0.0f, 0.57f, 0.65f, 1.0f}, {1.0f, 0.43f, 0.35f, 1.0f}, false, {}},
        {"PlotHistogram", ImGuiCol_PlotHistogram, {0.1f, 0.3f, 1.0f, 1.0f}, {0.9f, 0.7f, 0.0f, 1.0f}, false, {}},
        {"PlotHistogramHovered", ImGuiCol_PlotHistogramHovered, {0.0f, 0.4f, 1.0f, 1.0f}, {1.0f, 0.6f, 0.0f, 1.0f}, false, {}},
        {"TextSelectedBg", ImGuiCol_TextSelectedBg, {0.75f, 0.42f, 0.02f, 0.35f}, {0.26f, 0.59f, 0.98f, 0.35f}, false, {}},
        {"ModalWindowDarkening", ImGuiCol_ModalWindowDimBg, {0.06f, 0.06f, 0.06f, 0.35f}, {0.2f, 0.2f, 0.2f, 0.35f}, false, {}},
    };
    // Handing out a reference avoids copying the whole table each time a theme is applied.
    return colours;
}

void Apply(std::int8_t theme, ImGuiStyle& style)
{
    // Light leaves the rounding as it finds it, so Light applied after Dark keeps the 0 that Dark
    // set, while Light on a fresh style keeps that style's own rounding.
    if (theme != 1)
        style.WindowRounding = 0.0f;
    for (const Colour& colour : Colours())
    {
        // A row without a slot holds -1, which would write in front of the Colors array, so it has
        // to be skipped before the index is used.
        if (colour.slot < 0)
            continue;
        // Stays null when the theme has nothing to say about this row. Under Default that is each
        // row with inDefault false, such as Text.
        const float* value = nullptr;
        if (theme == 2)
            value = colour.dark;
        else if (theme == 1)
            value = colour.light;
        else if (colour.inDefault)
            value = colour.standard;
        // A null value leaves the slot alone, so the result depends on what was applied before.
        // Going from Dark to Default turns WindowBg from 0.1 grey to black, but Text keeps Dark's
        // 0.91 grey.
        if (value != nullptr)
            style.Colors[colour.slot] = ImVec4(value[0], value[1], value[2], value[3]);
    }
}

// The names are string literals, so the pointers outlive the returned vector. The number beside
// each name is the theme to apply; the position in the list is not, because it changes with the
// current theme.
std::vector<std::pair<const char*, std::int8_t>> MenuItems(std::int8_t current)
{
    // With Light current the list runs 0, 1, 2.
    if (current == 1)
        return {{"Default", 0}, {"Light", 1}, {"Dark", 2}};
    // For Default, Dark and other values the last two swap places and the list runs 0, 2, 1, so
    // the second item means theme 2 here and theme 1 above.
    return {{"Default", 0}, {"Dark", 2}, {"Light", 1}};
}
}
