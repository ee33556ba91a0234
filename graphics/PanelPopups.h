#pragma once
#include <string>

class SpriteComponent;

// Popups a component's panel asks for, opened by whoever draws the panels.
// Each panel pushes its own GUI id, so a popup opened inside it would never
// match one drawn outside it: the panel leaves its request here, and the
// drawer takes it at its own level, where it draws the popup.
class PanelPopups
{
public:
    struct Request
    {
        std::string popup; // empty: nothing asked
        // The sprite whose panel asked for a texture ("selectTexture").
        SpriteComponent* textureTarget = nullptr;
    };

    // A later request of the same frame replaces an earlier one.
    static void Ask(const std::string& popup, SpriteComponent* textureTarget = nullptr);
    // The request since the last Take, which empties it.
    static Request Take();
};
