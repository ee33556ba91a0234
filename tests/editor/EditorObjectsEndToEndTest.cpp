// The editor's object windows and scene view used as a designer would, in the
// whole program, through pushed SDL events only: pick an object in the scene,
// drag it by its handle, edit it in the inspector, give it a behaviour, save
// and reload the level; make a prefab of it, place one from "Archetypes",
// save and play. A dropped image is copied, catalogued and listed.
#include "harness/ScriptedPlay.h"

#include "editor/EditorSystem.h"
#include "gameplay/Item.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "scene/GameObject.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
EditorSystem* Editor() { return EditorSystem::Get(); }

bool Drawn(const std::string& label, const std::string& window = "")
{
    return Editor() != nullptr && Editor()->FindDrawnItem(label, window) != nullptr;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PressAt(ScriptedPlay& p, float x, float y)
{
    p.PointerToPixel(static_cast<int>(x), static_cast<int>(y));
    p.MouseLeft(true);
}

// Once the item is drawn: the pointer onto its centre and the button down;
// a frame later the button up, which is when the GUI acts.
void ClickWhenDrawn(ScriptedPlay& play, const std::string& label, const std::string& window = "")
{
    play.When([label, window](ScriptedPlay&) { return Drawn(label, window); },
              [label, window](ScriptedPlay& p) {
                  const EditorSystem::DrawnItem* item = Editor()->FindDrawnItem(label, window);
                  PressAt(p, (item->minX + item->maxX) / 2.0f, (item->minY + item->maxY) / 2.0f);
              },
              "\"" + label + "\" drawn")
        .After(1, [](ScriptedPlay& p) { p.MouseLeft(false); });
}

// Selects what a field holds and types over it; the field is clicked first.
void TypeOver(ScriptedPlay& play, const std::string& text)
{
    play.After(1, [](ScriptedPlay& p) {
            p.KeyDown(KeyCode::LeftControl);
            p.Tap(KeyCode::A);
        })
        .After(1, [](ScriptedPlay& p) { p.KeyUp(KeyCode::LeftControl); })
        .After(1, [text](ScriptedPlay& p) { p.Type(text); })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); });
}

// The window pixel over a world point, by the editor view as it stands.
void PixelOver(Vector2 world, float& x, float& y)
{
    const Vector2 mouse = (world * 100.0f - *Editor()->editorViewPosition) / (2.0f * Editor()->ZoomFactor()) +
                          Vector2(960.0f, 540.0f);
    x = mouse.x * Editor()->clientWidth / 1920.0f;
    y = (1080.0f - mouse.y) * Editor()->clientHeight / 1080.0f;
}

void PressOver(ScriptedPlay& p, Vector2 world)
{
    float x = 0.0f;
    float y = 0.0f;
    PixelOver(world, x, y);
    PressAt(p, x, y);
}

void OpenWithTheChord(ScriptedPlay& play)
{
    play.At(2, [](ScriptedPlay& p) {
            Editor()->recordItems = true;
            p.KeyDown(KeyCode::LeftControl);
            p.KeyDown(KeyCode::LeftShift);
            p.Tap(KeyCode::F9);
        })
        .After(1, [](ScriptedPlay& p) {
            p.KeyUp(KeyCode::LeftShift);
            p.KeyUp(KeyCode::LeftControl);
        })
        .When([](ScriptedPlay& p) { return Editor()->IsEditing() && p.Find("MainCam") != nullptr && Drawn("File"); },
              [](ScriptedPlay&) {}, "the editor open");
}

void LoadFromTheList(ScriptedPlay& play, const std::string& level, const std::string& object)
{
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Load level");
    ClickWhenDrawn(play, level, "Level Selection");
    play.When([object](ScriptedPlay& p) { return p.Find(object) != nullptr && Drawn("File"); },
              [](ScriptedPlay&) {}, level + " loaded");
}

void SaveUnderItsName(ScriptedPlay& play)
{
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Save level");
    ClickWhenDrawn(play, "Save", "Please input the name of the level.");
    play.When([](ScriptedPlay&) { return Editor()->message == "Save Successful!"; }, [](ScriptedPlay&) {},
              "the save reported");
    ClickWhenDrawn(play, "Ok", "Message Window");
    play.After(1, [](ScriptedPlay&) { Editor()->message.clear(); });
}

std::size_t Hammers(const std::string& path)
{
    const std::string text = ReadText(path);
    std::size_t count = 0;
    for (std::size_t at = text.find("Hammer"); at != std::string::npos; at = text.find("Hammer", at + 1))
        ++count;
    return count;
}

bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 0.02f && std::fabs(a.y - b.y) < 0.02f; }
}

TEST(EditorEndToEnd, AnObjectPickedDraggedAndEditedKeepsItsEditsThroughASaveAndAPrefabPlays)
{
    ScriptedPlay play;
    play.Data().WriteLevel("Quiet", {ObjectSpec("Nothing")});
    // Named to come first in the level selection, whose list of the
    // shipped levels is taller than its window: a click lands only on what
    // shows.
    play.Data().WriteLevel("AWorkshop", {ObjectSpec("Crate", {1.0f, 0.5f})
                                             .Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})});
    play.Data().WriteLevelOrder(
        {{"EntryLevel", "Quiet"}, {"LevelMainMenu", "Quiet"}, {"AWorkshop", "AWorkshop"}});
    const std::string data = play.Data().Root() + "/Data/";
    play.Settings().maxFrames = 1500;

    OpenWithTheChord(play);
    LoadFromTheList(play, "AWorkshop", "Crate");

    // A click on the crate in the scene view selects it.
    play.After(1, [](ScriptedPlay& p) { PressOver(p, {1.0f, 0.5f}); })
        .After(1, [](ScriptedPlay& p) { p.MouseLeft(false); })
        .When([](ScriptedPlay& p) { return Editor()->selectedObject == p.Find("Crate"); }, [](ScriptedPlay&) {},
              "the crate selected");

    // Its x handle, 2.7 to the right, dragged 1.5 right and 1 up: only x moves.
    play.After(2, [](ScriptedPlay& p) { PressOver(p, {3.7f, 0.5f}); })
        .After(1,
               [](ScriptedPlay& p) {
                   EXPECT_EQ(Editor()->dragHandle, EditorSystem::XHandle);
                   float x = 0.0f;
                   float y = 0.0f;
                   PixelOver({5.2f, 1.5f}, x, y);
                   p.PointerToPixel(static_cast<int>(x), static_cast<int>(y));
               })
        .After(1, [](ScriptedPlay& p) { p.MouseLeft(false); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_TRUE(Near(p.Find("Crate")->transform.GetWorldPosition(), {2.5f, 0.5f}))
                << p.Find("Crate")->transform.GetWorldPosition().x;
        });

    // A new tag through the inspector's field.
    ClickWhenDrawn(play, "Tag", "Inspector");
    TypeOver(play, "Edited");
    // A behaviour from "Add Behaviour", then its field under its header.
    ClickWhenDrawn(play, "Add Behaviour", "Inspector");
    ClickWhenDrawn(play, "Item");
    play.When([](ScriptedPlay& p) { return p.Find("Crate")->GetBehaviour<Item>() != nullptr; }, [](ScriptedPlay&) {},
              "the item added");
    ClickWhenDrawn(play, "Item", "Inspector");
    play.After(2,
               [](ScriptedPlay& p) {
                   // The panel's one field stands right under its header.
                   const EditorSystem::DrawnItem* header = Editor()->FindDrawnItem("Item", "Inspector");
                   ASSERT_NE(header, nullptr);
                   const ImGuiStyle& style = ImGui::GetStyle();
                   const float y = header->maxY + style.ItemSpacing.y + ImGui::GetFrameHeight() / 2.0f;
                   PressAt(p, header->minX + 40.0f, y);
               })
        .After(1, [](ScriptedPlay& p) { p.MouseLeft(false); });
    TypeOver(play, "Hammer");
    play.After(2, [](ScriptedPlay& p) {
        EXPECT_EQ(p.Find("Crate")->tag, "Edited");
        ASSERT_NE(p.Find("Crate")->GetBehaviour<Item>(), nullptr);
        EXPECT_EQ(p.Find("Crate")->GetBehaviour<Item>()->name, "Hammer");
    });

    // Saved under its own name and loaded again: the edits are in the file.
    SaveUnderItsName(play);
    LoadFromTheList(play, "AWorkshop", "Crate");
    play.After(1, [](ScriptedPlay& p) {
        GameObject* crate = p.Find("Crate");
        EXPECT_TRUE(Near(crate->transform.GetWorldPosition(), {2.5f, 0.5f}));
        EXPECT_EQ(crate->tag, "Edited");
        ASSERT_NE(crate->GetBehaviour<Item>(), nullptr);
        EXPECT_EQ(crate->GetBehaviour<Item>()->name, "Hammer");
    });

    // A prefab of it, one placed from "Archetypes", the level saved and played.
    play.After(1, [](ScriptedPlay& p) { PressOver(p, {2.5f, 0.5f}); })
        .After(1, [](ScriptedPlay& p) { p.MouseLeft(false); })
        .When([](ScriptedPlay& p) { return Editor()->selectedObject == p.Find("Crate"); }, [](ScriptedPlay&) {},
              "the crate selected again");
    ClickWhenDrawn(play, "Archetype Name", "Inspector");
    TypeOver(play, "Widget");
    ClickWhenDrawn(play, "Generate Object", "Inspector");
    play.After(2, [data](ScriptedPlay&) {
        EXPECT_NE(ReadText(data + "Prefabs/Widget.xml").find("Hammer"), std::string::npos);
    });
    ClickWhenDrawn(play, "Widget", "Archetypes");
    // The instance keeps the object's name; the crate loaded first is found first.
    play.When([](ScriptedPlay& p) {
                  GameObject* placed = Editor()->selectedObject;
                  return placed != nullptr && placed != p.Find("Crate") && placed->tag == "Edited";
              },
              [](ScriptedPlay&) {
                  EXPECT_TRUE(Near(Editor()->selectedObject->transform.GetWorldPosition(), {0.0f, 0.0f}));
              },
              "the prefab placed");
    SaveUnderItsName(play);
    play.After(1, [data](ScriptedPlay&) { EXPECT_EQ(Hammers(data + "Levels/AWorkshop.xml"), 2u); });
    ClickWhenDrawn(play, "Play");
    play.When([](ScriptedPlay&) { return Editor()->playMode && Drawn("Back to Editor"); },
              [](ScriptedPlay& p) {
                  int items = 0;
                  for (GameObject* object : {p.Find("Crate")})
                      if (object != nullptr && object->GetBehaviour<Item>() != nullptr)
                          ++items;
                  EXPECT_EQ(items, 1);
              },
              "play mode");
    play.After(30, [data](ScriptedPlay& p) {
        // Two hammers play: the crate and the placed prefab.
        EXPECT_EQ(Hammers(data + "Levels/EditorLevelGame.xml"), 2u);
        EXPECT_TRUE(Editor()->playMode);
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}

TEST(EditorEndToEnd, AnImageDroppedOnTheWindowIsCopiedCataloguedAndListed)
{
    ScriptedPlay play;
    play.Data().WriteLevel("Quiet", {ObjectSpec("Nothing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Quiet"}, {"LevelMainMenu", "Quiet"}});
    const std::string data = play.Data().Root() + "/Data/";
    // The run's assets folder links to the shipped one: made a folder of its
    // own first, so the dropped copy stays in the run's data.
    play.Data().WriteFile("Assets/Unused.txt", "");
    const std::string incoming = play.Data().Root() + "/incoming/";
    std::filesystem::create_directories(incoming);
    std::filesystem::copy_file("Data/Assets/White.png", incoming + "Dropped.png");
    play.Settings().maxFrames = 300;
    OpenWithTheChord(play);
    play.After(1,
               [incoming](ScriptedPlay&) {
                   // Pushed as the window would: the event pump frees the name.
                   SDL_Event event{};
                   event.type = SDL_DROPFILE;
                   event.drop.file = SDL_strdup((incoming + "Dropped.png").c_str());
                   event.drop.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
                   ASSERT_EQ(SDL_PushEvent(&event), 1);
               })
        .After(2, [data, incoming](ScriptedPlay& p) {
            EXPECT_FALSE(std::filesystem::is_symlink(data + "Assets"));
            EXPECT_EQ(ReadText(data + "Assets/Dropped.png"), ReadText(incoming + "Dropped.png"));
            const auto& library = GraphicsSystem::Get()->textureManager.GetLibrary();
            ASSERT_EQ(library.count("Dropped.png"), 1u);
            EXPECT_EQ(library.at("Dropped.png").path, "Data/Assets/Dropped.png");
            const std::vector<std::string>& listed = Editor()->pngFiles.at(0);
            EXPECT_NE(std::find(listed.begin(), listed.end(), "Dropped.png"), listed.end());
            EXPECT_EQ(Editor()->textureViewer->size.x, 0.0f);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// The editor on a shipped level with an object selected, in each tool mode,
// and the texture library with an image chosen: the gizmo on the object, the
// inspector beside the scene. The pictures go to HV_SCREENSHOTS when it is set.
TEST(EditorOnShippedLevel, TheGizmoInEachModeTheInspectorAndTheTextureLibrary)
{
    ScriptedPlay play;
    play.Settings().drawFrames = true;
    play.Settings().maxFrames = 400;
    const char* shots = std::getenv("HV_SCREENSHOTS");
    const std::string folder = shots != nullptr && *shots != '\0' ? shots : play.Data().Root() + "/shots";
    std::filesystem::create_directories(folder);
    const auto keep = [folder](const std::string& name) {
        EXPECT_TRUE(GraphicsSystem::SaveScreenshot(folder + "/" + name + ".png")) << name;
    };
    std::string look;
    play.AtFrameEnd([&look, keep](ScriptedPlay&) {
        if (!look.empty())
            keep(look);
        look.clear();
    });

    OpenWithTheChord(play);
    play.After(1, [](ScriptedPlay&) { Editor()->ChooseLevel("FoodFight.xml"); })
        .When([](ScriptedPlay& p) { return p.Find("Ponta") != nullptr && Drawn("File"); },
              [](ScriptedPlay& p) {
                  Editor()->selectedObject = p.Find("Ponta");
                  Editor()->LocateEditorView();
              },
              "the restaurant in the editor");
    const char* const modes[] = {"Translate", "Scale", "Rotate"};
    for (int mode = 0; mode < 3; ++mode)
    {
        ClickWhenDrawn(play, modes[mode]);
        play.After(3, [&look, mode, modes](ScriptedPlay&) {
            EXPECT_EQ(static_cast<int>(Editor()->gizmoMode), mode);
            EXPECT_NE(Editor()->FindDrawnItem("Delete Object", "Inspector"), nullptr);
            EXPECT_TRUE(Editor()->gizmoSprites[0]->active);
            EXPECT_EQ(Editor()->gizmoSprites[2]->active, mode != 2);
            look = std::string("editor_") + modes[mode];
        });
    }
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Texture Library");
    play.After(2, [](ScriptedPlay&) {
            // A catalogued sheet keeps its slicing and its animations.
            Editor()->AddTextureToLibrary(true, "FF_Chef.png", "Data/Assets/FoodFight/FF_Chef.png",
                                          Vector2(1.0f, 1.0f));
        })
        .After(3, [&look](ScriptedPlay&) {
            EXPECT_NE(Editor()->FindDrawnItem("Add Animation", "Animation Data"), nullptr);
            look = "editor_texture_library";
        })
        .After(2, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
}
