#pragma once
#include <string>

class SpriteComponent;

// Popups a panel asks for and the window drawing the panel opens. Each
// component's panel pushes its own GUI id, so a popup opened inside it would
// never match the one its window draws: the panel asks here, and the window
// takes the request at its own level, where it draws the popup.
class InspectorPopups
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
