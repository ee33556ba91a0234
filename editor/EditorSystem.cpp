/*
 * Runs a level editor inside the game: ImGui windows around a live view of the scene, plus the
 * commands their buttons call. Update does one of three things per frame: serve an entry request,
 * run an edit frame, or run a frame of the level being played. Changes of level or mode pass
 * through XML files. A command sets flags such as playMode and reloadPending, the reset destroys
 * the scene, and the next frame sees justEntered and loads what the flags ask for. Window code
 * hands such commands to Defer, so they run after the GUI frame has ended. The selection, the
 * texture target and the selected library entry are plain pointers shared by many methods, and
 * must be dropped before their objects go.
 */
#include "editor/EditorSystem.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "editor/EditorTheme.h"
#include "editor/ImGuiBackend.h"
#include "engine/Assert.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/GameHolds.h"
#include "engine/TimeSystem.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/PanelPopups.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "graphics/TextureManager.h"
#include "graphics/UIRenderer.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"
#include "scene/XmlLookup.h"

#include <cfloat>
#include <imgui.h>
#include <imgui_internal.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

// The "Label" field of the build order window edits this buffer in place, so a label is limited to
// 255 characters. It is static, so its text would outlast an editor object; the constructor
// therefore writes the starting text again.
char EditorSystem::levelLabelInput[256] = "New level label";
// Name without its extension of the file picked for the next build order row. The starting text
// stands for no choice: AddLevel looks it up among the level files and refuses it when no file has
// that name.
std::string EditorSystem::selectedLevelFile = "None";

namespace
{
// Set by the constructor and cleared by the destructor, so Get gives null while no editor exists
// and callers have to test for it.
EditorSystem* instance = nullptr;

const char* const whitePicture = "Data/Assets/White540.png";
// One row of seven equal frames. PrepareEmbeddedObjects slices it 7 by 1, and the frame numbers 0
// to 6 in gizmoFrames count along that row.
const char* const gizmoPicture = "Data/Assets/Motion_Editor.png";
// The copy of the scene that Play writes. The play frame loads it, and BackToEditor loads the same
// file again, so changes made by playing do not reach the edited scene.
const char* const playLevel = "EditorLevelGame";
// The editor's safety copy: written when another level is chosen, when the editor is left and when
// the program ends with the editor active. "Reload last saved" reads it back.
const char* const lastSave = "LastSave";
// One step further back than "LastSave": the one a run found when it first
// wrote its own.
const char* const previousLastSave = "LastSave.previous";
// The labels the program asks the level manager for by itself: at start-up,
// for a level that fails its check, and to leave the splash screen, the
// pause menu and the editor. An order without one cannot be run.
const char* const labelsTheProgramLoads[] = {"EntryLevel", "ErrorLevel", "LevelMainMenu"};
// The largest 32-bit int. The texture viewer takes it and its backdrop takes the next one down, so
// the picture and the blue behind it never share a layer.
constexpr int topLayer = 2147483647;
constexpr int gizmoLayer = 2147483646;

// Shared by the editor's panels. The code places and sizes them each frame, so moving or resizing
// by hand would be undone at the next one.
constexpr ImGuiWindowFlags windowFlags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoCollapse;

// One of the editor's fixed windows, placed and sized anew each frame; drawn
// only while open, its close box closes it.
template <typename Contents>
void DrawFixedWindow(const char* title, bool& open, ImVec2 position, ImVec2 size, Contents contents)
{
    // A closed window makes no Begin call, so there is no End to match either.
    if (!open)
        return;
    // ImGui applies these two settings to the next Begin, so they have to come before it.
    ImGui::SetNextWindowPos(position);
    ImGui::SetNextWindowSize(size);
    if (ImGui::Begin(title, &open, windowFlags))
        contents();
    // ImGui wants End after every Begin, also when Begin returned false because the window is
    // collapsed or clipped. That is why it stands outside the condition.
    ImGui::End();
}

// A small question or message window: at least minimum in size, grown to
// what it holds so no line is cut at its edge, its top left at position.
template <typename Contents>
void DrawDialogWindow(const char* title, bool& open, ImVec2 position, ImVec2 minimum, Contents contents)
{
    if (!open)
        return;
    ImGui::SetNextWindowPos(position);
    // The lower bound is the given minimum and the upper bound is open, so the auto-resize flag
    // can grow the window to fit its text but not shrink it below the minimum.
    ImGui::SetNextWindowSizeConstraints(minimum, ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::Begin(title, &open, windowFlags | ImGuiWindowFlags_AlwaysAutoResize))
        contents();
    ImGui::End();
}

// Where a window of this size stands centred in the client area.
ImVec2 CentredIn(float clientWidth, float clientHeight, ImVec2 size)
{
    // Half the client area less half the window. A 300 x 100 window in a 1920 x 1080 client area
    // starts at (960 - 150, 540 - 50) = (810, 490).
    return ImVec2(clientWidth / 2.0f - size.x / 2.0f, clientHeight / 2.0f - size.y / 2.0f);
}

// Frames of the gizmo picture for each mode: centre, x handle, y handle
// (-1 leaves the y handle's frame as it is).
constexpr int gizmoFrames[3][3] = {{0, 4, 3}, {1, 5, 5}, {2, 6, -1}};

// The panel the editor viewport draws the scene into, in the 1920 x 1080
// mouse space (y up), and its centre.
constexpr float panelLeft = 320.0f;
constexpr float panelRight = 1536.0f;
constexpr float panelBottom = 216.0f;
constexpr float panelTop = 1080.0f;
// The middle of the whole 1920 x 1080 mouse space. MouseToView measures from this point, so a
// mouse standing here maps to the position of the editor view itself.
const Vector2 panelCentre(960.0f, 540.0f);
// Where the handles stand from the centre, in the centre's own units.
constexpr float handleOffset = 2.7f;
// The zoom keeps at least this share of the unzoomed view: at 0 the gizmo
// would be scaled to nothing and the view would fold over.
constexpr float smallestZoom = 0.01f;

// Replaces exactly 0 and nothing else: negative and very small scales pass unchanged. DragTo uses
// it so that a scale drag cannot store a scale of 0.
float NonZero(float scale) { return scale == 0.0f ? 0.0001f : scale; }

// Cuts the last four characters whatever they are, which fits names listed with the "xml" ending:
// "Hall.xml" gives "Hall". A name shorter than four characters gives an empty string instead of an
// out-of-range length.
std::string WithoutExtension(const std::string& fileName)
{
    return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

// Tells the files the editor writes for its own use from levels a user may open.
// EditableLevelFiles filters with it, so those files appear neither in the level selection nor in
// the build order's file list.
bool IsEditorFile(const std::string& fileName)
{
    return fileName == "LevelOrder.xml" || fileName == "LastSave.xml" || fileName == "EditorLevelGame.xml" ||
           fileName == "LastSave.previous.xml";
}

std::string Upper(std::string text)
{
    // std::toupper is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127. The cast to unsigned char keeps such bytes in range.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Copies text into a fixed buffer that ImGui edits. Text that does not fit is cut and the result
// is still terminated: a buffer of 256 keeps 255 characters. The "%s" keeps percent signs in a
// name from being read as a format.
void CopyText(char* buffer, std::size_t size, const std::string& text)
{
    std::snprintf(buffer, size, "%s", text.c_str());
}

// The file layer matches names without regard to case, so "lastsave" would
// overwrite the editor's own file just as "LastSave" would.
bool IsReservedLevelName(const std::string& name)
{
    // Compared in upper case, so "lastSave" becomes "LASTSAVE" and is refused. A new file that the
    // editor writes for itself has to be added both here and in IsEditorFile.
    const std::string upper = Upper(name);
    return upper == "LEVELORDER" || upper == "LASTSAVE" || upper == "EDITORLEVELGAME" ||
           upper == "LASTSAVE.PREVIOUS";
}

// Reads the switch from the environment. Unset, empty and exactly "0" mean no; any other text
// means yes, so "false" would also open the editor.
bool WantsEditorAtStart()
{
    const char* value = std::getenv(EditorSystem::EntryVariable);
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}
}

// ---- Construction ----

EditorSystem::EditorSystem()
    : textureViewerObject(std::make_unique<GameObject>("EditorTextureViewer")),
      viewerBackdropObject(std::make_unique<GameObject>("")),
      gizmoObjects{std::make_unique<GameObject>(""), std::make_unique<GameObject>(""),
                   std::make_unique<GameObject>("")}
{
    // The editor counts as active from construction until Initialize switches it off, just before
    // the texture catalogue is read.
    active = true;
    if (instance != nullptr)
        DebugSystem::ThrowError("Multiple Editor Systems instantiated");
    instance = this;
    // The hooks set from here on capture this. The destructor has to replace them with empty ones,
    // or they would call into an editor that is gone.
    WindowSystem::SetEditingQuery([this] { return IsEditing(); });
    // Images are the texture catalogue's, which only the editor edits.
    WindowSystem::SetImageDropHooks([this] { return active; },
                                    [this](bool png, const std::string& name) {
                                        // The file lists are read again first, so the dropped
                                        // picture shows up in the "Select Texture" window as well
                                        // as in the library.
                                        RefreshTextureFileList();
                                        AddTextureToLibrary(png, name, "Data/Assets/" + name, Vector2(1.0f, 1.0f));
                                        // Registered, not shown: the scene view stays clear.
                                        if (textureViewer != nullptr)
                                            textureViewer->SetScale(0.0f, 0.0f);
                                    });
    // Passing false for decode means that reading the catalogue records path, alpha and slicing of
    // an image without loading its pixels.
    FileSystem::SetTextureCataloguedHook(
        [this](bool alpha, const std::string& name, const std::string& path, const Vector2& slicing) {
            AddTextureToLibrary(alpha, name, path, slicing, false);
        });
    // Items drawn by the objects' own inspector panels are recorded like the editor's own, so
    // FindDrawnItem can find them too.
    GameObject::SetInspectItemHook([this](const char* label) { RecordItem(label); });
    // The program makes one editor, so these last as long as it runs; a
    // second program run in one process starts from them afresh too.
    std::snprintf(levelLabelInput, sizeof levelLabelInput, "%s", "New level label");
    selectedLevelFile = "None";
}

EditorSystem::~EditorSystem()
{
    // Hooks and the instance pointer belong to the registered editor, so no other object may clear
    // them.
    if (instance == this)
    {
        instance = nullptr;
        WindowSystem::SetKeyHook({});
        WindowSystem::SetEditingQuery({});
        WindowSystem::SetImageDropHooks({}, {});
        FileSystem::SetTextureCataloguedHook({});
        GameObject::SetInspectItemHook({});
    }
    // End normally destroys the context and clears guiContext first. This covers an editor that is
    // destroyed without End having run, and it leaves alone a context the editor did not create.
    if (ownsGuiContext && guiContext != nullptr)
        ImGui::DestroyContext(guiContext);
}

EditorSystem* EditorSystem::Get() { return instance; }

// Last step of ResetSequence. It serves entry to editing and to playing alike, since SetActive
// reads playMode to tell them apart. The cursor is shown even when there is no editor to switch
// on.
void EnterEditorMode()
{
    PlatformWindow::ShowSystemCursor(true);
    if (EditorSystem* editor = EditorSystem::Get())
        editor->SetActive(true);
    PlatformWindow::ShowSystemCursor(true);
}

// ---- System ----

void EditorSystem::Initialize()
{
    // A context that already exists is used but not owned: ownsGuiContext stays false and the
    // editor will not destroy it.
    if (ImGui::GetCurrentContext() == nullptr)
    {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ownsGuiContext = true;
    }
    // Kept because other code may make its own context current; Update and End switch back to this
    // one before using ImGui.
    guiContext = ImGui::GetCurrentContext();
    // Needs the context above, because SetTheme changes the ImGui style only when a context is
    // current.
    SetTheme(2);
    ReadBuildOrder();
    InitImGuiBackend();
    // This hook sees keys whether the editor is on or off. While it is on they go to ImGui; while
    // it is off the entry chord is looked for instead.
    WindowSystem::SetKeyHook([this](unsigned virtualKey) {
        // Keys of the game are no business of the GUI: fed while off, they
        // would wait to be shown at the editor's next frame.
        if (active)
        {
            // Returning here also means the entry chord does nothing while the editor is already
            // active.
            FeedImGuiKeyEvent(virtualKey);
            return;
        }
        // Nobody reads the typed characters while the editor is off.
        WindowSystem::TypedCharacters().clear();
        if (IsEntryChord(virtualKey))
            RequestEntry();
    });
    // Has to come before the catalogue is read. AddTextureToLibrary stops early while the editor
    // is off, so the images are registered without each one being put into the viewer.
    active = false;
    PrepareEmbeddedObjects();
    RefreshTextureFileList();
    // The catalogue is read once per run: sprites of every level look their
    // images up in it, and a second read would append every animation again.
    if (!catalogueLoaded)
    {
        catalogueLoaded = true;
        FileSystem::LoadTextureLibrary();
    }
    // Comes last because RequestEntry switches the editor on again, which would undo the quiet
    // catalogue read above.
    if (WantsEditorAtStart())
        RequestEntry();
}

// Gives the editor's own objects their components: the texture viewer, its backdrop and the three
// gizmo sprites. Each group is built only while its pointer is null, so a second Initialize does
// not add the components twice.
void EditorSystem::PrepareEmbeddedObjects()
{
    if (viewerBackdrop == nullptr)
    {
        viewerBackdrop = viewerBackdropObject->AddComponent<UIRenderer>();
        viewerBackdrop->SetTexture(false, true, whitePicture, 1.0f, 1.0f);
        // The viewer and its backdrop are hidden by a scale of zero and shown by setting a scale;
        // the gizmo sprites use their active flag instead.
        viewerBackdrop->SetScale(0.0f, 0.0f);
        const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        std::copy(blue, blue + 4, viewerBackdrop->sprite.colour);
        viewerBackdrop->SetLayer(gizmoLayer);
        viewerBackdrop->sprite.SortDrawList();
    }
    if (textureViewer == nullptr)
    {
        textureViewer = textureViewerObject->AddComponent<UIRenderer>();
        textureViewer->SetScale(0.0f, 0.0f);
        textureViewer->SetLayer(topLayer);
        textureViewer->sprite.SortDrawList();
    }
    if (gizmoSprites[0] == nullptr)
    {
        const float colours[3][4] = {{0.7f, 0.7f, 0.7f, 0.8f}, {0.2f, 0.7f, 0.2f, 0.8f}, {0.7f, 0.2f, 0.2f, 0.8f}};
        // The frames of the first row of gizmoFrames, which is the translate mode: 0 for the
        // centre, 4 for the x handle, 3 for the y handle. Both places must change together.
        const int frames[3] = {0, 4, 3};
        for (int i = 0; i < 3; ++i)
        {
            SpriteRenderer* sprite = gizmoObjects[i]->AddComponent<SpriteRenderer>();
            sprite->SetTexture(false, true, gizmoPicture, 7.0f, 1.0f);
            sprite->SetLayer(gizmoLayer);
            sprite->sprite.SortDrawList();
            std::copy(colours[i], colours[i] + 4, sprite->sprite.colour);
            sprite->SetFrame(frames[i]);
            // Hidden until PlaceGizmo finds a selection to stand on.
            sprite->active = false;
            gizmoSprites[i] = sprite;
        }
        // The two handles become children of the centre, so moving, turning or scaling the centre
        // carries them along, and PlaceGizmo only needs to give them local positions.
        gizmoObjects[0]->transform.AddChild(gizmoObjects[1].get());
        gizmoObjects[0]->transform.AddChild(gizmoObjects[2].get());
    }
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        // These pointers lead into the graphics system's own view, so writing through them moves
        // or zooms what is drawn. Without a graphics system they keep their former value, and the
        // view tools test them for null.
        CameraView& view = graphics->views.views[SplitScreenViews::EditorView];
        editorViewPosition = &view.position;
        editorViewSize = &view.size;
        editorViewBaseSize = &view.baseSize;
    }
}

// Runs one of three paths. An entry request is served alone, and its frame draws nothing;
// otherwise playMode picks between a play frame and an edit frame.
void EditorSystem::Update()
{
    // Other panels (the test tools) may have made their own GUI context current.
    if (guiContext != nullptr)
        ImGui::SetCurrentContext(guiContext);
    if (entryRequested)
    {
        // The way in clears the running level as "New level" does.
        entryRequested = false;
        // Cleared before ResetSequence, whose SetActive reads it to decide whether objects and
        // physics run. With no reload pending, the next edit frame starts from an empty scene.
        playMode = false;
        reloadPending = false;
        HideTextureViewer();
        selectedAnimations = nullptr;
        ResetSequence();
        return;
    }
    if (playMode)
        PlayFrame();
    else
        EditFrame();
}

// Saves the edit while the scene still exists, then gives up the GUI. With the editor off, nothing
// is written, since the running level is not an edit.
void EditorSystem::End()
{
    if (active)
    {
        if (!playMode)
            WriteLastSave();
        else if (KeepPreviousLastSave())
        {
            // The scene being played is not the one being edited: keep the
            // edit, which "Play" wrote, as the last save.
            tinyxml2::XMLDocument* edited = FileSystem::FetchDocument(LevelsFolder + playLevel + ".xml");
            // The whole tree that Play wrote replaces what the cached document for the last save
            // held, and that document is then written to disk.
            tinyxml2::XMLDocument* saved = FileSystem::FetchDocument(LevelsFolder + lastSave + ".xml");
            if (saved != edited)
                edited->DeepCopy(saved);
            if (!FileSystem::SaveDocument(*saved, LevelsFolder + lastSave + ".xml"))
                DebugSystem::LogAndPrint("EditorSystem::End: could not write " + LevelsFolder + lastSave + ".xml");
        }
    }
    if (guiContext != nullptr)
    {
        ImGui::SetCurrentContext(guiContext);
        // The context cannot be torn down in the middle of a frame, and the device objects are
        // released while it is still current.
        EndOpenGuiFrame();
        InvalidateImGuiDeviceObjects();
        if (ownsGuiContext)
        {
            ImGui::DestroyContext(guiContext);
            // Tells the destructor that the context is already gone.
            ownsGuiContext = false;
        }
        guiContext = nullptr;
    }
    textureFolders.clear();
    pngFiles.clear();
    jpgFiles.clear();
}

// ---- States ----

void EditorSystem::SetActive(bool on)
{
    // Every switch starts with a hidden gizmo. In edit mode PlaceGizmo shows it again once
    // something is selected.
    HideGizmo();
    ObjectManager* objects = ObjectManager::Get();
    PhysicsSystem* physics = PhysicsSystem::Get();
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (on)
    {
        PlatformWindow::ShowSystemCursor(true);
        // While editing, objects and physics stand still and the scene is drawn into the editor's
        // panel. While playing from the editor both run and the panel is off, so the game fills
        // the view as usual.
        if (objects != nullptr)
            objects->active = playMode;
        if (physics != nullptr)
            physics->active = playMode;
        if (graphics != nullptr)
            graphics->views.editorViewport = !playMode;
        if (!playMode)
            if (AudioSystem* audio = AudioSystem::Get())
                audio->StopBGM();
        active = true;
        // Only a flag, so the loading happens at the start of the next edit or play frame. Several
        // calls before that frame still lead to one load.
        justEntered = true;
    }
    else
    {
        // Switching off hands everything back to the game, whatever playMode says.
        if (objects != nullptr)
            objects->active = true;
        if (physics != nullptr)
            physics->active = true;
        if (graphics != nullptr)
            graphics->views.editorViewport = false;
        active = false;
        justEntered = false;
        // Keys are not fed while the editor is off: none may stay down.
        ReleaseImGuiKeys();
    }
}

// Only sets flags, so it can be called from the key hook at any moment. The reset that destroys
// the running level waits for the next Update.
void EditorSystem::RequestEntry()
{
    // The editor's own Update does the work, so it has to run.
    active = true;
    entryRequested = true;
}

// Accepts F9 with a Control and a Shift key held, from either side of the keyboard. The key must
// be in the Pressed state and the window must be taking input.
bool EditorSystem::IsEntryChord(unsigned virtualKey)
{
    constexpr unsigned f9 = static_cast<unsigned>(KeyCode::F9);
    if (virtualKey != f9 || keyStates[f9] != KeyState::Pressed || !windowInputEnabled)
        return false;
    const bool control = Input::IsKeyDown(KeyCode::LeftControl) || Input::IsKeyDown(KeyCode::RightControl);
    const bool shift = Input::IsKeyDown(KeyCode::LeftShift) || Input::IsKeyDown(KeyCode::RightShift);
    return control && shift;
}

// The one way to swap the scene under the editor. Callers set playMode, reloadPending and
// reloadPath first. The GUI frame is closed, everything is destroyed, and EnterEditorMode sets
// justEntered so that the next frame loads what those flags describe.
void EditorSystem::ResetSequence()
{
    EndOpenGuiFrame();
    ResetServicesAndViews();
    EnterEditorMode();
}

// The GUI refuses a new frame while one is open, and nothing of this one may
// be drawn: the scene it showed is going.
void EditorSystem::EndOpenGuiFrame()
{
    // Does nothing when no frame is open, so callers need not know whether they run inside a GUI
    // frame or after it.
    if (guiFrameOpen)
    {
        ImGui::EndFrame();
        guiFrameOpen = false;
    }
}

// Destroys the scene and returns the views to a single screen without choosing what comes next.
// ResetSequence follows it with editor mode, ExitEditor with the main menu level.
void EditorSystem::ResetServicesAndViews()
{
    // Dropped before the systems are reset: the pointer would otherwise lead to a destroyed
    // object, and the Inspector asserts that the selection is alive.
    selectedObject = nullptr;
    // The reset destroys every object, the sprite that asked for a texture too.
    textureTarget = nullptr;
    if (Engine* engine = Engine::Get())
        engine->ResetSystems();
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        graphics->ResetViewsAndBackground();
        graphics->views.SetSplitScreen(1);
    }
}

// Holds one command until FinishGuiFrame runs it. The first one in a frame wins and later ones are
// ignored, so two level switches cannot follow each other in the same frame.
void EditorSystem::Defer(std::function<void()> command)
{
    if (!pendingCommand)
        pendingCommand = std::move(command);
}

// Decides whether a level file can be loaded, without touching the scene. Callers use it before
// giving up the current scene, so that a broken file costs nothing but a message.
bool EditorSystem::CheckLevelDocument(const std::string& path)
{
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(path);
    // The part after the last slash: "Levels/Hall.xml" gives "Hall.xml". Without a slash, npos + 1
    // wraps to 0 and the whole path is kept.
    const std::string fileName = path.substr(path.find_last_of('/') + 1);
    try
    {
        // Reports a bad document by throwing a Validity that names what is wrong. It is caught
        // below, so callers only see false.
        FileSystem::ValidateLevel(document, fileName);
    }
    catch (const FileSystem::Validity& validity)
    {
        DebugSystem::LogAndPrint("EditorSystem: " + path + " has no usable " + validity.name + "; not loaded");
        ShowMessage("Could not load " + fileName);
        return false;
    }
    return true;
}

bool EditorSystem::LoadLevelDocument(const std::string& path)
{
    // Checked again even if a command checked the file earlier, because the load itself happens in
    // a later frame.
    if (!CheckLevelDocument(path))
        return false;
    // Holds for the rest of the function, so the path stays set as the source while the objects
    // are read.
    const XmlLookup::SourceScope source(path);
    FileSystem::LoadLevelObjects(FileSystem::FetchDocument(path));
    return true;
}

// Saves the last save found at the start of the run under a second name, once per run. Later saves
// in the same run find the flag set and leave that older copy alone. On false the caller must not
// write over the last save.
bool EditorSystem::KeepPreviousLastSave()
{
    if (previousLastSaveKept)
        return true;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path found = FileSystem::ResolvePath(LevelsFolder + lastSave + ".xml");
    // With no earlier last save there is nothing to keep, and the flag is set all the same. The
    // file this run writes itself is then not taken for an older one.
    if (fs::is_regular_file(found, error))
    {
        const fs::path kept = FileSystem::ResolvePath(LevelsFolder + previousLastSave + ".xml");
        fs::path partial = kept;
        partial += ".partial";
        // The copy goes to a ".partial" file and is renamed when complete, so a copy that breaks
        // off halfway leaves the former previous save as it was. The error_code forms report
        // failure without throwing.
        fs::copy_file(found, partial, fs::copy_options::overwrite_existing, error);
        if (!error)
            fs::rename(partial, kept, error);
        if (error)
        {
            // Removes the half-made copy. The kept flag stays false, so the next attempt to save
            // tries the copy again.
            fs::remove(partial, error);
            DebugSystem::LogAndPrint("EditorSystem: could not keep " + found.string() + " as " + kept.string() +
                                     "; it is not written over");
            return false;
        }
    }
    previousLastSaveKept = true;
    return true;
}

// Writes the present scene as the last save. The older one is put aside first, and if that fails
// the save is not attempted. Callers treat false as a reason to keep the scene.
bool EditorSystem::WriteLastSave()
{
    if (!KeepPreviousLastSave() || !FileSystem::SaveLevel(lastSave))
    {
        DebugSystem::LogAndPrint(std::string("EditorSystem: could not write ") + lastSave + ".xml");
        return false;
    }
    return true;
}

void EditorSystem::EnterEditFrame()
{
    // A fresh level: nothing that held the last one holds this one.
    GameHolds::Clear();
    // The viewer needs some picture before a texture is chosen. One is set at the first edit frame
    // and hidden by a zero scale; later entries keep whatever the viewer holds.
    if (!viewerPrepared)
    {
        textureViewer->SetTexture(false, true, whitePicture, 1.0f, 1.0f);
        textureViewer->SetScale(0.0f, 0.0f);
        viewerPrepared = true;
    }
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics != nullptr)
    {
        // Remove first: an entry straight from SetActive, without a reset,
        // still has its places in the lists.
        for (UIRenderer* ui : {textureViewer, viewerBackdrop})
        {
            // A reset leaves the editor's own sprites out of the draw lists while the objects
            // themselves live on, so they are entered again here.
            graphics->RemoveFromUIList(&ui->entry);
            graphics->AddToUIList(&ui->entry);
        }
        for (SpriteRenderer* sprite : gizmoSprites)
        {
            graphics->RemoveFromWorldList(&sprite->entry);
            graphics->AddToWorldList(&sprite->entry);
        }
    }
    // Cleared at once, so this work is done a single time for one entry.
    justEntered = false;
    // Characters typed before the entry would otherwise turn up in the first text field that takes
    // the keyboard.
    WindowSystem::TypedCharacters().clear();
    bool loaded = false;
    if (reloadPending)
    {
        // The request is used up whether the load works or not; a broken file is not tried again
        // in every frame.
        reloadPending = false;
        loaded = LoadLevelDocument(reloadPath);
        textureViewer->sprite.SortDrawList();
        backState = BackState::LeavesEditor;
        // A level that failed to load leaves both names as they were: a save
        // under the refused level's name would write the empty scene over a
        // file that could still be mended. The empty scene is no file's
        // either, so any file it would replace is asked about.
        if (loaded)
        {
            // ChooseLevel supplies a name with its request. Reloading the last save or coming back
            // from play does not, and the name field then returns to its default.
            if (!levelNameGiven)
                currentLevelName = "LevelName";
            CopyText(levelName, sizeof levelName, currentLevelName);
        }
        else
        {
            editedLevelFile.clear();
        }
        levelNameGiven = false;
        // Loaded objects were added one after another, so both lists are put in drawing order once
        // the level is complete.
        if (graphics != nullptr)
        {
            graphics->SortWorldList();
            graphics->SortUIList();
        }
    }
    else
    {
        // A new level is nobody's file yet: its first save must not go
        // unasked over the level edited before it.
        currentLevelName = "LevelName";
        CopyText(levelName, sizeof levelName, currentLevelName);
        editedLevelFile.clear();
    }
    // Reached by a new level and by a failed load. Either way the scene gets one camera at the
    // origin instead of staying empty.
    if (!loaded)
    {
        if (ObjectManager* objects = ObjectManager::Get())
        {
            GameObject* camera = objects->CreateObject("MainCam", Vector2(0.0f, 0.0f), nullptr);
            camera->AddComponent<Camera>();
            CopyText(camera->nameBuffer, GameObject::EditBufferSize, "MainCam");
        }
    }
    // A selection would belong to the scene before this one; editing starts with nothing selected.
    selectedObject = nullptr;
}

void EditorSystem::EnterPlayFrame()
{
    // Holds left by the last level would otherwise still apply to the one about to be played.
    GameHolds::Clear();
    LoadLevelDocument(LevelsFolder + playLevel + ".xml");
    // Sorting comes after loading, since it has to cover the colliders the level has just created.
    // The draw lists below follow for the same reason.
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->SortStaticColliders();
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        graphics->SortWorldList();
        graphics->SortUIList();
    }
    // What a level switch sets up after its reset, so "Pause", the focus
    // messages and the cursor work in the played level.
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->SetUpLevelServices();
    // Cleared at the end of the entry work, so the following play frames go straight to drawing
    // their small window.
    justEntered = false;
}

// ---- Frames ----

void EditorSystem::EditFrame()
{
    // Loading comes before any window is drawn, so the Inspector and the hierarchy show the new
    // scene from their first frame.
    if (justEntered)
        EnterEditFrame();
    int width = 0;
    int height = 0;
    // Read in every edit frame, because the window layouts below are fractions of the client size
    // and must follow a resize.
    GetImGuiClientSize(width, height);
    clientWidth = static_cast<float>(width);
    clientHeight = static_cast<float>(height);

    // The list describes one frame. It is emptied before the windows fill it again, so item
    // rectangles from the last frame stay readable until then.
    drawnItems.clear();
    BeginImGuiFrame();
    // Lets EndOpenGuiFrame see that a frame is under way, in case a command or End has to close it
    // early.
    guiFrameOpen = true;
    // The order matters. The menu bar measures the height that the panels are placed under, and
    // the save dialog comes before the overwrite question that depends on it.
    const std::function<void()> sections[] = {
        [this] { DrawMenuBar(); },        [this] { DrawSaveDialog(); }, [this] { DrawOverwriteWindow(); },
        [this] { DrawLevelSelection(); }, [this] { DrawBuildOrder(); }, [this] { DrawExitWindow(); },
        [this] { DrawMessageWindow(); },  [this] { DrawViewWindows(); },
    };
    for (const auto& section : sections)
    {
        section();
        // The frame will be thrown away once a command is waiting, so drawing more windows for it
        // would be wasted, and a click in one of them could change the scene the command is about
        // to work on.
        if (pendingCommand)
            break;
    }
    // Mouse and tool keys act on the scene only after a complete frame. After a deferred command
    // the scene may just have been replaced.
    if (FinishGuiFrame())
        SceneViewInput();
}

// The game draws itself; this adds a small bar with the frame rate and the way back. The first
// frame after a switch also loads the level.
void EditorSystem::PlayFrame()
{
    if (justEntered)
        EnterPlayFrame();
    drawnItems.clear();
    BeginImGuiFrame();
    guiFrameOpen = true;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(235.0f, 20.0f));
    if (ImGui::Begin("Back Editor", &mainWindowsOpen,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove))
    {
        ImGui::Text("FPS = %f", Time::framesPerSecond);
        // Puts the button 115 pixels before the right edge: at x = 120 in this window, which is
        // 235 wide.
        ImGui::SameLine(ImGui::GetWindowWidth() - 115.0f);
        if (Button("Back to Editor"))
            Defer([this] { BackToEditor(); });
    }
    ImGui::End();
    FinishGuiFrame();
}

// A command deferred from inside a window runs once the frame is ended (never
// rendered), since it may switch levels or modes under the GUI.
bool EditorSystem::FinishGuiFrame()
{
    if (pendingCommand)
    {
        // EndFrame closes the frame without producing anything to draw, which is what a frame with
        // a changing scene needs.
        ImGui::EndFrame();
        guiFrameOpen = false;
        // Moved to a local and cleared before it is called, so a command may itself call Defer and
        // the same one cannot run twice.
        std::function<void()> command = std::move(pendingCommand);
        pendingCommand = nullptr;
        command();
        return false;
    }
    // Render ends the frame by itself, so no EndFrame is needed on this path.
    ImGui::Render();
    guiFrameOpen = false;
    RenderImGuiDrawData(ImGui::GetDrawData());
    return true;
}

// Two panels measure themselves for the one drawn below them: the archetypes for the hierarchy,
// and the texture buttons for the texture list. Each pair has to keep its order.
void EditorSystem::DrawViewWindows()
{
    if (viewMode == ViewMode::Scene)
    {
        DrawArchetypes();
        DrawInspector();
        DrawHierarchy();
        DrawCameraFrames();
    }
    else
    {
        DrawTextureUI();
        DrawSelectTexture();
        DrawAnimationData();
    }
}

void EditorSystem::SceneViewInput()
{
    // Letters typed into a text field are not tool keys.
    const bool typing = ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
    if (!typing)
    {
        // The mode keys follow the order of the menu bar's buttons: Q is translate, W is scale, E
        // is rotate.
        if (Input::IsKeyTriggered(KeyCode::Q))
            SetGizmoMode(0);
        if (Input::IsKeyTriggered(KeyCode::W))
            SetGizmoMode(1);
        if (Input::IsKeyTriggered(KeyCode::E))
            SetGizmoMode(2);
    }
    // Runs in both views, and a zoom step switches back to the scene view. The test for that view
    // comes after it, so it already sees the change.
    ZoomWithWheel();
    if (viewMode == ViewMode::Scene)
        HandleSceneMouse();
}

// ---- Commands ----

void EditorSystem::HideTextureViewer()
{
    if (textureViewer != nullptr)
        textureViewer->SetScale(0.0f, 0.0f);
    if (viewerBackdrop != nullptr)
        viewerBackdrop->SetScale(0.0f, 0.0f);
}

// The null test is needed because SetActive calls this, and that can happen before Initialize has
// made the sprites.
void EditorSystem::HideGizmo()
{
    for (SpriteRenderer* sprite : gizmoSprites)
        if (sprite != nullptr)
            sprite->active = false;
}

// Stores one message, so a newer one replaces an older one that is still open. The window is drawn
// by the next pass through DrawMessageWindow, in this frame or the following one.
void EditorSystem::ShowMessage(const std::string& text)
{
    message = text;
    messageOpen = true;
}

void EditorSystem::NewLevel()
{
    HideTextureViewer();
    selectedAnimations = nullptr;
    // With no reload pending, EnterEditFrame takes its new-level path: a default name, no file of
    // its own, and one camera.
    reloadPending = false;
    ResetSequence();
}

void EditorSystem::OpenLevelSelection()
{
    levelSelectionOpen = true;
    viewMode = ViewMode::Scene;
    // With this state "Editor back" returns to the scene without asking whether to leave the
    // editor.
    backState = BackState::ReturnsToScene;
    HideTextureViewer();
    selectedAnimations = nullptr;
}

void EditorSystem::OpenSaveDialog() { saveDialogOpen = true; }

// Saves the scene under a name, in this order: refuse the editor's own names, ask before replacing
// a different level, write, then remember the file. It returns false both on failure and when the
// question was opened; "Yes" there calls it again with replace set.
bool EditorSystem::SaveLevelAs(const std::string& name, bool replace)
{
    if (IsReservedLevelName(name))
    {
        ShowMessage("\"" + name + "\" is one of the editor's own files; choose another name");
        return false;
    }
    // The file layer matches names without regard to case, so the file a
    // name would replace is the one it resolves to.
    if (!replace && FileSystem::IsPlainFileName(name))
    {
        const std::string target = FileSystem::ResolvePath(LevelsFolder + name + ".xml");
        std::error_code error;
        // Saving over the level being edited is not a surprise and is not asked about. Both names
        // are resolved first, so with "Hall" open, saving as "hall" is still its own file.
        const bool edited = !editedLevelFile.empty() &&
                            target == FileSystem::ResolvePath(LevelsFolder + editedLevelFile + ".xml");
        if (!edited && std::filesystem::exists(target, error))
        {
            // The name is kept for the answer, because the text field may have changed by then.
            // The file name shown in the question is the one found on disk, with its own spelling.
            overwriteName = name;
            overwriteFile = target.substr(target.find_last_of('/') + 1);
            overwriteWindowOpen = true;
            return false;
        }
    }
    backState = BackState::LeavesEditor;
    HideTextureViewer();
    selectedAnimations = nullptr;
    if (!FileSystem::SaveLevel(name))
    {
        ShowMessage("Save failed: could not write \"" + name + ".xml\"");
        return false;
    }
    saveDialogOpen = false;
    overwriteWindowOpen = false;
    // Set only after the write succeeded, so later saves under this name go through without a
    // question.
    editedLevelFile = name;
    ShowMessage("Save Successful!");
    return true;
}

void EditorSystem::ReloadLastSaved()
{
    // Checked before the scene goes: one that cannot be loaded stays.
    if (!CheckLevelDocument(LevelsFolder + lastSave + ".xml"))
        return;
    // The last save is a safety copy, not a named level, so the first save afterwards asks before
    // it replaces any file.
    editedLevelFile.clear();
    reloadPending = true;
    reloadPath = LevelsFolder + lastSave + ".xml";
    SetActive(true);
    ResetSequence();
}

void EditorSystem::OpenBuildOrder() { buildOrderOpen = true; }

void EditorSystem::OpenTextureLibrary()
{
    if (viewerBackdrop != nullptr)
        viewerBackdrop->SetScale(10.0f, 10.0f);
    if (textureViewer != nullptr)
        textureViewer->sprite.SortDrawList();
    // "Editor back" asks about leaving only in the scene view. From the library the first press
    // returns to the scene, and a second one asks.
    viewMode = ViewMode::TextureLibrary;
    backState = BackState::LeavesEditor;
}

GameObject* EditorSystem::CreateNewObject()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    // The counter is taken twice per object: once for the name at creation and once for the name
    // it ends up with. From 4, the object is created as "New Creation4", renamed "New Creation5",
    // and the next one starts at 6.
    const int n = newObjectCounter++;
    GameObject* object = objects->CreateObject("New Creation" + std::to_string(n), Vector2(0.0f, 0.0f), nullptr);
    selectedObject = object;
    const int m = newObjectCounter++;
    CopyText(object->nameBuffer, GameObject::EditBufferSize, "New Creation" + std::to_string(m));
    // The name is read back from the buffer, so the object and the Inspector's text field agree,
    // even if the text had been cut to fit.
    object->name = object->nameBuffer;
    viewMode = ViewMode::Scene;
    backState = BackState::LeavesEditor;
    HideTextureViewer();
    selectedAnimations = nullptr;
    return object;
}

// Writes the scene to the play file, then resets into play mode, where EnterPlayFrame loads that
// file. If the write fails, the scene is still there and editing goes on.
void EditorSystem::Play()
{
    viewMode = ViewMode::Scene;
    backState = BackState::ReturnsToScene;
    HideTextureViewer();
    selectedAnimations = nullptr;
    selectedObject = nullptr;
    // Playing a copy that was not written would run an older scene and then
    // bring that one back as the edit.
    if (!FileSystem::SaveLevel(playLevel))
    {
        ShowMessage(std::string("Could not write ") + playLevel + ".xml; staying in the editor");
        return;
    }
    // Set before the reset, because SetActive inside it reads playMode to let objects and physics
    // run.
    playMode = true;
    ResetSequence();
}

// Throws the played scene away and asks for the copy made by Play. No name is given with the
// request, so the name field returns to its default, while editedLevelFile still names the level.
void EditorSystem::BackToEditor()
{
    SetActive(true);
    // Cleared before ResetSequence, which switches to the editing state on that basis; the
    // SetActive call above still sees the old value.
    playMode = false;
    reloadPending = true;
    reloadPath = LevelsFolder + playLevel + ".xml";
    viewMode = ViewMode::Scene;
    backState = BackState::LeavesEditor;
    ResetSequence();
}

// Steps back one level: from the texture library or the level selection to the scene, and from the
// scene to the exit question.
void EditorSystem::EditorBack()
{
    HideTextureViewer();
    selectedAnimations = nullptr;
    // Tested before the two assignments below, which would make both halves of the condition true.
    if (backState == BackState::LeavesEditor && viewMode == ViewMode::Scene)
        exitWindowOpen = true;
    viewMode = ViewMode::Scene;
    backState = BackState::LeavesEditor;
}

// Replaces the scene with a level from the list. The present scene goes to the last save first, so
// a wrong click can be undone with "Reload last saved". The load itself happens in the next edit
// frame.
void EditorSystem::ChooseLevel(const std::string& fileName)
{
    // A level that cannot be loaded, or a scene whose safety copy cannot be
    // written, leaves the scene and its name as they are.
    if (!CheckLevelDocument(LevelsFolder + fileName))
        return;
    if (!WriteLastSave())
    {
        ShowMessage(std::string("Could not write ") + lastSave + ".xml; the scene stays");
        return;
    }
    reloadPending = true;
    reloadPath = LevelsFolder + fileName;
    currentLevelName = WithoutExtension(fileName);
    // The chosen file becomes the edited one, so saving under its name is not questioned. If the
    // load fails, EnterEditFrame clears this again.
    editedLevelFile = currentLevelName;
    // Tells EnterEditFrame to keep the name set here instead of the default.
    levelNameGiven = true;
    SetActive(true);
    levelSelectionOpen = false;
    CopyText(levelName, sizeof levelName, currentLevelName);
    ResetSequence();
}

// Lists the folder anew on each call, so files added or removed while the editor runs are noticed
// without a refresh.
std::vector<std::string> EditorSystem::EditableLevelFiles() const
{
    std::vector<std::string> files = FileSystem::ListDirectory(LevelsFolder, "xml");
    files.erase(std::remove_if(files.begin(), files.end(), IsEditorFile), files.end());
    return files;
}

// Adds a row to the list in memory; SaveBuildOrder writes it to disk. Labels have to be unique and
// are compared exactly, so "Lobby" and "lobby" count as two. One file may stand under several
// labels.
bool EditorSystem::AddLevel()
{
    const std::string label = levelLabelInput;
    for (const auto& row : buildOrder)
        if (row.first == label)
        {
            ShowMessage("Inserting a duplicate label");
            return false;
        }
    // The name is looked up in the folder again rather than trusted, since the file may have gone
    // since it was picked, or none may have been picked yet.
    bool found = false;
    for (const std::string& file : FileSystem::ListDirectory(LevelsFolder, "xml"))
        if (WithoutExtension(file) == selectedLevelFile)
            found = true;
    if (!found)
    {
        ShowMessage("Inserting an invalid filename");
        return false;
    }
    buildOrder.emplace_back(label, selectedLevelFile);
    return true;
}

// Erases a row at once, for callers outside the window. The window itself only stores the row and
// lets ApplyErase run after both of its columns are drawn.
void EditorSystem::EraseBuildOrderRow(int row)
{
    std::cout << "Going to erase [" << row << "]" << std::endl;
    eraseRow = row;
    ApplyErase();
}

// Carries out a stored erase and resets it to -1, which means none is waiting. A row past the end
// is dropped without effect.
void EditorSystem::ApplyErase()
{
    if (eraseRow < 0)
        return;
    std::cout << "Erasing entry " << eraseRow << std::endl;
    if (static_cast<std::size_t>(eraseRow) < buildOrder.size())
        buildOrder.erase(buildOrder.begin() + eraseRow);
    eraseRow = -1;
}

// Replaces the rows in memory with those of the level order document, so unsaved changes are lost.
// It runs at start-up and for "Reset build order".
void EditorSystem::ReadBuildOrder()
{
    buildOrder.clear();
    tinyxml2::XMLElement* root = XmlLookup::Root(FileSystem::FetchDocument(LevelManagerSystem::LevelOrderPath));
    // Separates a file that could not be read from one that lists nothing. Both give an empty
    // list, but only the first makes SaveBuildOrder refuse to write.
    buildOrderReadable = root != nullptr;
    if (root == nullptr)
    {
        DebugSystem::LogAndPrint(std::string("EditorSystem: ") + LevelManagerSystem::LevelOrderPath +
                                 " could not be read; the build order is empty");
        return;
    }
    for (tinyxml2::XMLElement* level = root->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level"))
    {
        const char* label = level->Attribute("label");
        const char* file = level->Attribute("filename");
        // A missing attribute becomes an empty string and the row is kept, so it is visible and
        // can be erased in the editor.
        buildOrder.emplace_back(label != nullptr ? label : "", file != nullptr ? file : "");
    }
    if (buildOrder.empty())
        DebugSystem::LogAndPrint(std::string("EditorSystem: ") + LevelManagerSystem::LevelOrderPath +
                                 " lists no levels; the build order is empty");
}

// Writes the rows after two checks: the order was readable, and the labels the program loads by
// itself are present. Any failure leaves both the file and the cached document as they were.
bool EditorSystem::SaveBuildOrder()
{
    // Writing over an order that could not be read would keep only the rows
    // added since, and the next start would find no entry level.
    if (!buildOrderReadable)
    {
        ShowMessage(std::string("The level order could not be read, so ") + LevelManagerSystem::LevelOrderPath +
                    " is not written");
        return false;
    }
    // The next start would stop on an order without one of these, and the
    // editor could not be reached to mend it.
    for (const char* required : labelsTheProgramLoads)
    {
        const auto labelled = [required](const auto& row) { return row.first == required; };
        if (std::none_of(buildOrder.begin(), buildOrder.end(), labelled))
        {
            // Short enough for one line of the message window.
            ShowMessage(std::string("Not saved: no level labelled ") + required);
            return false;
        }
    }
    // Built apart from the cached document, which takes it only once it is
    // on disk: "Reset build order" gives back what the file holds.
    tinyxml2::XMLDocument written;
    // Elements made by NewElement belong to the document, so nothing has to be freed here, on the
    // failing path either.
    tinyxml2::XMLElement* root = written.NewElement("LevelOrder");
    written.InsertEndChild(root);
    for (const auto& [label, file] : buildOrder)
    {
        tinyxml2::XMLElement* level = written.NewElement("Level");
        level->SetAttribute("label", label.c_str());
        level->SetAttribute("filename", file.c_str());
        root->InsertEndChild(level);
    }
    if (!FileSystem::SaveDocument(written, LevelManagerSystem::LevelOrderPath))
    {
        ShowMessage(std::string("Could not write ") + LevelManagerSystem::LevelOrderPath);
        return false;
    }
    // The cached document takes over the saved rows, so later readers in this run see the new
    // order without a restart.
    written.DeepCopy(FileSystem::FetchDocument(LevelManagerSystem::LevelOrderPath));
    return true;
}

void EditorSystem::ResetBuildOrder() { ReadBuildOrder(); }

// Leaves the editor for the main menu level. The scene is saved first; after that the game state
// is restored, the scene destroyed and the level loaded, in that order.
void EditorSystem::ExitEditor()
{
    EndOpenGuiFrame();
    // The scene goes with the editor: without its safety copy it stays.
    if (!WriteLastSave())
    {
        // The question is closed so that the message about the failed save is not shown beside it.
        exitWindowOpen = false;
        ShowMessage(std::string("Could not write ") + lastSave + ".xml; the editor stays open");
        return;
    }
    HideGizmo();
    // These steps match SetActive(false), done here because the reset that follows must find the
    // editor already off.
    if (ObjectManager* objects = ObjectManager::Get())
        objects->active = true;
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->active = true;
    active = false;
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->views.editorViewport = false;
    justEntered = false;
    ReleaseImGuiKeys();
    ResetServicesAndViews();
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel("LevelMainMenu");
    exitWindowOpen = false;
}

// ---- Scene-view tools ----

void EditorSystem::SetGizmoMode(int mode)
{
    // The mode is used as a row index into gizmoFrames, so anything outside 0 to 2 has to be
    // turned away first.
    if (mode < 0 || mode > 2)
        return;
    gizmoMode = static_cast<GizmoMode>(mode);
    // Each sprite takes its column of the mode's row. For rotation the y handle has -1 and keeps
    // its frame; PlaceGizmo hides it in that mode.
    for (int i = 0; i < 3; ++i)
        if (gizmoSprites[i] != nullptr && gizmoFrames[mode][i] >= 0)
            gizmoSprites[i]->SetFrame(gizmoFrames[mode][i]);
    if (selectedObject != nullptr)
        selectedObject->transform.SetWorldPosition(gizmoObjects[0]->transform.GetWorldPosition());
}

void EditorSystem::LocateEditorView()
{
    // View positions are 100 times object positions: an object at (3, -2) puts the view at (300,
    // -200). With nothing selected the view goes back to the origin.
    if (editorViewPosition == nullptr)
        return;
    *editorViewPosition =
        selectedObject != nullptr ? selectedObject->transform.GetWorldPosition() * 100.0f : Vector2(0.0f, 0.0f);
}

void EditorSystem::ZoomEditorView(float direction)
{
    // A zoom also returns to the scene view, whether it comes from the wheel or from the buttons.
    viewMode = ViewMode::Scene;
    backState = BackState::LeavesEditor;
    if (editorViewSize == nullptr || editorViewBaseSize == nullptr)
        return;
    // A positive direction shrinks the visible area, which zooms in. The step depends on frame
    // time: with a base height of 1000 and 0.02 s per frame, the height changes by 20, so one base
    // size per second.
    Vector2 size = *editorViewSize - *editorViewBaseSize * (Time::scaledFrameTime * direction);
    // Each axis stops at a hundredth of its base size. With a base height of 1000 the view cannot
    // get lower than 10.
    size.x = std::max(size.x, editorViewBaseSize->x * smallestZoom);
    size.y = std::max(size.y, editorViewBaseSize->y * smallestZoom);
    *editorViewSize = size;
}

// ---- Object windows ----

const std::array<EditorSystem::AddEntry, 9> EditorSystem::ComponentEntries = {{
    {"AudioEmitter", "AudioEmitter"},
    {"Camera", "Camera"},
    {"Collider2D", "Collider2D"},
    {"RigidBody2D", "RigidBody2D"},
    {"Particle Emitter", "ParticleEmitter"},
    {"Particle Renderer", "ParticleRenderer"},
    {"SpriteRenderer", "SpriteRenderer"},
    {"UIRenderer", "UIRenderer"},
    {"TextRenderer", "TextRenderer"},
}};

// Pairs the text shown in the menu with the class name looked up in BehaviourFactory. They can
// differ: "Disco" creates DiscoDanceoff. AddBehaviourByLabel takes the first match, so a label
// must not occur twice. A new entry also needs the array size raised.
const std::array<EditorSystem::AddEntry, 78> EditorSystem::BehaviourEntries = {{
    {"Function Tester", "FunctionTester"},
    {"Input Handler", "InputHandler"},
    {"Action Playable", "ActionPlayable"},
    {"Stairs", "Stairs"},
    {"Item", "Item"},
    {"Hidable", "Hidable"},
    {"Pathfinder", "Pathfinder"},
    {"PathfinderWaypoint", "PathfinderWaypoint"},
    {"Icon", "Icon"},
    {"LevelTransitionObj", "LevelTransitionObj"},
    {"RatingBar", "RatingBar"},
    {"PercentageBar", "PercentageBar"},
    {"JitterController", "JitterController"},
    {"LobbyMenu", "LobbyMenu"},
    {"LobbyInteractable", "LobbyInteractable"},
    {"Jitter", "Jitter"},
    {"ColourFlash", "ColourFlash"},
    {"Bloom", "Bloom"},
    {"Pulsate", "Pulsate"},
    {"WalkPuffRB2D", "WalkPuffRB2D"},
    {"Footsteps", "Footsteps"},
    {"TwoPanelFade", "TwoPanelFade"},
    {"VictoryDisplay", "VictoryDisplay"},
    {"InterpMovement", "InterpMovement"},
    {"ScoreStar", "ScoreStar"},
    {"DiscoCrowd", "DiscoCrowd"},
    {"DiscoTutorial", "DiscoTutorial"},
    {"PlayerIcon", "PlayerIcon"},
    {"Transition_Level", "LevelTransition"},
    {"Transition_LevelP2", "LevelTransitionP2"},
    {"RoomRental", "RoomRental"},
    {"RentalDoor", "RentalDoor"},
    {"RentalPlayable", "RentalPlayable"},
    {"RentalGuest", "RentalGuest"},
    {"RentalLuggage", "RentalLuggage"},
    {"RentalUI", "RentalUI"},
    {"RentalTutorial", "RentalTutorial"},
    {"WaypointSystem", "WaypointSystem"},
    {"WaypointEntity", "WaypointEntity"},
    {"WaypointNode", "WaypointNode"},
    {"Disco", "DiscoDanceoff"},
    {"DiscoPlayable", "DiscoPlayable"},
    {"InputBar", "InputBar"},
    {"InputButton", "InputButton"},
    {"DiscoDisplay", "DiscoDisplay"},
    {"FoodFight_GameLogic", "FoodFight_GameLogic"},
    {"FoodFight_PlayerLogic", "FoodFight_PlayerLogic"},
    {"FoodFight_NPCLogic", "FoodFight_NPCLogic"},
    {"FoodFight_Food", "FoodFight_Food"},
    {"FoodFight_FoodSpawn", "FoodFight_FoodSpawn"},
    {"Instructions_FoodFight_GameLogic", "Instructions_FoodFight_GameLogic"},
    {"Instructions_FoodFight_PlayerLogic", "Instructions_FoodFight_PlayerLogic"},
    {"Instructions_FoodFight_NPCLogic", "Instructions_FoodFight_NPCLogic"},
    {"Instructions_FoodFight_Food", "Instructions_FoodFight_Food"},
    {"TowelTime_GameLogic", "TowelTime_GameLogic"},
    {"TowelTime_PlayerLogic", "TowelTime_PlayerLogic"},
    {"TowelTime_JanitorRoomLogic", "TowelTime_JanitorRoomLogic"},
    {"TowelTime_Towel", "TowelTime_Towel"},
    {"TowelTime_Stairs", "TowelTime_Stairs"},
    {"TowelTime_NPCLogic", "TowelTime_NPCLogic"},
    {"Instructions_TowelTime_GameLogic", "Instructions_TowelTime_GameLogic"},
    {"Instructions_TowelTime_PlayerLogic", "Instructions_TowelTime_PlayerLogic"},
    {"MakeupMayhem_GameLogic", "MakeupMayhem_GameLogic"},
    {"MakeupMayhem_PlayerLogic", "MakeupMayhem_PlayerLogic"},
    {"MakeupMayhem_Face", "MakeupMayhem_Face"},
    {"MakeupMayhem_Prop", "MakeupMayhem_Prop"},
    {"MakeupMayhem_Score", "MakeupMayhem_Score"},
    {"Instructions_MakeupMayhem_GameLogic", "Instructions_MakeupMayhem_GameLogic"},
    {"Instructions_MakeupMayhem_PlayerLogic", "Instructions_MakeupMayhem_PlayerLogic"},
    {"Instructions_MakeupMayhem_Face", "Instructions_MakeupMayhem_Face"},
    {"MG_Bouquet", "MG_Bouquet"},
    {"Bouquet Playable", "BouquetPlayable"},
    {"Bouquet Main", "BouquetMain"},
    {"Bouquet Ground", "BouquetGroundCheck"},
    {"InstructionPage", "InstructionPage"},
    {"BouquetComicText", "BouquetComicText"},
    {"InstructionsText", "InstructionsText"},
    {"MenuCam", "MenuCam"},
}};

// Names every prefab file in the folder, without its ending. Files of four characters or fewer are
// left out, since cutting the ending would leave no name.
std::vector<std::string> EditorSystem::ArchetypeNames() const
{
    std::vector<std::string> names;
    for (const std::string& file : FileSystem::ListDirectory(PrefabsFolder, "xml"))
        if (file.size() > 4)
            names.push_back(WithoutExtension(file));
    return names;
}

// Places a prefab at the origin without a parent and selects it. Null means that there is no
// object manager or that the prefab could not be made; the selection then stays as it was.
GameObject* EditorSystem::InstantiateArchetype(const std::string& prefabName)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* created = objects->Instantiate(prefabName, Vector2(0.0f, 0.0f), nullptr);
    if (created == nullptr)
        return nullptr;
    selectedObject = created;
    // The prefab's name goes into the "Archetype Name" field, so "Generate Object" writes back to
    // the same prefab unless another name is typed.
    CopyText(archetypeName, sizeof archetypeName, prefabName);
    if (SpriteRenderer* sprite = created->GetComponent<SpriteRenderer>())
        sprite->sprite.SortDrawList();
    return created;
}

namespace
{
// Searching backwards from position 0 can only match at the very start, so this is a prefix test.
// Objects whose names start with "##" stay out of the hierarchy, the pickers and the mouse pick.
bool IsListed(const GameObject* object) { return object->name.rfind("##", 0) != 0; }

// Follows the parents upwards until it meets the ancestor or runs out. An object is not its own
// ancestor, so callers test for equality separately. The walk ends only because the tree has no
// loops.
bool IsAncestorOf(const GameObject* ancestor, const GameObject* object)
{
    for (const GameObject* o = object->transform.GetParent(); o != nullptr; o = o->transform.GetParent())
        if (o == ancestor)
            return true;
    return false;
}

// Collects the scene's objects in a list of its own, so callers may change the scene while they
// walk it.
std::vector<GameObject*> ListedObjects()
{
    std::vector<GameObject*> listed;
    if (ObjectManager* objects = ObjectManager::Get())
        for (GameObject* object : objects->GetCreatedObjects())
            if (IsListed(object))
                listed.push_back(object);
    return listed;
}

// The object and everything below it, children before their parents.
void CollectSubtree(GameObject* object, std::vector<GameObject*>& out)
{
    // Goes depth first: for A with child B and grandchild C the result is C, B, A.
    // DeleteSelectedObject relies on this, removing an object only after everything below it.
    for (GameObject* child : object->transform.GetChildren())
        CollectSubtree(child, out);
    out.push_back(object);
}
}

// A descendant as parent, or an ancestor as child, would close a loop in
// the tree: the world matrices, the hierarchy and the level writer would
// recurse for ever.
std::vector<GameObject*> EditorSystem::ParentCandidates() const
{
    // Take the tree A > B > C and a separate D, with B selected. The offered parents are A and D;
    // C is left out because it stands below B.
    std::vector<GameObject*> candidates;
    if (selectedObject == nullptr)
        return candidates;
    for (GameObject* object : ListedObjects())
        if (object != selectedObject && !IsAncestorOf(selectedObject, object))
            candidates.push_back(object);
    return candidates;
}

// The mirror of ParentCandidates. With A > B > C, a separate D and B selected, only D is offered:
// C is already a child of B, and A stands above it.
std::vector<GameObject*> EditorSystem::ChildCandidates() const
{
    std::vector<GameObject*> candidates;
    if (selectedObject == nullptr)
        return candidates;
    for (GameObject* object : ListedObjects())
        if (object != selectedObject && object->transform.GetParent() != selectedObject &&
            !IsAncestorOf(object, selectedObject))
            candidates.push_back(object);
    return candidates;
}

std::vector<GameObject*> EditorSystem::RemovableChildren() const
{
    return selectedObject != nullptr ? selectedObject->transform.GetChildren() : std::vector<GameObject*>();
}

// Guards against an object becoming its own parent, and nothing further. Longer loops are kept out
// by ParentCandidates, so a caller with another source of objects has to apply the same test.
void EditorSystem::ChooseParent(GameObject* parent)
{
    if (selectedObject != nullptr && parent != selectedObject)
        selectedObject->transform.SetParent(parent);
}

// As with ChooseParent, the rule against loops rests on the list this child was picked from.
void EditorSystem::ChooseChild(GameObject* child)
{
    if (selectedObject != nullptr && child != selectedObject)
        selectedObject->transform.AddChild(child);
}

void EditorSystem::ChooseChildToRemove(GameObject* child)
{
    if (selectedObject != nullptr)
        selectedObject->transform.RemoveChild(child);
}

// Gives the picked image to the sprite whose panel asked for it. That pointer may be out of date,
// so it is compared with the addresses of the selection's sprites before it is used.
void EditorSystem::ChooseLibraryTexture(const std::string& imageName)
{
    // The target is a panel's sprite on the selection; a panel closed since
    // took its sprite with it.
    const bool onSelection =
        selectedObject != nullptr && textureTarget != nullptr &&
        ((selectedObject->GetComponent<SpriteRenderer>() != nullptr &&
          &selectedObject->GetComponent<SpriteRenderer>()->sprite == textureTarget) ||
         (selectedObject->GetComponent<UIRenderer>() != nullptr &&
          &selectedObject->GetComponent<UIRenderer>()->sprite == textureTarget));
    if (!onSelection)
        return;
    textureTarget->SetAnimationSet(imageName);
    // The sprite shows the first frame of the new image and stands still, so an animation of the
    // former image does not run on over it.
    textureTarget->playing = false;
    textureTarget->SetFrame(0, 0);
}

// Needs no stored target: the particle renderer is looked up on the selection, and without one the
// choice has no effect.
void EditorSystem::ChooseParticleTexture(const std::string& imageName)
{
    if (selectedObject == nullptr)
        return;
    if (ParticleRenderer* particles = selectedObject->GetComponent<ParticleRenderer>())
    {
        particles->SetLibraryTexture(imageName);
        particles->SetFrame(0, 0);
    }
}

void EditorSystem::OpenTextureLibraryFromPicker()
{
    if (viewerBackdrop != nullptr)
        viewerBackdrop->SetScale(10.0f, 10.0f);
    if (textureViewer != nullptr)
        textureViewer->sprite.SortDrawList();
    viewMode = ViewMode::TextureLibrary;
    backState = BackState::LeavesEditor;
}

// Adds a component to the selection and gives those that draw a picture a plain white one, so they
// are visible at once. Labels are those of ComponentEntries; a new entry there needs a branch
// here, or the call returns null.
Component* EditorSystem::AddComponentByLabel(const std::string& label)
{
    GameObject* object = selectedObject;
    if (object == nullptr)
        return nullptr;
    if (label == "AudioEmitter")
        return object->AddComponent<AudioEmitter>();
    if (label == "Camera")
    {
        // A second request for a camera on the same object gives back the one it has, so the limit
        // below does not apply to it.
        if (Camera* existing = object->GetComponent<Camera>())
            return existing;
        GraphicsSystem* graphics = GraphicsSystem::Get();
        // Pending cameras are counted with the active ones, so adding several in quick succession
        // cannot pass the limit. Three active and one pending already refuse the next.
        const std::size_t cameras =
            graphics != nullptr ? graphics->ActiveCameras().size() + graphics->PendingCameras().size() : 0;
        if (cameras >= 4)
        {
            ShowMessage("Maximum Camera Limit 4");
            return nullptr;
        }
        return object->AddComponent<Camera>();
    }
    if (label == "Collider2D")
        return object->AddComponent<Collider2D>();
    if (label == "RigidBody2D")
        return object->AddComponent<RigidBody2D>();
    if (label == "Particle Emitter")
        return object->AddComponent<ParticleEmitter>();
    if (label == "Particle Renderer")
    {
        ParticleRenderer* particles = object->AddComponent<ParticleRenderer>();
        particles->SetTexture(false, true, "Data/Assets/White.png", 1.0f, 1.0f);
        // The new renderer joins the world list out of order, so the list is sorted before the
        // next draw.
        if (GraphicsSystem* graphics = GraphicsSystem::Get())
            graphics->SortWorldList();
        return particles;
    }
    if (label == "SpriteRenderer")
    {
        SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
        sprite->SetTexture(false, true, whitePicture, 1.0f, 1.0f);
        sprite->sprite.SortDrawList();
        return sprite;
    }
    if (label == "UIRenderer")
    {
        UIRenderer* ui = object->AddComponent<UIRenderer>();
        ui->SetTexture(false, true, whitePicture, 1.0f, 1.0f);
        ui->SetScale(1.0f, 1.0f);
        ui->sprite.SortDrawList();
        return ui;
    }
    if (label == "TextRenderer")
        return object->AddComponent<TextRenderer>();
    return nullptr;
}

// Finds the class behind a label and lets its creator attach the behaviour to the selection. An
// unknown label gives null silently; a known one whose class is not registered also shows a
// message.
ScriptableBehaviour* EditorSystem::AddBehaviourByLabel(const std::string& label)
{
    if (selectedObject == nullptr)
        return nullptr;
    for (const AddEntry& entry : BehaviourEntries)
        if (label == entry.label)
        {
            const BehaviourFactory::Creator creator = BehaviourFactory::Find(entry.className);
            if (creator == nullptr)
            {
                ShowMessage(std::string(entry.className) + " is not part of this build");
                return nullptr;
            }
            return creator(selectedObject);
        }
    return nullptr;
}

// Writes the selection as a prefab under the name in the "Archetype Name" field. The scene object
// stays as it is, apart from its stopped animations.
bool EditorSystem::GenerateObject()
{
    if (selectedObject == nullptr)
        return false;
    // Stopped before saving, so the prefab does not record an animation that happened to be
    // previewed.
    if (SpriteRenderer* sprite = selectedObject->GetComponent<SpriteRenderer>())
        sprite->sprite.playing = false;
    if (UIRenderer* ui = selectedObject->GetComponent<UIRenderer>())
        ui->sprite.playing = false;
    const std::string name = archetypeName;
    // The name comes from a text field and becomes part of a path, so one that is not a plain file
    // name is refused before anything is written.
    if (!FileSystem::IsPlainFileName(name))
    {
        ShowMessage("\"" + name + "\" is not a prefab name");
        return false;
    }
    if (!FileSystem::SavePrefab(name, selectedObject))
    {
        ShowMessage("Could not write the prefab \"" + name + "\"");
        return false;
    }
    return true;
}

void EditorSystem::DeleteSelectedObject()
{
    ObjectManager* objects = ObjectManager::Get();
    if (selectedObject == nullptr || objects == nullptr)
        return;
    // Children go with their parent: left behind they would wait, unparented
    // and switched off, for a destruction pass edit mode never runs, and the
    // next save would write them as roots.
    std::vector<GameObject*> doomed;
    CollectSubtree(selectedObject, doomed);
    for (GameObject* object : doomed)
    {
        // The owner is read while the sprite still exists, so this test has to come before the
        // removal.
        if (textureTarget != nullptr && textureTarget->owner == object)
            textureTarget = nullptr;
        objects->RemoveObject(object);
    }
    // Dropped at once, because the Inspector goes on to test the selection in the same frame.
    selectedObject = nullptr;
}

// Copies the selection and selects the copy, so the next edit goes to the clone. If no clone could
// be made, the original stays selected.
GameObject* EditorSystem::CloneSelectedObject()
{
    ObjectManager* objects = ObjectManager::Get();
    if (selectedObject == nullptr || objects == nullptr)
        return nullptr;
    GameObject* clone = objects->CloneObject(selectedObject);
    if (clone == nullptr)
        return nullptr;
    // The Inspector's text fields edit buffers, not the values themselves. They are filled from
    // the clone here, so its panels start from its own values.
    clone->FillEditorBuffers();
    selectedObject = clone;
    if (SpriteRenderer* sprite = clone->GetComponent<SpriteRenderer>())
        sprite->sprite.SortDrawList();
    return clone;
}

// ---- Scene view ----

void EditorSystem::EarlyUpdate()
{
    // The guide lines belong to editing, so nothing is drawn in play mode, with the editor off, or
    // before the view pointers are set.
    if (playMode || !active || editorViewPosition == nullptr || editorViewSize == nullptr)
        return;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    const Vector2 p = *editorViewPosition;
    const Vector2 s = *editorViewSize;
    // The two green axes through the world's origin, as long as the view is wide and high. With
    // the view at x = 100 and a size of 960, the horizontal one runs from -860 to 1060, so it
    // follows panning.
    graphics->DrawDebugLine(0.0f, 1.0f, 0.0f, p.x - s.x, 0.0f, p.x + s.x, 0.0f);
    graphics->DrawDebugLine(0.0f, 1.0f, 0.0f, 0.0f, p.y - s.y, 0.0f, p.y + s.y);
    // The first game view, drawn as a grey frame so one can see what the player will. Its size is
    // used as the distance from the centre to each edge.
    const CameraView& player = graphics->views.views[0];
    const Vector2 c = player.position;
    const Vector2 h = player.size;
    // The four sides in order: left, right, bottom, top.
    graphics->DrawDebugLine(0.6f, 0.6f, 0.6f, c.x - h.x, c.y - h.y, c.x - h.x, c.y + h.y);
    graphics->DrawDebugLine(0.6f, 0.6f, 0.6f, c.x + h.x, c.y - h.y, c.x + h.x, c.y + h.y);
    graphics->DrawDebugLine(0.6f, 0.6f, 0.6f, c.x - h.x, c.y - h.y, c.x + h.x, c.y - h.y);
    graphics->DrawDebugLine(0.6f, 0.6f, 0.6f, c.x - h.x, c.y + h.y, c.x + h.x, c.y + h.y);
}

// Points on the edges count as inside. HandleSceneMouse uses this to ignore the parts of the
// window that the editor's panels cover.
bool EditorSystem::InScenePanel(const Vector2& mouse)
{
    return mouse.x >= panelLeft && mouse.x <= panelRight && mouse.y >= panelBottom && mouse.y <= panelTop;
}

// 1 at the normal zoom and smaller when zoomed in: a view height of 500 over a base of 1000 gives
// 0.5. Without a view, or with a base height of 0, it stays at 1 instead of dividing by zero.
float EditorSystem::ZoomFactor() const
{
    if (editorViewSize == nullptr || editorViewBaseSize == nullptr || editorViewBaseSize->y == 0.0f)
        return 1.0f;
    return editorViewSize->y / editorViewBaseSize->y;
}

Vector2 EditorSystem::MouseToView(const Vector2& mouse) const
{
    const Vector2 position = editorViewPosition != nullptr ? *editorViewPosition : Vector2(0.0f, 0.0f);
    // One mouse unit is two view units at normal zoom. With the view at the origin and the mouse
    // at (1060, 540), the result is (200, 0) at zoom 1 and (100, 0) at zoom 0.5. DragTo divides by
    // 100 to reach object positions.
    return (mouse - panelCentre) * (2.0f * ZoomFactor()) + position;
}

GameObject* EditorSystem::PickAt(const Vector2& p) const
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return nullptr;
    const std::vector<RenderingBase*>& list = graphics->WorldList();
    // Walks the draw list from its end, so of several sprites under the mouse the one drawn last,
    // on top, is found first.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if ((*it)->kind != RenderingBase::Sprite)
            continue;
        const auto* sprite = dynamic_cast<const SpriteRenderer*>((*it)->GetComponent());
        // Only sprites with a listed owner count. The gizmo's sprites are in the same list and can
        // be returned too; PressAt recognises them by their objects.
        if (sprite == nullptr || sprite->owner == nullptr || !IsListed(sprite->owner))
            continue;
        if (sprite->ContainsPoint(p.x, p.y))
            return sprite->owner;
    }
    return nullptr;
}

// A press on a gizmo handle starts a drag and keeps the selection; a press anywhere else selects
// what is under it. Empty ground therefore clears the selection.
void EditorSystem::PressAt(const Vector2& p)
{
    GameObject* hit = PickAt(p);
    dragHandle = NoHandle;
    // Turns the index of the gizmo object into a handle value. This needs the handle values to
    // follow one another in the order centre, x, y, as gizmoObjects does.
    for (int i = 0; i < 3; ++i)
        if (hit != nullptr && hit == gizmoObjects[i].get())
            dragHandle = CentreHandle + i;
    if (dragHandle != NoHandle)
        return;
    selectedObject = hit;
    if (hit != nullptr)
        if (SpriteRenderer* sprite = hit->GetComponent<SpriteRenderer>())
            sprite->sprite.SortDrawList();
}

// Applies one frame of dragging. It is called for as long as the button is held, and does nothing
// unless the press began on a handle.
void EditorSystem::DragTo(const Vector2& p)
{
    if (selectedObject == nullptr || dragHandle == NoHandle)
        return;
    Transform& object = selectedObject->transform;
    Transform& centre = gizmoObjects[0]->transform;
    // From view units to object units, a hundredth of the size, so that it can be compared with
    // world positions.
    const Vector2 q = p / 100.0f;
    const Vector2 c = centre.GetWorldPosition();
    const Vector2 x = gizmoObjects[1]->transform.GetWorldPosition();
    const Vector2 y = gizmoObjects[2]->transform.GetWorldPosition();
    const Vector2 centreScale = centre.GetWorldScale();
    switch (gizmoMode)
    {
    // An axis handle stands 2.7 units from the centre, times the gizmo's scale. Taking that off
    // keeps the handle under the mouse: at scale 1, a mouse at x = 5 puts the object at x = 2.3.
    // The other coordinate is left alone.
    case GizmoMode::Translate:
        if (dragHandle == CentreHandle)
            object.SetWorldPosition(q);
        else if (dragHandle == XHandle)
            object.SetWorldPosition(Vector2(q.x - handleOffset * centreScale.x, object.GetWorldPosition().y));
        else
            object.SetWorldPosition(Vector2(object.GetWorldPosition().x, q.y - handleOffset * centreScale.y));
        break;
    case GizmoMode::Scale:
    {
        Vector2 scale = object.GetLocalScale();
        if (dragHandle == CentreHandle)
        {
            // Scaling adds a little in every frame, in proportion to how far the mouse is from the
            // handle. A mouse 2 right of the centre and 1 above it adds 0.03 per frame, so holding
            // it further out scales faster.
            const float d = ((q.x - c.x) + (q.y - c.y)) / 100.0f;
            scale = Vector2(scale.x + d, scale.y + d);
        }
        else if (dragHandle == XHandle)
            scale.x += (q.x - x.x) / 100.0f;
        else
            scale.y += ((q.x - y.x) + (q.y - y.y)) / 100.0f;
        // Stored through NonZero, so a drag that lands exactly on 0 leaves a tiny scale from which
        // later drags can continue.
        object.SetLocalScale(Vector2(NonZero(scale.x), NonZero(scale.y)));
        break;
    }
    case GizmoMode::Rotate:
    {
        // Rotation has a single handle; the centre does nothing in this mode, and the y handle is
        // hidden.
        if (dragHandle != XHandle)
            break;
        // A reference direction along the x axis, from which the angle is measured. Its length of
        // 12 is divided out again in the cosine, so it does not affect the result.
        const Vector2 a(12.0f, 0.0f);
        const Vector2 b = q - c;
        const float length = std::sqrt(b.x * b.x + b.y * b.y);
        // On the centre there is no direction to turn to; rounding can put
        // the cosine a hair outside [-1, 1]. Either would write NaN.
        if (length < 1e-6f)
            break;
        // The dot product over both lengths. A mouse straight above the centre, at (0, 2) from it,
        // gives 0 and so 90 degrees; one to the left gives -1 and 180 degrees.
        const float cosine = std::clamp((b.x * a.x + b.y * a.y) / (length * 12.0f), -1.0f, 1.0f);
        float angle = std::acos(cosine) * 180.0f / 3.14159f;
        // acos covers only 0 to 180 degrees, so the lower half is mirrored: straight below also
        // gives 90 at first and becomes 270.
        if (c.y > q.y)
            angle = 360.0f - angle;
        centre.SetLocalRotation(angle);
        object.SetLocalRotation(angle);
        break;
    }
    }
    // The gizmo follows the object at once, so the next frame measures from its new place.
    centre.SetWorldPosition(object.GetWorldPosition());
}

// Puts the gizmo on the selection. The Inspector calls it in every frame it is drawn, so it also
// follows changes made by typing values there.
void EditorSystem::PlaceGizmo()
{
    if (selectedObject == nullptr || gizmoSprites[0] == nullptr)
    {
        HideGizmo();
        return;
    }
    Transform& centre = gizmoObjects[0]->transform;
    centre.SetWorldPosition(selectedObject->transform.GetWorldPosition());
    gizmoObjects[1]->transform.SetLocalPosition(Vector2(handleOffset, 0.0f));
    gizmoObjects[2]->transform.SetLocalPosition(Vector2(0.0f, handleOffset));
    const bool rotating = gizmoMode == GizmoMode::Rotate;
    // The mode decides which handles show, so a change of mode takes effect here at the next
    // frame, without further bookkeeping.
    gizmoSprites[2]->active = !rotating;
    // The gizmo turns with the object only in rotation mode. In the other modes its arms stay
    // level, since translation works along the world axes.
    centre.SetLocalRotation(rotating ? selectedObject->transform.GetLocalRotation() : 0.0f);
    gizmoSprites[0]->active = true;
    gizmoSprites[1]->active = true;
    const float s = ZoomFactor();
    // Scaled by the zoom factor so that it looks equally large at any zoom: with half the area
    // visible it gets half the size.
    centre.SetWorldScale(Vector2(s, s));
}

void EditorSystem::ZoomWithWheel()
{
    // The right Control key is left to other uses.
    if (!Input::IsKeyDown(KeyCode::LeftControl) || mouseWheel == 0)
        return;
    // Only the wheel's direction counts. A frame with several notches zooms by the same step as a
    // frame with one.
    ZoomEditorView(mouseWheel > 0 ? 1.0f : -1.0f);
}

// Turns mouse state into selecting, dragging and panning. The press is handled before the drag, so
// a handle caught in this frame already moves in it.
void EditorSystem::HandleSceneMouse()
{
    const Vector2 m = mousePosition;
    if (!InScenePanel(m))
    {
        // Leaving the panel ends a drag for good; coming back with the button still held does not
        // pick it up again.
        dragHandle = NoHandle;
        return;
    }
    const Vector2 p = MouseToView(m);
    // A press the GUI takes (a tool button, a window over the panel) is not
    // a click in the scene: "Locate" would first lose the selection.
    const bool guiTakesMouse = ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
    if (Input::IsKeyTriggered(KeyCode::Mouse0) && !guiTakesMouse)
        PressAt(p);
    if (selectedObject != nullptr && Input::IsKeyDown(KeyCode::Mouse0))
        DragTo(p);
    if (Input::IsKeyReleased(KeyCode::Mouse0))
        dragHandle = NoHandle;
    if (editorViewPosition != nullptr)
    {
        // Panning starts from where the middle button went down, so the view does not jump at the
        // press.
        if (Input::IsKeyTriggered(KeyCode::Mouse2))
            panAnchor = m;
        if (Input::IsKeyDown(KeyCode::Mouse2))
        {
            // The view moves against the mouse, so the scene seems to be pulled along: 10 units to
            // the right move the view 20 to the left.
            panCurrent = m;
            *editorViewPosition = *editorViewPosition - (panCurrent - panAnchor) * 2.0f;
            // The anchor moves up each frame, so the next step counts only the movement since this
            // one and not the whole way again.
            panAnchor = panCurrent;
        }
    }
}

// ---- Texture catalogue ----

void EditorSystem::RefreshTextureFileList()
{
    // The three lists run in parallel: entry i of the two file lists belongs to folder i. They
    // have to be cleared and filled together.
    textureFolders.clear();
    pngFiles.clear();
    jpgFiles.clear();
    // Paths relative to the working folder, as the catalogue stores them.
    textureFolders.push_back("Data/Assets/");
    // The cleaned index of "./Data/Assets/" reads "/Data/Assets/..."; one more
    // character off gives the paths relative to the working folder.
    for (const std::string& folder : FileSystem::IndexDirectoryPaths("./Data/Assets/", true, true))
        if (folder.size() > 1)
            textureFolders.push_back(folder.substr(1) + "/");
    for (const std::string& folder : textureFolders)
    {
        pngFiles.push_back(FileSystem::ListDirectory(folder, "png"));
        jpgFiles.push_back(FileSystem::ListDirectory(folder, "jpg"));
    }
}

// Enters an image in the library or updates it, and shows it in the viewer if the editor is on. It
// serves the catalogue read, dropped files and the "Select Texture" window alike, which differ in
// slicing, decoding and whether the editor is active.
void EditorSystem::AddTextureToLibrary(bool alpha, const std::string& name, const std::string& path,
                                       const Vector2& columnsRows, bool decode)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    TextureManager& textures = graphics->textureManager;
    TextureLibraryEntry& entry = textures.GetLibraryEntry(name);
    // A picture taken again under another path or alpha is decoded afresh.
    if (entry.path != path || entry.alpha != alpha)
        entry.plainTexture = entry.mirroredTexture = nullptr;
    entry.alpha = alpha;
    entry.path = path;
    if (decode)
        textures.LoadEntryTextures(entry);
    // (1, 1) is what a plain drop or pick passes: it keeps a slicing already set.
    if (columnsRows.x != 1.0f || columnsRows.y != 1.0f)
    {
        // At least 1, because frame sizes are found by dividing by these numbers.
        entry.columns = std::max(1.0f, columnsRows.x);
        entry.rows = std::max(1.0f, columnsRows.y);
    }
    std::vector<AnimationFrame>& animations = textures.GetAnimationFrames(name);
    // The catalogue is read while the editor is off: nothing to show then.
    if (!active || textureViewer == nullptr)
        return;
    textureViewer->SetTexture(false, alpha, path, 1.0f, 1.0f);
    textureViewer->SetScale(1.0f, 1.0f);
    // Points into the library itself, so slicing changed in the "Animation Data" window lands in
    // the entry. Whoever erases the entry must drop this pointer first.
    selectedTexture = &entry;
    selectedTextureName = name;
    selectedAnimations = &animations;
    uvSliceInput[0] = static_cast<int>(entry.columns);
    uvSliceInput[1] = static_cast<int>(entry.rows);
    // A newly shown picture stands still on its first frame, even if the viewer was playing an
    // animation of the last one.
    textureViewer->sprite.playing = false;
    textureViewer->sprite.SetFrame(0, 0);
}

// Removes an image from the library after clearing every pointer to its entry: the editor's own
// selection, then the renderers in both draw lists.
void EditorSystem::EraseLibraryTexture(const std::string& name)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    // "Animation Data" reads the selected entry every frame.
    if (name == selectedTextureName)
        DeselectTexture();
    const auto& library = graphics->textureManager.GetLibrary();
    const auto found = library.find(name);
    // An unknown name ends here, before the lists are searched for an entry that does not exist.
    if (found == library.end())
        return;
    // Sprites that took the image keep its textures, not the entry, which
    // their panels would read after it is gone.
    const TextureLibraryEntry* erased = &found->second;
    for (const std::vector<RenderingBase*>* list : {&graphics->WorldList(), &graphics->UIList()})
        for (RenderingBase* entry : *list)
        {
            SpriteComponent* sprite = nullptr;
            if (auto* world = dynamic_cast<SpriteRenderer*>(entry->GetComponent()))
                sprite = &world->sprite;
            else if (auto* ui = dynamic_cast<UIRenderer*>(entry->GetComponent()))
                sprite = &ui->sprite;
            else if (auto* particles = dynamic_cast<ParticleRenderer*>(entry->GetComponent());
                     particles != nullptr && particles->libraryEntry == erased)
                particles->libraryEntry = nullptr;
            if (sprite != nullptr && sprite->libraryEntry == erased)
                sprite->libraryEntry = nullptr;
        }
    // Comes last: until this point the address is compared with, and the entry must still be the
    // one in the table.
    graphics->textureManager.EraseLibraryEntry(name);
}

// Hides the viewer and forgets the entry. With no animations selected, DrawAnimationData draws
// nothing, so its window goes too.
void EditorSystem::DeselectTexture()
{
    if (textureViewer != nullptr)
        textureViewer->SetScale(0.0f, 0.0f);
    selectedAnimations = nullptr;
    selectedTexture = nullptr;
    selectedTextureName.clear();
}

void EditorSystem::SetSelectedSlicing(int columns, int rows)
{
    // A frame is the picture's size over these: 0 would divide by zero.
    uvSliceInput[0] = std::max(1, columns);
    // Clamped like the columns: an input of 0 or -3 becomes 1. The same pair then goes to the
    // viewer for display and to the library entry for saving.
    uvSliceInput[1] = std::max(1, rows);
    if (textureViewer != nullptr)
        textureViewer->sprite.SetUVSlice(static_cast<float>(uvSliceInput[0]), static_cast<float>(uvSliceInput[1]));
    if (selectedTexture != nullptr)
    {
        selectedTexture->columns = static_cast<float>(uvSliceInput[0]);
        selectedTexture->rows = static_cast<float>(uvSliceInput[1]);
    }
}

// An index past the end or no selected image has no effect, so callers need not test either.
void EditorSystem::EraseAnimation(std::size_t index)
{
    if (selectedAnimations != nullptr && index < selectedAnimations->size())
        selectedAnimations->erase(selectedAnimations->begin() + static_cast<std::ptrdiff_t>(index));
}

void EditorSystem::AddAnimation()
{
    if (selectedAnimations != nullptr)
        selectedAnimations->push_back(AnimationFrame{});
}

// ---- Item rectangles ----

const EditorSystem::DrawnItem* EditorSystem::FindDrawnItem(const std::string& label, const std::string& window) const
{
    // Searched from the back, so of several items with one label the last drawn is found. An empty
    // window name matches any window. The pointer holds only until the list changes, at the latest
    // in the next frame.
    for (auto it = drawnItems.rbegin(); it != drawnItems.rend(); ++it)
        if (it->label == label && (window.empty() || it->window == window))
            return &*it;
    return nullptr;
}

// Notes where an item was drawn. It reads ImGui's last item, so it has to be called directly after
// the item and before any other one is drawn.
void EditorSystem::RecordItem(const char* label)
{
    if (!recordItems)
        return;
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    // A popup's first frame only measures it: it is placed, and shown, in the
    // next one, so what it holds is not where a click would find it yet.
    if (window != nullptr && (window->Hidden || window->HiddenFramesCannotSkipItems > 0 ||
                              window->HiddenFramesCanSkipItems > 0))
        return;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // Labels shown twice carry an "##" suffix for their id; scripts look
    // them up by what is shown (an item that shows nothing by its id).
    std::string shown = label;
    // "Name##3" is stored as "Name", while "##levelName" starts with the marks and is kept whole.
    // Recording several such items under one text is why FindDrawnItem has a rule for duplicates.
    if (const auto hashes = shown.find("##"); hashes != std::string::npos && hashes > 0)
        shown.erase(hashes);
    drawnItems.push_back({window != nullptr ? window->Name : "", shown, min.x, min.y, max.x, max.y});
}

// Records the current window's own rectangle under the label windowItem. Hidden windows are passed
// over as in RecordItem, since their place is not settled yet.
void EditorSystem::RecordWindow()
{
    if (!recordItems)
        return;
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window == nullptr || window->Hidden || window->HiddenFramesCannotSkipItems > 0 ||
        window->HiddenFramesCanSkipItems > 0)
        return;
    drawnItems.push_back({window->Name, windowItem, window->Pos.x, window->Pos.y, window->Pos.x + window->Size.x,
                          window->Pos.y + window->Size.y});
}

// Recorded whether pressed or not, so an item can be found before it is clicked. Buttons drawn
// directly through ImGui would be missing from the list.
bool EditorSystem::Button(const char* label, float width, float height)
{
    const bool pressed = ImGui::Button(label, ImVec2(width, height));
    RecordItem(label);
    return pressed;
}

bool EditorSystem::MenuItem(const char* label, bool enabled)
{
    const bool chosen = ImGui::MenuItem(label, nullptr, false, enabled);
    RecordItem(label);
    return chosen;
}

bool EditorSystem::BeginMenu(const char* label)
{
    const bool open = ImGui::BeginMenu(label);
    RecordItem(label);
    return open;
}

// The value is remembered even without a context, but the colours change only when there is one.
void EditorSystem::SetTheme(std::int8_t newTheme)
{
    theme = newTheme;
    if (ImGui::GetCurrentContext() != nullptr)
        EditorTheme::Apply(newTheme, ImGui::GetStyle());
}

// ---- The GUI layer: windows call the commands above ----

void EditorSystem::DrawMenuBar()
{
    if (!ImGui::BeginMainMenuBar())
        return;
    // The side panels start below this height, so they follow a change of font or style.
    menuBarHeight = ImGui::GetWindowSize().y;
    if (BeginMenu("File"))
    {
        // Commands that destroy the scene are deferred, since this menu is still being drawn.
        // Those that only open a window or change a flag are called directly.
        if (MenuItem("New level"))
            Defer([this] { NewLevel(); });
        if (MenuItem("Load level"))
            OpenLevelSelection();
        if (MenuItem("Save level"))
            OpenSaveDialog();
        if (MenuItem("Reload last saved"))
            Defer([this] { ReloadLastSaved(); });
        if (MenuItem("Build included levels"))
            OpenBuildOrder();
        if (MenuItem("Texture Library"))
            OpenTextureLibrary();
        ImGui::EndMenu();
    }
    if (BeginMenu("GameObject"))
    {
        if (Button("Create new gameobject"))
            CreateNewObject();
        ImGui::EndMenu();
    }
    if (BeginMenu("Window"))
    {
        if (BeginMenu("Editor Theme"))
        {
            // The theme in use is shown disabled, so the menu marks the present choice and it
            // cannot be chosen again.
            for (const auto& [label, value] : EditorTheme::MenuItems(theme))
                if (MenuItem(label, value != theme))
                    SetTheme(value);
            ImGui::EndMenu();
        }
        if (BeginMenu("Debug"))
        {
            ImGui::Checkbox("Draw all colliders", &drawAllColliders);
            RecordItem("Draw all colliders");
            ImGui::EndMenu();
        }
        ImGui::EndMenu();
    }
    // The play, gizmo and view buttons act on the scene, so the texture library leaves them out.
    if (viewMode == ViewMode::Scene)
    {
        if (Button("Play"))
            Defer([this] { Play(); });
        if (Button("New GameObject"))
            CreateNewObject();
        static const char* const modes[3] = {"Translate", "Scale", "Rotate"};
        for (int mode = 0; mode < 3; ++mode)
            if (Button(modes[mode]))
                SetGizmoMode(mode);
        // Zooming lasts while the button is held, not only on its release.
        Button("Zoom In");
        if (ImGui::IsItemHovered() && ImGui::IsMouseDown(0))
            ZoomEditorView(1.0f);
        Button("Zoom out");
        // Held like "Zoom In", this runs once per frame; the step depends on frame time, so the
        // speed does not depend on the frame rate.
        if (ImGui::IsItemHovered() && ImGui::IsMouseDown(0))
            ZoomEditorView(-1.0f);
        if (Button("Locate"))
            LocateEditorView();
    }
    // Moves to 110 pixels before the right edge, so the button stays in the corner however many
    // others come before it.
    ImGui::SetCursorPosX(ImGui::GetWindowWidth() - 110.0f);
    if (Button("Editor back"))
        EditorBack();
    ImGui::EndMainMenuBar();
}

void EditorSystem::DrawSaveDialog()
{
    const ImVec2 size(300.0f, 100.0f);
    const ImVec2 position = CentredIn(clientWidth, clientHeight, size);
    DrawFixedWindow("Please input the name of the level.", saveDialogOpen, position, size, [this] {
        // Edits the same buffer that loading a level fills, so the dialog opens with the present
        // level's name in it.
        ImGui::InputText("##levelName", levelName, sizeof levelName);
        RecordItem("##levelName");
        ImGui::Text(" ");
        // The dialog stays open unless the save succeeds: SaveLevelAs closes it then, and on a
        // refusal the name is still there to be corrected.
        if (Button("Save", 50.0f, 30.0f))
            SaveLevelAs(levelName);
        ImGui::SameLine();
        if (Button("Cancel", 50.0f, 30.0f))
            saveDialogOpen = false;
    });
}

void EditorSystem::DrawOverwriteWindow()
{
    // The question belongs to the dialog: closed with it.
    if (!saveDialogOpen)
        overwriteWindowOpen = false;
    const ImVec2 size(360.0f, 110.0f);
    const ImVec2 position = CentredIn(clientWidth, clientHeight, size);
    DrawFixedWindow("Replace Level", overwriteWindowOpen, position, size, [this] {
        // The file name is passed as an argument and not as the format, so percent signs in it are
        // shown as they are.
        ImGui::TextWrapped("%s already exists.", overwriteFile.c_str());
        ImGui::Text("Do you want to replace it?");
        if (Button("Yes"))
        {
            overwriteWindowOpen = false;
            // Uses the name stored when the question came up, with replace set, so the same
            // question is not asked again.
            SaveLevelAs(overwriteName, true);
        }
        ImGui::SameLine();
        // "No" goes back to the dialog, which stays open for another name.
        if (Button("No"))
            overwriteWindowOpen = false;
    });
}

void EditorSystem::DrawLevelSelection()
{
    const ImVec2 size(700.0f, 500.0f);
    const ImVec2 position = CentredIn(clientWidth, clientHeight, size);
    DrawFixedWindow("Level Selection", levelSelectionOpen, position, size, [this] {
        int index = 0;
        for (const std::string& file : EditableLevelFiles())
        {
            // Button ids come from their labels; the pushed index keeps them apart even if two
            // labels were alike.
            ImGui::PushID(index++);
            const std::string label = WithoutExtension(file);
            // The file name is captured by copy, because the list it comes from is gone by the
            // time the deferred command runs.
            if (Button(label.c_str()))
                Defer([this, file] { ChooseLevel(file); });
            ImGui::PopID();
        }
    });
}

// Shows the order in three columns: labels, file names and the form for a new row. Edits change
// the list in memory until "Save build order" writes it.
void EditorSystem::DrawBuildOrder()
{
    const ImVec2 size(1000.0f, 500.0f);
    const ImVec2 position = CentredIn(clientWidth, clientHeight, size);
    DrawFixedWindow("Edit build included levels", buildOrderOpen, position, size, [this] {
        ImGui::Columns(3, "buildOrderColumns", true);
        ImGui::Text("Level label");
        ImGui::Text("------------------");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Label to refer to this level when calling LoadLevel");
        for (std::size_t i = 0; i < buildOrder.size(); ++i)
        {
            ImGui::PushID(static_cast<int>(i));
            // "X" has the same label in every row, so the pushed row number is what makes each one
            // a button of its own.
            const bool erase = Button("X");
            if (!erase)
            {
                ImGui::SameLine();
                ImGui::Text("%zu.", i);
                ImGui::SameLine();
                // Drawn as a button only for its looks; the result is not used.
                Button(buildOrder[i].first.c_str());
            }
            ImGui::PopID();
            if (erase)
            {
                std::cout << "Going to erase [" << i << "]" << std::endl;
                // The row is only remembered here. Erasing it now would give the second column
                // fewer rows than the first.
                eraseRow = static_cast<int>(i);
                break;
            }
        }
        ImGui::NextColumn();
        ImGui::Text("Level filename");
        ImGui::Text("------------------");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Filename of the level's XML file");
        for (std::size_t i = 0; i < buildOrder.size(); ++i)
        {
            ImGui::PushID(static_cast<int>(i));
            ImGui::Text("%zu.", i);
            ImGui::SameLine();
            Button(buildOrder[i].second.c_str());
            ImGui::PopID();
        }
        ImGui::NextColumn();
        ImGui::Text("Insert new level");
        ImGui::Text("------------------");
        ImGui::InputText("Label", levelLabelInput, sizeof levelLabelInput);
        RecordItem("Label");
        // The button shows the chosen file; the part after "##" is not displayed. The popup is
        // opened and begun outside any pushed id, since both calls must compute the same id.
        if (Button((selectedLevelFile + "##selectLevelToAdd").c_str()))
            ImGui::OpenPopup("selectLevelToAdd");
        ImGui::Text("Filename");
        ImGui::Text(" ");
        // Runs outside the row loops, so growing the list here cannot disturb a walk over it.
        if (Button("Add Level"))
            AddLevel();
        if (ImGui::BeginPopup("selectLevelToAdd"))
        {
            int index = 0;
            for (const std::string& file : EditableLevelFiles())
            {
                ImGui::PushID(index++);
                const bool chosen = ImGui::Selectable(WithoutExtension(file).c_str());
                RecordItem(WithoutExtension(file).c_str());
                // Only the name without its ending is stored, which is the form AddLevel compares
                // with.
                if (chosen)
                    selectedLevelFile = WithoutExtension(file);
                ImGui::PopID();
            }
            ImGui::EndPopup();
        }
        if (Button("Save build order"))
            SaveBuildOrder();
        if (Button("Reset build order"))
            ResetBuildOrder();
        ImGui::Columns(1);
        // Both columns are finished, so the row chosen above can go now.
        ApplyErase();
    });
}

void EditorSystem::DrawExitWindow()
{
    // Starts at two fifths of the client area in both directions: a 1000 x 500 area gives (400,
    // 200), with a minimum size of 100 x 50. Text that needs more room makes the window grow to
    // the right and down.
    const ImVec2 position(clientWidth / 2.0f - clientWidth / 10.0f, clientHeight / 2.0f - clientHeight / 10.0f);
    const ImVec2 size(clientWidth / 10.0f, clientHeight / 10.0f);
    DrawDialogWindow("ExitWindow", exitWindowOpen, position, size, [this] {
        RecordWindow();
        ImGui::TextUnformatted("Do You Want To Exit?");
        RecordItem("Do You Want To Exit?");
        // Deferred because leaving resets the systems and loads another level, which must not
        // happen inside this window.
        if (Button("Yes"))
            Defer([this] { ExitEditor(); });
        ImGui::SameLine();
        if (Button("No"))
            exitWindowOpen = false;
    });
}

void EditorSystem::DrawMessageWindow()
{
    // The left edge at two fifths and a minimum width of one fifth leave two fifths on the right,
    // so a short message stands centred across the client area.
    const ImVec2 position(clientWidth / 2.0f - clientWidth / 10.0f, clientHeight / 2.0f - clientHeight / 10.0f);
    const ImVec2 size(clientWidth / 5.0f, clientHeight / 10.0f);
    DrawDialogWindow("Message Window", messageOpen, position, size, [this] {
        RecordWindow();
        // A long message wraps at half the client area's width.
        ImGui::PushTextWrapPos(clientWidth / 2.0f);
        // Drawn unformatted, since messages contain file names that may hold percent signs.
        ImGui::TextUnformatted(message.c_str());
        ImGui::PopTextWrapPos();
        RecordItem("##message");
        if (Button("Ok"))
            messageOpen = false;
    });
}

void EditorSystem::DrawArchetypes()
{
    ImGui::SetNextWindowPos(ImVec2(0.0f, menuBarHeight));
    ImGui::SetNextWindowSize(ImVec2(clientWidth / 6.0f, clientHeight / 3.0f - menuBarHeight));
    if (ImGui::Begin("Archetypes", nullptr, windowFlags))
    {
        // DrawHierarchy is drawn after this and starts where this window ends, so it reads the
        // height stored here.
        archetypesHeight = ImGui::GetWindowHeight();
        int index = 0;
        // The folder is listed in every frame, so a prefab written by "Generate Object" appears
        // without a refresh.
        for (const std::string& name : ArchetypeNames())
        {
            ImGui::PushID(index++);
            if (Button(name.c_str()))
                InstantiateArchetype(name);
            ImGui::PopID();
        }
    }
    ImGui::End();
}

// A disabled entry is still drawn and recorded, but does not report a choice.
bool EditorSystem::Selectable(const char* label, bool selected, bool enabled)
{
    const bool chosen =
        ImGui::Selectable(label, selected, enabled ? ImGuiSelectableFlags_None : ImGuiSelectableFlags_Disabled);
    RecordItem(label);
    return chosen;
}

void EditorSystem::DrawInspector()
{
    ImGui::SetNextWindowPos(ImVec2(clientWidth - clientWidth / 5.0f, menuBarHeight));
    ImGui::SetNextWindowSize(ImVec2(clientWidth / 5.0f, clientHeight - menuBarHeight));
    // Drawn whatever its close box says: it is where the selection is edited.
    bool open = mainWindowsOpen;
    if (ImGui::Begin("Inspector", &open, windowFlags))
    {
        // No selection is normal, for instance after a delete or a click on empty ground; the
        // gizmo has to go with it.
        if (selectedObject == nullptr)
            HideGizmo();
        else
        {
            // Whatever removes objects (a delete, a reset, a level loaded)
            // drops the selection first.
            HV_ASSERT(ObjectManager::Get() != nullptr && ObjectManager::Get()->Holds(selectedObject),
                      "the selection is a live object of the scene");
            PlaceGizmo();
            // The object draws its own component panels. Their requests for pickers are collected
            // by PanelPopups and served by the next call.
            selectedObject->Inspect();
            DrawPanelPopups();
            // Tested again before the fields below, so they do not depend on what the panels and
            // pickers have done to the selection.
            if (selectedObject != nullptr)
            {
                ImGui::Text(" ");
                // Narrower than the panels' fields: its label is longer.
                ImGui::SetNextItemWidth(ImGui::GetWindowWidth() * 0.5f);
                ImGui::InputText("Archetype Name", archetypeName, sizeof archetypeName);
                RecordItem("Archetype Name");
                if (Button("Generate Object"))
                    GenerateObject();
                // "Clone Object" stands in the else branch, so in the frame of a delete it is
                // neither drawn nor run on a selection that is gone.
                if (Button("Delete Object"))
                    DeleteSelectedObject();
                else if (Button("Clone Object"))
                    CloneSelectedObject();
            }
        }
    }
    ImGui::End();
    mainWindowsOpen = open;
}

void EditorSystem::DrawPanelPopups()
{
    // The panels' own pickers, opened here so they share this window's ids.
    const PanelPopups::Request request = PanelPopups::Take();
    if (!request.popup.empty())
    {
        // A request from the parent or child pickers brings no target, and the stored one is then
        // left alone. It is used later, when an image is picked from the open popup.
        if (request.textureTarget != nullptr)
            textureTarget = request.textureTarget;
        ImGui::OpenPopup(request.popup.c_str());
    }
    // Items are kept by object, not by name: two objects may share one.
    const auto objectList = [this](const char* popup, const std::vector<GameObject*>& offered,
                                   void (EditorSystem::*choose)(GameObject*)) {
        // BeginPopup is false while the popup is closed, and EndPopup may follow only when it was
        // true.
        if (!ImGui::BeginPopup(popup))
            return;
        // Walks a list made for this call, so changing the tree through a choice does not disturb
        // the loop.
        for (GameObject* object : offered)
        {
            ImGui::PushID(object);
            if (Selectable(object->name.c_str()))
                (this->*choose)(object);
            ImGui::PopID();
        }
        ImGui::EndPopup();
    };
    // The popup names here have to match those the panels ask for, since the request above opens a
    // popup by its name.
    objectList("addingParent", ParentCandidates(), &EditorSystem::ChooseParent);
    objectList("addingChild", ChildCandidates(), &EditorSystem::ChooseChild);
    objectList("removingChild", RemovableChildren(), &EditorSystem::ChooseChildToRemove);

    GraphicsSystem* graphics = GraphicsSystem::Get();
    const auto textureList = [this, graphics](const char* popup, void (EditorSystem::*choose)(const std::string&)) {
        if (!ImGui::BeginPopup(popup))
            return;
        if (graphics != nullptr)
        {
            // Copied: a choice may not change the table, but the list stays whole anyway.
            std::vector<std::string> names;
            for (const auto& [name, entry] : graphics->textureManager.GetLibrary())
                names.push_back(name);
            for (const std::string& name : names)
                if (Selectable(name.c_str()))
                    (this->*choose)(name);
        }
        if (Button("New Texture"))
            OpenTextureLibraryFromPicker();
        ImGui::EndPopup();
    };
    // Both pickers show the same images and differ in what a choice changes: a sprite on the
    // selection, or its particle renderer.
    textureList("selectTexture", &EditorSystem::ChooseLibraryTexture);
    textureList("selectParticleTexture", &EditorSystem::ChooseParticleTexture);

    // These buttons are in the same window as their popups, so opening and drawing agree on the
    // id.
    if (Button("Add Component"))
        ImGui::OpenPopup("AddComponent");
    if (ImGui::BeginPopup("AddComponent"))
    {
        for (const AddEntry& entry : ComponentEntries)
            if (Selectable(entry.label))
                AddComponentByLabel(entry.label);
        ImGui::EndPopup();
    }
    if (Button("Add Behaviour"))
        ImGui::OpenPopup("AddBehaviour");
    if (ImGui::BeginPopup("AddBehaviour"))
    {
        // A class this build does not hold is shown, but cannot be chosen.
        for (const AddEntry& entry : BehaviourEntries)
            if (Selectable(entry.label, false, BehaviourFactory::Find(entry.className) != nullptr))
                AddBehaviourByLabel(entry.label);
        ImGui::EndPopup();
    }
}

// Draws a level of the tree and calls itself for the opened nodes. An unlisted object is skipped
// together with everything below it.
void EditorSystem::DrawHierarchyNode(const std::vector<GameObject*>& children)
{
    for (GameObject* object : children)
    {
        if (!IsListed(object))
            continue;
        ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick;
        const std::vector<GameObject*> grandchildren = object->transform.GetChildren();
        // A node without children is marked as a leaf, so it gets no arrow that would open onto
        // nothing.
        if (grandchildren.empty())
            flags |= ImGuiTreeNodeFlags_Leaf;
        if (object == selectedObject)
            flags |= ImGuiTreeNodeFlags_Selected;
        const bool open = ImGui::TreeNodeEx(object->name.c_str(), flags);
        RecordItem(object->name.c_str());
        // A click selects in the hierarchy just as PressAt does in the scene. The Inspector, drawn
        // earlier in the frame, shows it from the next one.
        if (ImGui::IsItemClicked(ImGuiMouseButton_Left))
            selectedObject = object;
        if (open)
        {
            if (!grandchildren.empty())
                DrawHierarchyNode(grandchildren);
            // TreePop belongs to an opened node, leaves included; for a closed one it would undo
            // an indent that was not made.
            ImGui::TreePop();
        }
    }
}

void EditorSystem::DrawHierarchy()
{
    // Fills the left side from the end of the archetypes window down to the bottom of the client
    // area.
    ImGui::SetNextWindowPos(ImVec2(0.0f, menuBarHeight + archetypesHeight));
    ImGui::SetNextWindowSize(ImVec2(clientWidth / 6.0f, clientHeight - archetypesHeight - menuBarHeight));
    bool open = hierarchyOpen;
    if (ImGui::Begin("Hierachy", &open, windowFlags))
    {
        // Only objects without a parent start the tree; the others are reached through their
        // parents, so none is shown twice.
        std::vector<GameObject*> roots;
        for (GameObject* object : ListedObjects())
            if (object->transform.GetParent() == nullptr)
                roots.push_back(object);
        DrawHierarchyNode(roots);
    }
    ImGui::End();
    hierarchyOpen = open;
}

void EditorSystem::DrawCameraFrames()
{
    // The four frames stand side by side to the right of the left panels. With a client width of
    // 1260 each is 200 wide, and they start at 210, 410, 610 and about 810.
    const float width = clientWidth / 6.3f;
    const float steps[4] = {0.0f, 1.0f, 2.0f, 2.999f};
    bool open = mainWindowsOpen;
    for (int k = 0; k < 4; ++k)
    {
        const std::string title = "Camera " + std::to_string(k);
        ImGui::SetNextWindowPos(ImVec2(clientWidth / 6.0f + steps[k] * width, clientHeight - clientHeight / 5.0f));
        ImGui::SetNextWindowSize(ImVec2(width, 0.0f));
        // These windows have no contents, so the result of Begin is not needed, but End still is.
        ImGui::Begin(title.c_str(), &open, windowFlags);
        ImGui::End();
    }
    mainWindowsOpen = open;
}

void EditorSystem::DrawTextureUI()
{
    ImGui::SetNextWindowPos(ImVec2(0.0f, menuBarHeight));
    // As high as its buttons need: in a narrow window they take two lines.
    ImGui::SetNextWindowSize(ImVec2(clientWidth / 6.0f, 0.0f));
    bool open = mainWindowsOpen;
    if (ImGui::Begin("Texture UI", &open, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove))
    {
        const ImGuiStyle& style = ImGui::GetStyle();
        // Each button on the line before, while the line has room for it.
        const auto onTheLine = [&style](const char* label) {
            // A button is as wide as its text plus the frame padding on both sides. This is worked
            // out before the button exists, to see whether it would fit.
            const float width = ImGui::CalcTextSize(label).x + style.FramePadding.x * 2.0f;
            const float end = ImGui::GetItemRectMax().x + style.ItemSpacing.x + width;
            // Without SameLine the next item starts a new line, so a button that would cross the
            // content edge wraps by itself.
            if (end <= ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x)
                ImGui::SameLine();
        };
        if (Button("Update filelist"))
            RefreshTextureFileList();
        onTheLine("Save library");
        // The left side is tested first, so the library is written only in the frame in which the
        // button is pressed.
        if (Button("Save library") && !FileSystem::SaveTextureLibrary())
            ShowMessage("Could not write the texture library");
        onTheLine("Deselect");
        if (Button("Deselect"))
            DeselectTexture();
        // Stored after the buttons have been laid out, for the texture list that is placed
        // directly under this window.
        textureUIHeight = ImGui::GetWindowHeight();
    }
    ImGui::End();
    mainWindowsOpen = open;
}

void EditorSystem::DrawSelectTexture()
{
    ImGui::SetNextWindowPos(ImVec2(0.0f, menuBarHeight + textureUIHeight));
    ImGui::SetNextWindowSize(ImVec2(clientWidth / 6.0f, clientHeight - menuBarHeight - textureUIHeight));
    bool open = textureWindowsOpen;
    if (ImGui::Begin("Select Texture", &open, windowFlags))
    {
        GraphicsSystem* graphics = GraphicsSystem::Get();
        ImGui::Separator();
        // The graphics system is part of the condition because the library it holds decides which
        // boxes are ticked.
        for (std::size_t i = 0; i < textureFolders.size() && graphics != nullptr; ++i)
        {
            const bool shown = ImGui::CollapsingHeader(textureFolders[i].c_str());
            RecordItem(textureFolders[i].c_str());
            // A long path is cut at the window's edge.
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip("%s", textureFolders[i].c_str());
            // A folded folder costs only its header; its files are not looked up in the library.
            if (!shown)
                continue;
            ImGui::PushID(static_cast<int>(i));
            for (const std::vector<std::string>* files : {&pngFiles[i], &jpgFiles[i]})
                for (const std::string& file : *files)
                {
                    const auto& library = graphics->textureManager.GetLibrary();
                    // The box shows whether the library has an entry under this file name. It is
                    // looked up again for each file, so a change made earlier in the same loop is
                    // already seen.
                    const bool wasIn = library.find(file) != library.end();
                    bool in = wasIn;
                    const std::string box = "##" + file;
                    ImGui::Checkbox(box.c_str(), &in);
                    RecordItem(box.c_str());
                    ImGui::SameLine();
                    const bool chosen = Button(file.c_str());
                    // PNG files are entered as having alpha, JPG files as not having it. The
                    // address tells which of the two lists is being walked.
                    const bool png = files == &pngFiles[i];
                    // Clicking the name enters the image and shows it, also when it is in the
                    // library already. Ticking the box does the same, and clearing it erases the
                    // entry. The (1, 1) leaves a slicing set earlier as it is.
                    if (chosen || (!wasIn && in))
                        AddTextureToLibrary(png, file, textureFolders[i] + file, Vector2(1.0f, 1.0f));
                    else if (wasIn && !in)
                        EraseLibraryTexture(file);
                }
            ImGui::PopID();
        }
        ImGui::Text(" ");
    }
    ImGui::End();
    textureWindowsOpen = open;
}

void EditorSystem::DrawAnimationData()
{
    // Without a chosen image there is nothing to edit, and the reference taken below would have
    // nothing to refer to.
    if (selectedAnimations == nullptr)
        return;
    ImGui::SetNextWindowPos(ImVec2(clientWidth - clientWidth / 5.0f, menuBarHeight));
    ImGui::SetNextWindowSize(ImVec2(clientWidth / 5.0f, clientHeight - menuBarHeight));
    bool open = textureWindowsOpen;
    if (ImGui::Begin("Animation Data", &open, windowFlags))
    {
        // Room for the longest label beside its field.
        ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.5f);
        // The entry is the source of these numbers, so they are read from it in every frame before
        // the field is drawn.
        if (selectedTexture != nullptr)
        {
            uvSliceInput[0] = static_cast<int>(selectedTexture->columns);
            uvSliceInput[1] = static_cast<int>(selectedTexture->rows);
        }
        int slice[2] = {uvSliceInput[0], uvSliceInput[1]};
        ImGui::InputInt2("UV", slice);
        RecordItem("UV");
        // Called in every frame, edited or not. It clamps what was typed, so a 0 in the field
        // reads 1 again in the next frame.
        SetSelectedSlicing(slice[0], slice[1]);
        if (Button("Stop Animation"))
            textureViewer->sprite.playing = false;
        std::vector<AnimationFrame>& animations = *selectedAnimations;
        for (std::size_t j = 0; j < animations.size(); ++j)
        {
            AnimationFrame& frame = animations[j];
            // The row number after "##" gives the fields of each animation their own ids, though
            // they show the same labels.
            const std::string n = std::to_string(j);
            ImGui::Text(" ");
            ImGui::Separator();
            ImGui::Text(" ");
            ImGui::InputText(("Name##" + n).c_str(), frame.nameBuffer, sizeof frame.nameBuffer);
            RecordItem(("Name##" + n).c_str());
            // The name follows the buffer in every frame. strnlen stops at the end of the array,
            // so a buffer without a terminator is not read past its end.
            frame.name = std::string(frame.nameBuffer, strnlen(frame.nameBuffer, sizeof frame.nameBuffer));
            // The frame numbers are stored as floats but edited as whole numbers, so they are
            // converted for the fields and back again below.
            int start[2] = {static_cast<int>(frame.startColumn), static_cast<int>(frame.startRow)};
            int end[2] = {static_cast<int>(frame.endColumn), static_cast<int>(frame.endRow)};
            ImGui::InputInt2(("Start Frame##" + n).c_str(), start);
            ImGui::InputInt2(("End Frame##" + n).c_str(), end);
            frame.startColumn = static_cast<float>(start[0]);
            frame.startRow = static_cast<float>(start[1]);
            frame.endColumn = static_cast<float>(end[0]);
            frame.endRow = static_cast<float>(end[1]);
            ImGui::InputFloat(("Frame Speed##" + n).c_str(), &frame.speed, 0.0f, 0.0f, "%f");
            if (Button(("Play Animation##" + n).c_str()))
            {
                // The speed loses its fraction: 7.9 plays at 7 frames per second. The entry itself
                // keeps the value that was typed.
                textureViewer->sprite.framesPerSecond = static_cast<int>(frame.speed);
                textureViewer->sprite.PlayRange(frame.startColumn, frame.startRow, frame.endColumn, frame.endRow);
            }
            ImGui::SameLine();
            if (Button(("Play Once##" + n).c_str()))
            {
                textureViewer->sprite.framesPerSecond = static_cast<int>(frame.speed);
                textureViewer->sprite.PlayRangeOnce(frame.startColumn, frame.startRow, frame.endColumn,
                                                    frame.endRow);
            }
            if (Button(("Erase Animaton##" + n).c_str()))
            {
                EraseAnimation(j);
                // After the erase, the reference to this animation is no longer valid and the
                // later ones have moved down, so the loop ends and the rest are drawn in the next
                // frame.
                break;
            }
            ImGui::Text(" ");
        }
        // Adding comes after the loop, because growing the list may move its elements while one of
        // them is in use.
        if (Button("Add Animation"))
            AddAnimation();
        if (Button("Save Texture") && !FileSystem::SaveTextureLibrary())
            ShowMessage("Could not write the texture library");
        ImGui::PopItemWidth();
    }
    ImGui::End();
    textureWindowsOpen = open;
}
