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
    // Whose keys "ACTION RIGHT", "ACTION DOWN" (and the other two) name on
    // the page: -1 both players' ("H / 3"), 0 or 1 that player's alone.
    int keysOf = -1;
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
// Titles: dark brown, to read on the pale pages.
constexpr float TitleColour[4] = {58.0f / 255.0f, 36.0f / 255.0f, 24.0f / 255.0f, 1.0f};

// The one layout of every page, in world units of the 1920 x 1080 frame: the
// title at the top left, two columns of a heading over a body, the pictures
// under the texts (on a layer behind them, 50), the buttons in the bottom
// corners. Font sizes are pixels of that frame.
constexpr Vector2 titlePlace{-8.6f, 4.4f};
constexpr Vector2 leftHeading{-8.6f, 3.1f};
constexpr Vector2 leftBody{-8.6f, 2.5f};
constexpr Vector2 rightHeading{0.6f, 3.1f};
constexpr Vector2 rightBody{0.6f, 2.5f};
constexpr Vector2 leftButton{-6.5f, -4.5f};
constexpr Vector2 rightButton{6.5f, -4.5f};
constexpr float titleSize = 52.0f;
constexpr float headingSize = 34.0f;
constexpr float bodySize = 24.0f;
constexpr int pictureLayer = 40;

// The text with the controls it names ("ACTION DOWN", ...) replaced by the
// keys (or pad buttons) of the player keysOf says, or of both.
std::string WithPlayersKeys(const std::string& text, int keysOf);

// Builds every page not built yet in this level and opens the first.
// playRequested guards the play button: its level is asked for once.
void Build(const Brochure& brochure, bool& playRequested);

// A UI text at layer 50 in local position mode, under parent (none: a free one).
TextRenderer* AddPageText(const std::string& name, Vector2 position, const std::string& text, float fontSize,
                          GameObject* parent, const float colour[4]);
UIRenderer* AddPageImage(const std::string& name, const Picture& picture, GameObject* parent);
}
