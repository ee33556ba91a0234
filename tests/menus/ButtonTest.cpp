// Menus and buttons as components: their pictures, states, links, layout
// and what they store.
#include "MenuTestSupport.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "menus/ButtonInstance.h"
#include "scene/ObjectManager.h"

#include <stb/stb_image_write.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

using namespace menutest;

namespace
{
// Three different paths, so a test can tell which picture is shown by comparing texturePath alone.
const std::string white = "Data/Assets/White.png";
const std::string grey = "Data/Assets/White540.png";
const std::string backdrop = "Data/Assets/Bgm.png";

// Runs body once, in the running program, with its scene and graphics.
void InProgram(const std::function<void()>& body)
{
    // The body runs inside frame 2. A failed ASSERT in it leaves the body and not the calling
    // test, so code placed after InProgram would still run.
    MenuPlay play;
    play.At(2, [&](ScriptedPlay&) { body(); });
    ASSERT_TRUE(play.Run());
}

// Collects the names of the direct children in document order. Text nodes are skipped, repeated
// names are kept and an element without children gives an empty list. Comparing the result with a
// full list therefore also catches an extra or reordered child.
std::vector<std::string> ChildNames(const tinyxml2::XMLElement* element)
{
    std::vector<std::string> names;
    for (const tinyxml2::XMLElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement())
        names.emplace_back(child->Name());
    return names;
}

// A picture of the given size in a folder of its own.
class Pictures
{
public:
    // The process id keeps test programs running at the same time out of each other's folder.
    // Within one process the path is the same for each instance, so two must not live at once: the
    // first to go would delete the other's files.
    Pictures() : folder(std::filesystem::temp_directory_path() / ("hv-menu-pictures-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder);
    }
    ~Pictures()
    {
        // With an error_code, remove_all reports a filesystem error instead of throwing it, and an
        // exception leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Writes an opaque white PNG and returns its full path. The size matters to the callers, not
    // the content. A name used twice replaces the earlier picture.
    std::string Make(const std::string& name, int width, int height) const
    {
        const std::string path = (folder / name).string();
        // Four bytes per pixel, all 255, so colour and alpha are both full. A 40 by 100 picture
        // takes 16000 bytes, with rows 160 bytes apart, which is the width * 4 passed as the
        // stride below.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 255);
        stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
        return path;
    }

private:
    std::filesystem::path folder;
};
}

TEST(ButtonComponent, AButtonTakesTheObjectsRendererAsItsImage)
{
    InProgram([] {
        GameObject* object = ObjectManager::Get()->CreateObject("Plain");
        // The renderer has to be there before the button is added, because the test is about the
        // button adopting it. The count below shows that no second one was created beside it.
        UIRenderer* existing = object->AddComponent<UIRenderer>();
        Button* button = object->AddComponent<Button>();
        EXPECT_EQ(button->uiRenderer, existing);
        int renderers = 0;
        for (Component* component : object->components)
            renderers += dynamic_cast<UIRenderer*>(component) != nullptr ? 1 : 0;
        EXPECT_EQ(renderers, 1);
        EXPECT_EQ(existing->GetLayer(), 100);
        EXPECT_EQ(existing->sprite.texturePath, "Data/Assets/Buttons/default.png");
        // An ASSERT, since the lines after it dereference the pointer.
        ASSERT_NE(button->textRenderer, nullptr);
        EXPECT_EQ(button->textRenderer->drawMode, TextRenderer::LocalPosition);
        EXPECT_EQ(button->textRenderer->alignment, 1);
        EXPECT_STREQ(button->textRenderer->GetText(), "");
    });
}

TEST(ButtonComponent, EachStateShowsItsTextureAndAnEmptyOneHidesTheImage)
{
    InProgram([] {
        Button* button = ObjectManager::Get()->CreateObject("Stateful")->AddComponent<Button>();
        UIRenderer* image = button->uiRenderer;
        // The order is normal, hover, selected, pressed. The pressed picture is left empty here,
        // and the button then uses the normal one for it, which is why pressedTexture is white.
        button->SetTextures(white, grey, backdrop, "");
        EXPECT_EQ(button->pressedTexture, white);

        // The picture is held by reference, so a Case must be made from a string that outlives it,
        // as the constants at the top of the file do.
        struct Case
        {
            int state;
            const std::string& shown;
        };
        // State 1 is hover, 2 selected, 3 pressed and 0 normal. States 3 and 0 both expect white
        // because the pressed picture fell back to the normal one.
        for (const Case& c : {Case{1, grey}, Case{2, backdrop}, Case{3, white}, Case{0, white}})
        {
            // The scale is moved off 1 before each change of state. Without this the check for 1.0
            // would pass even if SetState left the scale alone.
            image->SetScale(1.2f, 1.2f);
            button->SetState(c.state);
            EXPECT_EQ(image->sprite.texturePath, c.shown) << "state " << c.state;
            EXPECT_EQ(image->sprite.sizeScale.x, 1.0f) << "state " << c.state;
            EXPECT_TRUE(image->active);
        }

        // New pictures show at once in the current state.
        button->SetState(1);
        // The hover picture changes from grey to backdrop while the button is in state 1. SetState
        // is not called again, so the new path on the image comes from SetTextures itself.
        button->SetTextures(white, backdrop, grey, "");
        EXPECT_EQ(image->sprite.texturePath, backdrop);

        // Any other state is only kept.
        button->SetState(7);
        EXPECT_EQ(button->state, 7);
        EXPECT_EQ(image->sprite.texturePath, backdrop);

        // The state is still 7 at this point, so SetState(1) is needed to ask for the empty hover
        // picture.
        button->SetTextures(white, "", grey, "");
        button->SetState(1);
        EXPECT_FALSE(image->active) << "no hover picture hides the image";
    });
}

TEST(ButtonComponent, StoresOnlyItsScaleAndShape)
{
    InProgram([] {
        Button* button = ObjectManager::Get()->CreateObject("Stored")->AddComponent<Button>();
        // Both values are exact in binary, so they come back from their text form unchanged and
        // can be compared with EXPECT_EQ.
        button->scale = {2.5f, 0.5f};
        button->shape = 1;
        // The pictures and the key are given values as well, so that their absence from the child
        // list shows they are left out on purpose and not because they were unset.
        button->SetTextures(white, grey, backdrop, "");
        button->activationKey = KeyCode::K;
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("Component");
        // The document owns the element, so nothing is freed by hand and the element must not be
        // used after the document is gone.
        document.InsertEndChild(element);
        button->Serialize(document, element);
        EXPECT_EQ(ChildNames(element), (std::vector<std::string>{"Scale", "Shape"}));
        EXPECT_EQ(element->FirstChildElement("Scale")->FloatAttribute("X"), 2.5f);
        EXPECT_EQ(element->FirstChildElement("Scale")->FloatAttribute("Y"), 0.5f);
        EXPECT_STREQ(element->FirstChildElement("Shape")->GetText(), "1");

        // Reading back: a missing attribute or element keeps its field.
        tinyxml2::XMLDocument stored;
        ASSERT_EQ(stored.Parse("<Component><Active>false</Active><Scale X=\"4\"/></Component>"), tinyxml2::XML_SUCCESS);
        // The button still holds the values from the first half. Scale has only X, so x goes from
        // 2.5 to 4 while y stays 0.5, and with no Shape element the shape stays 1.
        button->Deserialize(stored.RootElement());
        EXPECT_FALSE(button->active);
        EXPECT_EQ(button->scale.x, 4.0f);
        EXPECT_EQ(button->scale.y, 0.5f);
        EXPECT_EQ(button->shape, 1);
    });
}

TEST(MenuComponent, StoresOnlyWhetherItCanBeClosed)
{
    InProgram([] {
        ASSERT_TRUE(MenuSystem::CreateMenu("Kept", true, {0, 0}, {0, 0}));
        // The button and the title give the menu something more that it could write, so the single
        // child found below means they are not stored with it.
        MenuSystem::AddButton(ButtonType::Plain, "One", {0, 0});
        MenuSystem::SetMenuTitle(white, 50);
        // Fetched while the menu is still being built, because the pointer is needed after
        // EndMenu.
        Menu* menu = MenuSystem::GetMenuUnderConstruction();
        MenuSystem::EndMenu();
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("Component");
        document.InsertEndChild(element);
        menu->Serialize(document, element);
        EXPECT_EQ(ChildNames(element), (std::vector<std::string>{"canBeClosed"}));
        EXPECT_STREQ(element->FirstChildElement("canBeClosed")->GetText(), "true");

        tinyxml2::XMLDocument stored;
        ASSERT_EQ(stored.Parse("<Component><Active>false</Active><canBeClosed>false</canBeClosed></Component>"),
                  tinyxml2::XML_SUCCESS);
        // The menu was created with true, so canBeClosed changes to false here while closable
        // keeps the value from CreateMenu.
        menu->Deserialize(stored.RootElement());
        EXPECT_FALSE(menu->active);
        EXPECT_FALSE(menu->canBeClosed);
        EXPECT_TRUE(menu->closable) << "closable is the service's, not stored";
    });
}

TEST(MenuComponent, TitleAndBackgroundStayHiddenUntilGivenAPicture)
{
    InProgram([] {
        ASSERT_TRUE(MenuSystem::CreateMenu("Framed", true, {1.0f, 0.0f}, {4.0f, 3.0f}));
        Menu* menu = MenuSystem::GetMenuUnderConstruction();
        EXPECT_EQ(menu->backgroundObject->name, "Framed [Background]");
        EXPECT_EQ(menu->titleObject->name, "Framed [Title]");
        EXPECT_EQ(menu->titleObject->transform.parent, menu->owner);
        EXPECT_EQ(menu->backgroundRenderer->GetLayer(), 0);
        EXPECT_EQ(menu->titleRenderer->GetLayer(), 50);
        EXPECT_FALSE(menu->backgroundRenderer->active);
        EXPECT_FALSE(menu->titleRenderer->active);
        EXPECT_EQ(menu->size.x, 4.0f);

        // The title's renderer turns on as soon as it has a picture, even though the menu is
        // unfinished, and the background's renderer is not affected by it.
        MenuSystem::SetMenuTitle(white, 50);
        EXPECT_TRUE(menu->titleRenderer->active);
        EXPECT_EQ(menu->titleRenderer->sprite.texturePath, white);
        EXPECT_FALSE(menu->backgroundRenderer->active);
        // The background is a full-screen picture: loaded when the menu
        // first shows, not when it is built.
        MenuSystem::SetMenuBackground(grey, -99);
        EXPECT_FALSE(menu->backgroundRenderer->active);
        MenuSystem::EndMenu();
        EXPECT_FALSE(menu->owner->active) << "a finished menu is closed until opened";
        MenuSystem::OpenMenu(false, "Framed");
        EXPECT_TRUE(menu->backgroundRenderer->active);
        EXPECT_EQ(menu->backgroundRenderer->sprite.texturePath, grey);
        EXPECT_EQ(menu->backgroundRenderer->GetLayer(), 0) << "the value given is not a layer";

        // Background under the title under the buttons.
        const auto& list = GraphicsSystem::Get()->UIList();
        // Gives a renderer's index in the UI list, looked up by the address of its entry. A lower
        // index lies further below on the screen. An entry that is not in the list gives the
        // list's size.
        auto place = [&list](const UIRenderer* renderer) {
            return std::find(list.begin(), list.end(), &renderer->entry) - list.begin();
        };
        EXPECT_LT(place(menu->backgroundRenderer), place(menu->titleRenderer));
    });
}

TEST(MenuBuilding, ButtonsAreNamedAfterTheirMenuAndLinkedTopToBottom)
{
    InProgram([] {
        ASSERT_TRUE(MenuSystem::CreateMenu("A", true, {1.0f, 2.0f}, {0, 0}));
        // The links follow the order of the AddButton calls and not the positions: the new
        // button's up becomes the previous button, and the previous button's down becomes the new
        // one.
        Button* first = MenuSystem::AddButton(ButtonType::Plain, "One", {0.0f, 1.0f});
        Button* elsewhere = MenuSystem::AddButton(ButtonType::Toggle, "Elsewhere", {0.0f, 0.0f});
        Button* second = MenuSystem::AddButton(ButtonType::Plain, "Two", {0.5f, -1.0f});
        // A link set by hand is kept when the next button comes.
        second->down = first;
        // Adding this button would normally set second->down to it. That link is already taken and
        // stays on first, but the new button's own up is still set to second.
        Button* unknown = MenuSystem::AddButton(static_cast<ButtonType>(7), "Odd", {0.0f, -2.0f});
        MenuSystem::EndMenu();

        EXPECT_EQ(first->owner->name, "A [One]");
        EXPECT_EQ(first->owner->transform.parent->name, "A");
        EXPECT_EQ(first->buttonName, "One");
        EXPECT_EQ(first->up, nullptr);
        EXPECT_EQ(first->down, elsewhere);
        EXPECT_EQ(elsewhere->up, first);
        EXPECT_EQ(second->down, first);
        EXPECT_EQ(unknown->up, second);
        // Placed from the menu's world position; the image in pixels.
        EXPECT_EQ(second->owner->transform.GetWorldPosition().x, 1.5f);
        EXPECT_EQ(second->owner->transform.GetWorldPosition().y, 1.0f);
        EXPECT_EQ(second->uiRenderer->position.x, 150.0f);
        EXPECT_EQ(second->uiRenderer->position.y, 100.0f);
        // Each type makes its own instance; an unknown one is plain.
        for (Button* button : {first, second, unknown})
            EXPECT_NE(dynamic_cast<ButtonInstance<void>*>(button->instance), nullptr) << button->buttonName;
        // The cast gives null for an instance made for another value type, so it tells a toggle's
        // bool instance from the void one of the plain buttons.
        EXPECT_NE(dynamic_cast<ButtonInstance<bool>*>(elsewhere->instance), nullptr);

        // The image is placed once: moving the menu leaves it.
        first->menu->owner->transform.SetLocalPosition({5.0f, 5.0f});
        EXPECT_EQ(second->uiRenderer->position.x, 150.0f);
    });
}

TEST(MenuBuilding, ATextIsACentredUiTextOfTheMenu)
{
    InProgram([] {
        ASSERT_TRUE(MenuSystem::CreateMenu("Talk", true, {0, 0}, {0, 0}));
        TextRenderer* text = MenuSystem::AddText("Hello", {0.0f, -2.0f}, 24.0f);
        TextRenderer* other = MenuSystem::AddText("Again", {0.0f, -3.0f}, 18.0f);
        MenuSystem::EndMenu();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->owner->name, "Talk [Text]");
        // Two texts of one menu share a name, so they can't be told apart by it. The pointer
        // returned by AddText is the way to reach a particular one.
        EXPECT_EQ(other->owner->name, "Talk [Text]");
        EXPECT_EQ(text->owner->transform.parent->name, "Talk");
        EXPECT_STREQ(text->GetText(), "Hello");
        EXPECT_EQ(text->GetLayer(), 500);
        EXPECT_EQ(text->alignment, 1);
        EXPECT_EQ(text->fontSize, 24.0f);
        EXPECT_EQ(text->drawMode, TextRenderer::LocalPosition);
        const auto& list = GraphicsSystem::Get()->UIList();
        EXPECT_NE(std::find(list.begin(), list.end(), &text->entry), list.end());
    });
}

TEST(MenuBuilding, StackedButtonsTouchAndCentreOnTheMenu)
{
    // Declared before play, so it is destroyed after it and the picture files exist for as long as
    // the program may read them.
    Pictures pictures;
    const std::string short1 = pictures.Make("short1.png", 40, 100);
    const std::string short2 = pictures.Make("short2.png", 40, 100);
    const std::string tall = pictures.Make("tall.png", 40, 200);
    MenuPlay play;
    std::vector<Button*> made;
    play.At(2, [&](ScriptedPlay&) {
        ASSERT_TRUE(MenuSystem::CreateMenu("M", true, {0, 0}, {0, 0}));
        for (const std::string* picture : {&short1, &short2, &tall})
        {
            // The count is taken before the push_back below, so the names are B0, B1 and B2. All
            // three start at the same (3, 3), which the layout has to replace in both directions.
            Button* button = MenuSystem::AddButton(ButtonType::Plain, std::string(1, 'B').append(std::to_string(made.size())),
                                                    {3, 3});
            button->SetTextures(*picture, *picture, *picture, "");
            made.push_back(button);
        }
        // Called after the pictures are set, because the heights come from them, and before
        // EndMenu, because it works on the menu under construction.
        MenuSystem::LayoutButtonsVertically();
        MenuSystem::EndMenu();
        // At 100 pixels to a unit the heights are 1, 1 and 2, together 4, so the stack runs from 2
        // down to -2. The first button covers 2 to 1 with its centre at 1.5, the second 1 to 0
        // with 0.5, and the tall one 0 to -2 with -1.
        const float centres[] = {1.5f, 0.5f, -1.0f};
        for (std::size_t i = 0; i < made.size(); ++i)
        {
            EXPECT_FLOAT_EQ(made[i]->owner->transform.GetWorldPosition().y, centres[i]) << i;
            EXPECT_FLOAT_EQ(made[i]->owner->transform.GetWorldPosition().x, 0.0f) << i;
            // The layout has to move the image along with the object, since an image does not
            // follow its object by itself. The first one ends at 150 pixels.
            EXPECT_FLOAT_EQ(made[i]->uiRenderer->position.y, centres[i] * 100.0f) << i;
        }
    });
    ASSERT_TRUE(play.Run());
    // rfind with position 0 tests whether the output starts with this line. More follows in the
    // same frame, because EndMenu prints the menu list.
    EXPECT_EQ(play.OutputOf(2).rfind("Total height for M = X: 0 | Y: 4\n", 0), 0u) << play.OutputOf(2);
}

TEST(MenuBuilding, FinishedMenusTakeNewButtonPicturesByName)
{
    InProgram([] {
        const std::vector<Button*> made = BuildMenu("Levels", {"First", "Second"});
        // Gives all four pictures a value first, so that what the next call clears or replaces can
        // be seen.
        made[1]->SetTextures(white, white, backdrop, backdrop);
        // Takes a normal and a hover picture only. The selected one is emptied, and the pressed
        // one falls back to the new normal picture, grey, instead of keeping backdrop.
        MenuSystem::SetButtonTexture("Levels", "Second", grey, backdrop);
        EXPECT_EQ(made[1]->normalTexture, grey);
        EXPECT_EQ(made[1]->hoverTexture, backdrop);
        EXPECT_EQ(made[1]->selectedTexture, "");
        EXPECT_EQ(made[1]->pressedTexture, grey);
        EXPECT_EQ(made[0]->normalTexture, "Data/Assets/Buttons/default.png");

        // A menu without buttons. The two steps after it have nothing to work on, and the test is
        // that they and EndMenu get through an empty list.
        MenuSystem::CreateMenu("Same", true, {0, 0}, {0, 0});
        MenuSystem::SetMenuButtonTextures(white, grey, backdrop, "");
        MenuSystem::ClearButtonLinks();
        MenuSystem::EndMenu();
    });
}
