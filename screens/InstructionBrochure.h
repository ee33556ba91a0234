#pragma once
#include "engine/Vector2.h"

#include <string>
#include <vector>

class GameObject;
class TextRenderer;
class UIRenderer;

// The instruction pages of a mini-game as data: each page a menu of the menu
// service with a background, a title, headings, body texts, pictures and
// the buttons that turn the page or start the game. The five instruction
// behaviours each describe their brochure and build it with Build.
namespace InstructionBrochure
{
enum class ButtonKind
{
    NextPage, // opens the next page over this one
    Play,     // loads the game's level
    PrevPage, // closes this page, so the one below shows again
};

struct Text
{
    Vector2 position; // world units from the menu
    const char* text;
    float fontSize;
};

struct Picture
{
    const char* path; // full path
    Vector2 position; // pixels from the screen centre
    // Scaled by this after the texture is set; 0 shows the file's own size.
    float scale;
    int layer;
};

struct Button
{
    ButtonKind kind;
    Vector2 position;
};

struct Page
{
    const char* name;
    bool closable;
    const char* background;
    // No title when text is null.
    Text title;
    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<Button> buttons;
};

struct Brochure
{
    std::vector<Page> pages;
    // A title made before the pages, outside every menu: it stays on screen
    // on each page. None when text is null.
    Text freeTitle;
    const char* playLevel;
};

// Page colour of headings and body texts: (165, 65, 65) / 255.
constexpr float PageColour[4] = {165.0f / 255.0f, 65.0f / 255.0f, 65.0f / 255.0f, 1.0f};
constexpr float White[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Builds every page not built yet in this level and opens the first.
// playRequested guards the play button: its level is asked for once.
void Build(const Brochure& brochure, bool& playRequested);

// A UI text at layer 50 in local position mode, under parent (none: a free one).
TextRenderer* AddPageText(const std::string& name, Vector2 position, const std::string& text, float fontSize,
                          GameObject* parent, const float colour[4]);
UIRenderer* AddPageImage(const std::string& name, const Picture& picture, GameObject* parent);
}
