/*
 * Turns a brochure held as data into menus of the menu service. Build makes the free title if
 * there is one, then creates, fills and ends a menu per page, and opens the first page last. From
 * then on the button callbacks do the work: they open the next page by name, close the current one
 * or load the level. Body texts get their key names while the page is built, so a key bound later
 * does not show in them.
 */
#include "screens/InstructionBrochure.h"

#include "gameplay/PlayerProfile.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <utility>

namespace InstructionBrochure
{
namespace
{
struct ButtonPictures
{
    const char* normal;
    const char* hover;
};

ButtonPictures PicturesOf(ButtonKind kind)
{
    switch (kind)
    {
    case ButtonKind::NextPage:
        return {"Data/Assets/Menus/Text_NextPage.png", "Data/Assets/Menus/Text_NextPage_Selected.png"};
    case ButtonKind::Play:
        return {"Data/Assets/Menus/Text_PlayGame.png", "Data/Assets/Menus/Text_Selected_playgame.png"};
    default:
        return {"Data/Assets/Menus/Text_PreviousPage.png", "Data/Assets/Menus/Text_PreviousPage_Selected.png"};
    }
}

// A second page names its play button "NextPage", like the first page's
// only button; a page whose only button plays names it "PlayGame".
const char* ButtonName(const Page& page, ButtonKind kind)
{
    if (kind == ButtonKind::PrevPage)
        return "PrevPage";
    if (kind == ButtonKind::Play && page.buttons.size() == 1)
        return "PlayGame";
    return "NextPage";
}

// Works on the menu under construction, so it must run between a successful CreateMenu and
// EndMenu. Object names start with the page's name, which keeps two pages apart: a page "Rules"
// gives "Rules Text0" and "Rules Picture0".
void BuildPage(const Brochure& brochure, std::size_t index, bool& playRequested)
{
    const Page& page = brochure.pages[index];
    MenuSystem::SetMenuBackground(page.background, -99);
    GameObject* menu = MenuSystem::GetMenuUnderConstruction()->owner;
    const std::string prefix = std::string(page.name) + " ";
    if (page.title.text != nullptr)
        AddPageText(prefix + "Title", page.title.position, page.title.text, page.title.fontSize, menu, TitleColour);
    for (std::size_t i = 0; i < page.texts.size(); ++i)
    {
        const Text& text = page.texts[i];
        AddPageText(prefix + "Text" + std::to_string(i), text.position, WithPlayersKeys(text.text, text.keysOf),
                    text.fontSize, menu, PageColour);
    }
    for (std::size_t i = 0; i < page.pictures.size(); ++i)
        AddPageImage(prefix + "Picture" + std::to_string(i), page.pictures[i], menu);

    ::Button* play = nullptr;
    ::Button* previous = nullptr;
    for (const Button& spec : page.buttons)
    {
        ::Button* button = MenuSystem::AddButton(ButtonType::Plain, ButtonName(page, spec.kind), spec.position);
        if (button == nullptr)
            continue;
        const ButtonPictures pictures = PicturesOf(spec.kind);
        button->SetTextures(pictures.normal, pictures.hover, "Data/Assets/Menus/Text_Yes.png", "");
        switch (spec.kind)
        {
        case ButtonKind::NextPage:
            // The last page has no following name to open, so there the button gets no callback:
            // with three pages, index 2 fails 3 < 3.
            if (index + 1 < brochure.pages.size())
            {
                // Copied into a string of its own, since the callback runs after Build has
                // returned and the brochure may be gone by then.
                const std::string next = brochure.pages[index + 1].name;
                button->SetCallback([next] { MenuSystem::OpenMenu(true, next); });
            }
            break;
        case ButtonKind::Play:
        {
            const std::string level = brochure.playLevel;
            // Captured by address, so the play buttons built with this flag share it and the
            // caller must keep the bool alive as long as they can be pressed.
            bool* requested = &playRequested;
            button->SetCallback([level, requested] {
                // The flag goes up before the level manager is asked, so a second press does
                // nothing. Nothing here lowers it again.
                if (*requested)
                    return;
                *requested = true;
                if (LevelManagerSystem* levels = LevelManagerSystem::Get())
                    levels->LoadLevel(level);
            });
            play = button;
            break;
        }
        case ButtonKind::PrevPage:
            button->SetCallback([] { MenuSystem::CloseMenu(); });
            previous = button;
            break;
        }
    }
    // Linked after the loop because the page may list the two buttons in either order. Left from
    // play leads to previous, right from previous to play; a page with just one of them skips
    // this.
    if (play != nullptr && previous != nullptr)
    {
        play->ClearNeighbours();
        previous->ClearNeighbours();
        SetButtonLink(play->left, previous);
        SetButtonLink(previous->right, play);
    }
}
}

namespace
{
// What a player presses for a control: the key bound in their profile, or
// the pad's face button.
std::string ControlName(int player, const std::string& control)
{
    const PlayerProfile* record = GetPlayerProfile(player);
    const InputProfile* profile = record != nullptr ? record->GetInputProfile() : nullptr;
    if (profile != nullptr && profile->IsGamepad())
    {
        if (control == "ActionDown")
            return "pad A";
        if (control == "ActionRight")
            return "pad B";
        if (control == "ActionLeft")
            return "pad X";
        return "pad Y";
    }
    return Input::GetBoundKeyName(player, control);
}
}

// Puts key names in place of the four control words. If player 0 has H and player 1 has 3 for
// ActionRight, "Press ACTION RIGHT" becomes "Press H / 3" with keysOf -1 and "Press 3" with keysOf
// 1.
std::string WithPlayersKeys(const std::string& text, int keysOf)
{
    static const std::pair<const char*, const char*> controls[] = {
        {"ACTION RIGHT", "ActionRight"}, {"ACTION DOWN", "ActionDown"}, {"ACTION LEFT", "ActionLeft"},
        {"ACTION UP", "ActionUp"}};
    std::string result = text;
    for (const auto& [words, control] : controls)
    {
        const std::string keys =
            keysOf >= 0 ? ControlName(keysOf, control) : ControlName(0, control) + " / " + ControlName(1, control);
        // The search goes on behind the inserted keys, so the loop ends even if a key name held
        // the same words. A match at 6 replaced by the five characters of "H / 3" resumes at 11.
        for (std::size_t at = result.find(words); at != std::string::npos; at = result.find(words, at + keys.size()))
            result.replace(at, std::string(words).size(), keys);
    }
    return result;
}

TextRenderer* AddPageText(const std::string& name, Vector2 position, const std::string& text, float fontSize,
                          GameObject* parent, const float colour[4])
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* object = objects->CreateObject(name, position, parent);
    TextRenderer* renderer = object->AddComponent<TextRenderer>();
    renderer->drawMode = TextRenderer::LocalPosition;
    renderer->textType = TextRenderer::UIText;
    renderer->fontSize = fontSize;
    for (int k = 0; k < 4; ++k)
        renderer->fontColour[k] = colour[k];
    renderer->SetLayer(50);
    renderer->SetText(text);
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->MoveToUIList(&renderer->entry);
    return renderer;
}

UIRenderer* AddPageImage(const std::string& name, const Picture& picture, GameObject* parent)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    // Made at the origin and placed through the renderer further down, because a picture's
    // position is in pixels, not in world units like a text's.
    GameObject* object = objects->CreateObject(name, {0.0f, 0.0f}, parent);
    UIRenderer* image = object->AddComponent<UIRenderer>();
    image->SetLayer(picture.layer);
    image->SetTexture(false, true, picture.path, 1.0f, 1.0f);
    if (picture.scale != 0.0f)
        image->SetScale(picture.scale, picture.scale);
    image->SetPosition(picture.position.x, picture.position.y);
    return image;
}

void Build(const Brochure& brochure, bool& playRequested)
{
    // front() below needs at least one page; an empty brochure builds nothing, not even its free
    // title.
    if (brochure.pages.empty())
        return;
    if (brochure.freeTitle.text != nullptr)
        AddPageText(std::string(brochure.pages.front().name) + " Title", brochure.freeTitle.position,
                    brochure.freeTitle.text, brochure.freeTitle.fontSize, nullptr, TitleColour);
    for (std::size_t i = 0; i < brochure.pages.size(); ++i)
    {
        const Page& page = brochure.pages[i];
        // A menu that is not created is skipped together with its EndMenu, so the two calls stay
        // paired.
        if (!MenuSystem::CreateMenu(page.name, page.closable, {0.0f, 0.0f}, {0.0f, 0.0f}))
            continue;
        BuildPage(brochure, i, playRequested);
        MenuSystem::EndMenu();
    }
    MenuSystem::OpenMenu(true, brochure.pages.front().name);
}
}
