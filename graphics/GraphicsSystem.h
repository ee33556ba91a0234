#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"
#include "graphics/RenderingBase.h"
#include "graphics/Shader.h"
#include "graphics/SpriteBatch.h"
#include "graphics/SplitScreenViews.h"
#include "graphics/TextureManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Camera;
class GameObject;

// The seventh engine service: the OpenGL context on the game window, the
// shaders (0 is the main sprite shader), the texture cache, the views and
// the screen background, and the world and UI draw lists of renderer
// components. Each frame it draws the background, then the world list, then
// the UI list, each entry into every view before the next entry.
class GraphicsSystem : public System
{
public:
    // No GL call here: the context comes with Initialize. A second instance
    // is the fatal error "Graphics System instantiated multiple times.".
    GraphicsSystem();
    // Deletes the GL objects while the context is current, then the context
    // (when this service made it).
    ~GraphicsSystem() override;

    static GraphicsSystem* Get();

    // ---- System ----
    // The context (a failure is fatal and names its cause), the main shader
    // from "Data/Shaders/", the background.
    void Initialize() override;
    // Shader 0 in use, the background drawn.
    void EarlyUpdate() override;
    // Cameras update their views, the world list then the UI list draws.
    void Update() override;
    // Pending cameras take views or are dropped.
    void LateUpdate() override;
    void End() override;
    // Split-screen mode 1, both draw lists and the active cameras emptied.
    void ResetSystem() override;
    std::string GetName() override;

    // ---- Frame ----
    // Scissor and blending on, depth and culling off; viewport and scissor
    // over the client area; cleared to black.
    void BeginFrame();
    // Presents the back buffer of the game window (after writing a
    // screenshot a headless run asked for, see SaveRequestedScreenshot).
    void SwapBuffers();
    // Writes the back buffer as a PNG file; false when it cannot.
    static bool SaveScreenshot(const std::string& path);
    // ---- Seam for tests and headless runs ----
    // With false, frames run whole (the lists are walked, sprites animate,
    // batches gather, text is laid out) but the rasteriser is told to discard
    // every primitive and clear, and nothing is presented: for runs in which
    // no one looks at a pixel. True (the default) draws again from the next
    // frame.
    static void SetRasterising(bool on);
    static bool Rasterising();
    // Start-up state: four player views of 960 x 540, mode 1, and the
    // background "Data/Assets/Bgm.png" drawn per player view.
    void SetUpStartScreen();
    // Level switch: views back to their base sizes at (0, 0), the background
    // "Data/Assets/White540.png" in grey (0.3, 0.3, 0.3).
    void ResetViewsAndBackground();
    // The four camera records as start-up and every level switch set them.
    void ResetPlayerViews();
    // The window's cursor object "[WindowSystem] Cursor": a UI sprite of
    // "Data/Assets/UI/Cursor_Hands.PNG" on layer 100001 playing "Idle", handed
    // to the window service. Registered as its cursor factory by Initialize.
    static GameObject* CreateCursorObject();

    // ---- Shaders ----
    // Builds a shader from DataFolder + "Shaders/" + each name; its index.
    int LoadShader(const std::string& vertexName, const std::string& fragmentName);
    Shader& GetShader(int index) { return shaders[static_cast<std::size_t>(index)]; }
    Shader* MainShader() { return shaders.empty() ? nullptr : &shaders.front(); }

    // ---- Draw lists ----
    // Renderer components call these from their constructors and destructors.
    void AddToWorldList(RenderingBase* entry);
    void AddToUIList(RenderingBase* entry);
    // Erase the first occurrence; absent entries are ignored.
    void RemoveFromWorldList(RenderingBase* entry);
    void RemoveFromUIList(RenderingBase* entry);
    // Stable ascending sort by layer: equal layers keep insertion order.
    void SortWorldList();
    void SortUIList();
    // Move an entry to the end of the other list and sort that list.
    void MoveToUIList(RenderingBase* entry);
    void MoveToWorldList(RenderingBase* entry);
    const std::vector<RenderingBase*>& WorldList() const { return worldList; }
    const std::vector<RenderingBase*>& UIList() const { return uiList; }

    // ---- Cameras ----
    void AddPendingCamera(Camera* camera);
    // The camera's destructor: leaves the active cameras (the mode follows)
    // and the pending ones.
    void RemoveCamera(Camera* camera);
    const std::vector<Camera*>& ActiveCameras() const { return activeCameras; }
    // Player cameras active now.
    int ActiveCameraCount() const { return static_cast<int>(activeCameras.size()); }
    const std::vector<Camera*>& PendingCameras() const { return pendingCameras; }

    // ---- Picking ----
    // The object whose sprite lies under the mouse (the input service's
    // 1920 x 1080 position, y up), topmost first; null when none. World
    // sprites are found through view 0's camera, UI sprites through the
    // mapping they are drawn with, which no camera changes.
    GameObject* PickWorldObject();
    GameObject* PickUIObject();
    // The same for a given mouse position in that space.
    GameObject* PickWorldObjectAt(const Vector2& mouse);
    GameObject* PickUIObjectAt(const Vector2& mouse);

    // One line in every view, in world pixels; called while no program is in use.
    void DrawDebugLine(float r, float g, float b, float x0, float y0, float x1, float y1);

    // ---- Batches ----
    // On (the default), the draw lists' sprite quads are gathered and drawn
    // in runs (SpriteBatch) and a text is one draw per view; off, every quad
    // and glyph is a draw of its own. The pixels are the same either way.
    bool batched = true;
    // The quads gathered while the lists are drawn.
    SpriteBatch& Batch() { return spriteBatch; }
    // Draws the gathered quads now: for code that is about to draw with GL
    // itself while the lists are being drawn.
    void FlushBatch() { spriteBatch.Flush(); }

    // ---- Window ----
    // The window's client size in pixels (the drawable size).
    static void GetClientSize(int& width, int& height);
    // Sets the GL scissor rectangle to the whole client area.
    static void ScissorWholeWindow();
    // Sets the GL scissor rectangle and remembers it: gathered quads are
    // clipped to the rectangle that was set when they were added.
    static void SetScissor(const ScissorRect& rect);
    static const ScissorRect& CurrentScissor();

    // Quads drawn (sprites, particles, glyphs) since the counter was last
    // reset, gathered or not (benchmarks and tests).
    static std::uint64_t drawCalls;
    // GL draw calls that drew those quads: one per quad unbatched, one per
    // run of quads sharing a texture and a view when batched.
    static std::uint64_t glDrawCalls;
    // The FPS readout, toggled by F12.
    static bool showFps;

    TextureManager textureManager;
    SplitScreenViews views;

private:
    void DestroyGLObjects();
    void SaveRequestedScreenshot();
    static void DrawList(std::vector<RenderingBase*>& list);

    bool ownsContext = false;
    bool cursorFactorySet = false;
    std::uint64_t swapCount = 0;
    std::vector<Shader> shaders;
    std::vector<RenderingBase*> worldList;
    std::vector<RenderingBase*> uiList;
    std::vector<Camera*> pendingCameras;
    std::vector<Camera*> activeCameras;
    std::unique_ptr<Background> background;
    SpriteBatch spriteBatch;
};
