#include "graphics/GraphicsSystem.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "graphics/Background.h"
#include "graphics/Camera.h"
#include "graphics/FontSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/ObjectManager.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace
{
GraphicsSystem* instance = nullptr;
ScissorRect currentScissor;

void EraseFirst(std::vector<RenderingBase*>& list, RenderingBase* entry)
{
    auto found = std::find(list.begin(), list.end(), entry);
    if (found != list.end())
        list.erase(found);
}

void SortByLayer(std::vector<RenderingBase*>& list)
{
    if (list.size() < 2)
        return;
    // Stable: equal layers keep their insertion order, as the draw order needs.
    std::stable_sort(list.begin(), list.end(),
                     [](const RenderingBase* a, const RenderingBase* b) { return a->layer < b->layer; });
}

// The owner of the topmost active R of the list (drawn last, so searched from
// the end) whose quad holds the point that pointOf (renderer, point) gives
// for it; pointOf returns false when the renderer is drawn nowhere under the
// mouse.
template <typename R, typename PointOf>
GameObject* TopmostHit(const std::vector<RenderingBase*>& list, int kind, PointOf&& pointOf)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        RenderingBase* entry = *it;
        if (entry == nullptr || entry->kind != kind)
            continue;
        auto* renderer = dynamic_cast<R*>(entry->GetComponent());
        if (renderer == nullptr || !renderer->active || renderer->owner == nullptr ||
            !renderer->owner->IsActiveInHierarchy())
            continue;
        Vector2 point;
        if (pointOf(*renderer, point) && renderer->sprite.MatrixContains(point.x, point.y))
            return renderer->owner;
    }
    return nullptr;
}

// The screen point under the mouse for a UI element, through the mapping the
// element is drawn with (UIComponent::DrawUI): cameras neither move nor zoom
// UI, so a plain element is drawn over the whole window at the screen's base
// size, and a split-screen one once in each player view, through that view's
// base size and centre, so the view under the mouse decides.
bool UIPointUnderMouse(const SplitScreenViews& views, const UIComponent& sprite, Vector2 mouse, Vector2& point)
{
    const Vector2 device((mouse.x - 960.0f) / 960.0f, (mouse.y - 540.0f) / 540.0f);
    auto through = [&](const CameraView& view) {
        point = {(device.x - view.centre.x) * view.baseSize.x, (device.y - view.centre.y) * view.baseSize.y};
    };
    if (views.editorViewport)
    {
        through(views.views[SplitScreenViews::EditorView]);
        return true;
    }
    const int n = sprite.splitScreen ? std::clamp(views.mode, 1, 4) : 1;
    for (int i = 0; i < n; ++i)
    {
        if (sprite.camera >= 0 && i != sprite.camera)
            continue;
        if (!sprite.splitScreen)
        {
            point = {mouse.x - 960.0f, mouse.y - 540.0f};
            return true;
        }
        const ScissorRect rect = SplitScreenViews::ScissorFor(i, views.mode, 1920, 1080);
        if (mouse.x >= static_cast<float>(rect.x) && mouse.x <= static_cast<float>(rect.x + rect.width) &&
            mouse.y >= static_cast<float>(rect.y) && mouse.y <= static_cast<float>(rect.y + rect.height))
        {
            through(views.views[i]);
            return true;
        }
    }
    return false;
}
}

std::uint64_t GraphicsSystem::drawCalls = 0;
std::uint64_t GraphicsSystem::glDrawCalls = 0;
bool GraphicsSystem::showFps = false;

namespace
{
bool rasterising = true;
}

void GraphicsSystem::SetRasterising(bool on) { rasterising = on; }

bool GraphicsSystem::Rasterising() { return rasterising; }

// ---- Construction and teardown ----

GraphicsSystem::GraphicsSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("Graphics System instantiated multiple times.");
    instance = this;
    showFps = false;
}

GraphicsSystem::~GraphicsSystem()
{
    ResetSystem();
    pendingCameras.clear();
    DestroyGLObjects();
    if (cursorFactorySet)
        WindowSystem::SetCursorFactory(nullptr);
    if (ownsContext)
        GLContext::Destroy();
    if (instance == this)
        instance = nullptr;
}

void GraphicsSystem::DestroyGLObjects()
{
    // Everything GL goes while the context is still current.
    views.background = nullptr;
    background.reset();
    spriteBatch.Destroy();
    for (Shader& shader : shaders)
        shader.DeleteProgram();
    shaders.clear();
    textureManager.ReleaseTextures();
}

GraphicsSystem* GraphicsSystem::Get() { return instance; }

std::string GraphicsSystem::GetName() { return ClassNameFromFunction("GraphicsSystem::GetName"); }

// ---- System ----

void GraphicsSystem::Initialize()
{
    if (!GLContext::Exists())
    {
        std::string error;
        if (!GLContext::Create(error))
            DebugSystem::ThrowError("Could not create the OpenGL context: " + error);
        ownsContext = true;
    }
    shaders.emplace_back(DataFolder + "Shaders/mainVertexShader.vs", DataFolder + "Shaders/mainFragmentShader.fs");
    shaders.back().DeleteShaderObjects();
    spriteBatch.Create();
    background = std::make_unique<Background>();
    views.background = background.get();
    WindowSystem::SetCursorFactory([] { CreateCursorObject(); });
    cursorFactorySet = true;
}

void GraphicsSystem::EarlyUpdate()
{
    if (shaders.empty())
        return;
    shaders.front().Use();
    if (background)
        background->Draw();
    glUseProgram(0);
}

// The entries' components and objects lie all over the heap and are cold by
// the time the frame draws, so each is asked for a few entries ahead: the
// entry itself furthest, then its component, then its object.
void GraphicsSystem::DrawList(std::vector<RenderingBase*>& list)
{
    constexpr std::size_t entryAhead = 12;
    constexpr std::size_t componentAhead = 8;
    constexpr std::size_t objectAhead = 4;
    FontSystem* fonts = FontSystem::Get();
    if (fonts != nullptr)
        fonts->HoldTextState(true);
    // An entry may remove others while drawing; index so a shrinking list is safe.
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (i + entryAhead < list.size())
            __builtin_prefetch(list[i + entryAhead]); // never faults, even on null
        if (i + componentAhead < list.size() && list[i + componentAhead] != nullptr)
            list[i + componentAhead]->Prefetch(0);
        if (i + objectAhead < list.size() && list[i + objectAhead] != nullptr)
            list[i + objectAhead]->Prefetch(1);
        RenderingBase* entry = list[i];
        if (entry == nullptr)
            continue;
        if (fonts != nullptr && entry->kind != RenderingBase::Text)
            fonts->ReleaseTextState();
        entry->Draw();
    }
    if (fonts != nullptr)
        fonts->HoldTextState(false);
}

void GraphicsSystem::Update()
{
    if (shaders.empty())
        return;
    shaders.front().Use();
    for (Camera* camera : activeCameras)
        camera->UpdateView();
    if (batched)
        spriteBatch.Begin();
    DrawList(worldList);
    DrawList(uiList);
    spriteBatch.End();
    // 10 px in from the left and the baseline 22 px down from the top of the
    // window, converted into the screen view's frame: the printed size is in
    // window pixels, so the margins are too, and the readout stays in the
    // corner at every window size.
    if (showFps)
        if (FontSystem* fonts = FontSystem::Get(); fonts != nullptr && fonts->clientWidth > 0.0f)
        {
            const CameraView& screen = views.views[SplitScreenViews::ScreenView];
            const float x = -screen.size.x + 10.0f * 2.0f * screen.size.x / fonts->clientWidth;
            const float y = screen.size.y - 22.0f * 2.0f * screen.size.y / fonts->clientHeight;
            const std::string readout = "FPS : " + std::to_string(static_cast<int>(Time::framesPerSecond));
            fonts->PixelPrint(readout, 0, x, y, 22.0f, 0.0f, 0.0f, 0.0f, 1.0f, -2);
        }
    // The flag flips after the print, so a press shows from the next frame.
    if (Input::IsKeyTriggered(KeyCode::F12))
        showFps = !showFps;
    glUseProgram(0);
}

void GraphicsSystem::LateUpdate()
{
    for (Camera* camera : pendingCameras)
        if (camera->Activate())
            activeCameras.push_back(camera);
    pendingCameras.clear();
}

void GraphicsSystem::End() { ResetSystem(); }

void GraphicsSystem::ResetSystem()
{
    // Only the mode: the views keep their sizes and centres. A level switch
    // lays them out afresh right after (ResetViewsAndBackground); a reset on
    // its own, as the editor does, must not move or rescale them.
    views.mode = 1;
    worldList.clear();
    uiList.clear();
    activeCameras.clear();
}

// ---- Frame ----

void GraphicsSystem::BeginFrame()
{
    if (!GLContext::Exists())
        return;
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The discard holds for every draw and clear of the frame, whoever makes
    // it (sprites, text, particles, the editor's windows).
    if (rasterising)
        glDisable(GL_RASTERIZER_DISCARD);
    else
        glEnable(GL_RASTERIZER_DISCARD);
    int w = 0;
    int h = 0;
    GetClientSize(w, h);
    glViewport(0, 0, w, h);
    SetScissor({0, 0, w, h});
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Headless runs have no screen to look at: with HV_SCREENSHOT set to a path
// prefix, the back buffer of each frame listed in HV_SCREENSHOT_FRAMES
// ("30,200"; default 30) is written as prefix_<frame>.png before the swap.
void GraphicsSystem::SaveRequestedScreenshot()
{
    ++swapCount;
    const char* prefix = std::getenv("HV_SCREENSHOT");
    if (prefix == nullptr || *prefix == '\0')
        return;
    const char* frames = std::getenv("HV_SCREENSHOT_FRAMES");
    std::stringstream list(frames != nullptr && *frames != '\0' ? frames : "30");
    std::string item;
    bool wanted = false;
    while (std::getline(list, item, ','))
        if (std::atoll(item.c_str()) == static_cast<long long>(swapCount))
            wanted = true;
    if (!wanted)
        return;
    const std::string path = std::string(prefix) + "_" + std::to_string(swapCount) + ".png";
    // Said once the file is whole, for whoever waits for the picture.
    if (SaveScreenshot(path))
        DebugSystem::LogAndPrint("GraphicsSystem : wrote the screenshot \"" + path + "\"");
    else
        DebugSystem::LogAndPrint("GraphicsSystem : could not write the screenshot \"" + path + "\"");
}

bool GraphicsSystem::SaveScreenshot(const std::string& path)
{
    int w = 0;
    int h = 0;
    GetClientSize(w, h);
    if (!GLContext::Exists() || w <= 0 || h <= 0)
        return false;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run from the bottom; the file's from the top.
    stbi_flip_vertically_on_write(1);
    const int written = stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
    stbi_flip_vertically_on_write(0);
    return written != 0;
}

void GraphicsSystem::SwapBuffers()
{
    SaveRequestedScreenshot();
    if (rasterising)
        GLContext::Swap();
}

// The single-view layout is exactly the records start-up and a level switch want.
void GraphicsSystem::ResetPlayerViews() { views.SetSplitScreen(1); }

void GraphicsSystem::SetUpStartScreen()
{
    ResetPlayerViews();
    if (!background)
        return;
    background->SetTexture(true, true, "Data/Assets/Bgm.png", 1.0f, 1.0f);
    background->splitScreen = true;
}

void GraphicsSystem::ResetViewsAndBackground()
{
    for (int i : {0, 1, 2, 3, 5, 6})
    {
        views.views[i].position = {0.0f, 0.0f};
        views.views[i].size = views.views[i].baseSize;
    }
    if (!background)
        return;
    background->SetTexture(true, true, "Data/Assets/White540.png", 1.0f, 1.0f);
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    std::copy(grey, grey + 4, background->colour);
}

GameObject* GraphicsSystem::CreateCursorObject()
{
    ObjectManager* objects = ObjectManager::Get();
    GraphicsSystem* graphics = Get();
    if (objects == nullptr || graphics == nullptr)
        return nullptr;
    GameObject* cursor = objects->CreateObject("[WindowSystem] Cursor", {0.0f, 0.0f}, nullptr);
    if (cursor == nullptr)
        return nullptr;
    // Made again after every switch: a saved copy would come back frozen.
    cursor->notSaved = true;
    UIRenderer* renderer = cursor->AddComponent<UIRenderer>();
    renderer->SetLayer(100001);
    graphics->SortUIList();
    renderer->LoadAnimationSet(true, true, "Data/Assets/UI/Cursor_Hands.PNG", 1.0f, 1.0f);
    // The base size is the whole image, both frames of the sheet: with the
    // offset taken from it, the drawn frame's top-left corner sits just
    // below and right of the pointer, out of the way of UI picking.
    const Vector2 base = renderer->sprite.textureSize;
    renderer->size = base * 0.2f;
    renderer->sprite.SetSize(0.2f, 0.2f);
    renderer->sprite.sizeScale = {0.2f, 0.2f};
    renderer->PlayAnimation("Idle");
    const Vector2 offset((base.x * 0.25f + 1.0f) * 0.2f, (base.y * -0.5f - 1.0f) * 0.2f);
    renderer->SetPosition(0.0f, 0.0f);

    // The object belongs to the level: the hooks check that it still exists.
    std::weak_ptr<void> alive = renderer->LifeToken();
    CursorHooks hooks;
    hooks.play = [renderer, alive](const std::string& animation) {
        if (!alive.expired())
            renderer->PlayAnimation(animation);
    };
    hooks.setActive = [cursor, alive](bool active) {
        if (!alive.expired())
            cursor->active = active;
    };
    hooks.setPosition = [renderer, alive](const Vector2& position) {
        if (!alive.expired())
            renderer->SetPosition(position.x, position.y);
    };
    WindowSystem::AttachCursor(std::move(hooks), offset);
    return cursor;
}

// ---- Shaders ----

int GraphicsSystem::LoadShader(const std::string& vertexName, const std::string& fragmentName)
{
    shaders.emplace_back(DataFolder + "Shaders/" + vertexName, DataFolder + "Shaders/" + fragmentName);
    shaders.back().DeleteShaderObjects();
    return static_cast<int>(shaders.size()) - 1;
}

// ---- Draw lists ----

void GraphicsSystem::AddToWorldList(RenderingBase* entry) { worldList.push_back(entry); }
void GraphicsSystem::AddToUIList(RenderingBase* entry) { uiList.push_back(entry); }
void GraphicsSystem::RemoveFromWorldList(RenderingBase* entry) { EraseFirst(worldList, entry); }
void GraphicsSystem::RemoveFromUIList(RenderingBase* entry) { EraseFirst(uiList, entry); }
void GraphicsSystem::SortWorldList() { SortByLayer(worldList); }
void GraphicsSystem::SortUIList() { SortByLayer(uiList); }

void GraphicsSystem::MoveToUIList(RenderingBase* entry)
{
    EraseFirst(worldList, entry);
    EraseFirst(uiList, entry);
    uiList.push_back(entry);
    SortUIList();
}

void GraphicsSystem::MoveToWorldList(RenderingBase* entry)
{
    EraseFirst(uiList, entry);
    EraseFirst(worldList, entry);
    worldList.push_back(entry);
    SortWorldList();
}

// ---- Cameras ----

void GraphicsSystem::AddPendingCamera(Camera* camera) { pendingCameras.push_back(camera); }

void GraphicsSystem::RemoveCamera(Camera* camera)
{
    // A camera destroyed before it was activated must not be activated later.
    pendingCameras.erase(std::remove(pendingCameras.begin(), pendingCameras.end(), camera), pendingCameras.end());
    auto found = std::find(activeCameras.begin(), activeCameras.end(), camera);
    if (found == activeCameras.end())
        return;
    activeCameras.erase(found);
    views.SetSplitScreen(ActiveCameraCount());
}

// ---- Picking ----

GameObject* GraphicsSystem::PickWorldObject() { return PickWorldObjectAt(mousePosition); }
GameObject* GraphicsSystem::PickUIObject() { return PickUIObjectAt(mousePosition); }

GameObject* GraphicsSystem::PickWorldObjectAt(const Vector2& mouse)
{
    const CameraView& view = views.views[0];
    const float z = view.size.x / view.baseSize.x;
    const Vector2 world(view.position.x + (mouse.x - 960.0f) * z, view.position.y + (mouse.y - 540.0f) * z);
    return TopmostHit<SpriteRenderer>(worldList, RenderingBase::Sprite, [&](const SpriteRenderer&, Vector2& point) {
        point = world;
        return true;
    });
}

GameObject* GraphicsSystem::PickUIObjectAt(const Vector2& mouse)
{
    return TopmostHit<UIRenderer>(uiList, RenderingBase::UISprite, [&](const UIRenderer& renderer, Vector2& point) {
        return UIPointUnderMouse(views, renderer.sprite, mouse, point);
    });
}

// ---- Debug lines ----

void GraphicsSystem::DrawDebugLine(float r, float g, float b, float x0, float y0, float x1, float y1)
{
    if (!GLContext::Exists())
        return;
    FlushBatch();
    auto line = [&](const CameraView& view) {
        glBegin(GL_LINES);
        glColor3f(r, g, b);
        glVertex2f((x0 - view.position.x) / view.size.x + view.centre.x,
                   (y0 - view.position.y) / view.size.y + view.centre.y);
        glColor3f(r, g, b);
        glVertex2f((x1 - view.position.x) / view.size.x + view.centre.x,
                   (y1 - view.position.y) / view.size.y + view.centre.y);
        glEnd();
    };
    if (views.editorViewport)
    {
        views.ApplyScissor(SplitScreenViews::EditorPanelScissor);
        line(views.views[SplitScreenViews::EditorView]);
        return;
    }
    for (int i = 0; i < views.mode && i < 4; ++i)
    {
        views.ApplyScissor(i);
        line(views.views[i]);
    }
}

// ---- Window ----

void GraphicsSystem::GetClientSize(int& width, int& height) { GLContext::GetDrawableSize(width, height); }

void GraphicsSystem::ScissorWholeWindow()
{
    int w = 0;
    int h = 0;
    GetClientSize(w, h);
    SetScissor({0, 0, w, h});
}

void GraphicsSystem::SetScissor(const ScissorRect& rect)
{
    currentScissor = rect;
    glScissor(rect.x, rect.y, rect.width, rect.height);
}

const ScissorRect& GraphicsSystem::CurrentScissor() { return currentScissor; }
