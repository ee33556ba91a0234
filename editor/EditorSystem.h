#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Component;
class GameObject;
struct ImGuiContext;
class ScriptableBehaviour;
class SpriteComponent;
class SpriteRenderer;
class UIRenderer;
struct AnimationFrame;
struct TextureLibraryEntry;

// The in-game level editor. Off until opened; then either edit mode (the
// object and physics services off, the scene drawn through the editor view,
// the editor's windows over it) or play mode (the edited level saved, loaded
// and run, with a small overlay to come back). The scene being edited is the
// object service's own list of objects.
class EditorSystem : public System
{
public:
    // A second editor is the fatal "Multiple Editor Systems instantiated".
    EditorSystem();
    ~EditorSystem() override;

    // ---- System ----
    // Dark theme, the build order, the GUI back end, the viewer and gizmo
    // objects, the texture catalogue (read once per run); leaves the editor off.
    void Initialize() override;
    // The scene view's guide lines, in edit mode.
    void EarlyUpdate() override;
    // The edit-mode frame or the play-mode frame.
    void Update() override;
    // Writes "LastSave" while the editor is on, releases the GUI.
    void End() override;

    // The process-wide editor, or null when none exists.
    static EditorSystem* Get();

    // ---- States ----
    // On: edit or play mode by playMode, entered at the next Update. Off: the
    // game's services run again.
    void SetActive(bool on);
    // The way in from outside: the next Update clears the running level away
    // (its cursor, menus and clones stay out of the edited scene) and the
    // frame after that opens edit mode on an empty level.
    void RequestEntry();
    // Editor on and in edit mode.
    bool IsEditing() const { return active && !playMode; }
    // The chord that asks for the editor while it is off: Ctrl + Shift + F9.
    static bool IsEntryChord(unsigned virtualKey);
    // The environment variable whose non-empty value other than "0" opens the
    // editor at start-up, for scripted runs.
    static constexpr const char* EntryVariable = "HV_EDITOR";

    // ---- Commands: the GUI calls these, so can anything else ----
    // Mode switches and reloads end with the reset sequence; called from
    // inside the GUI they wait until the frame's windows are closed.
    void NewLevel();
    void OpenLevelSelection(); // "Load level"
    void OpenSaveDialog();
    // The save dialog's "Save": refuses the editor's own file names, asks
    // before it replaces a level file other than the one being edited
    // (unless replace is set: the question was answered "Yes"), then writes
    // the level and says how it went. True when written.
    bool SaveLevelAs(const std::string& name, bool replace = false);
    void ReloadLastSaved();
    void OpenBuildOrder();
    void OpenTextureLibrary();
    // "New GameObject" and "Create new gameobject".
    GameObject* CreateNewObject();
    void Play();
    void BackToEditor();
    void EditorBack();
    // A "Level Selection" button: fileName with its ".xml".
    void ChooseLevel(const std::string& fileName);
    // "Add Level" with levelLabelInput and selectedLevelFile; true when added.
    bool AddLevel();
    // The row's "X": the two lines on standard output and the row removed.
    void EraseBuildOrderRow(int row);
    // Refuses an order without a label the program itself loads; true when
    // written.
    bool SaveBuildOrder();
    void ResetBuildOrder();
    // "ExitWindow" > "Yes": "LastSave" written, the editor off, "LevelMainMenu"
    // requested; when "LastSave" cannot be written the editor stays as it is.
    void ExitEditor();
    void ShowMessage(const std::string& text);
    // 0 Translate, 1 Scale, 2 Rotate (GizmoMode); any other number is ignored.
    void SetGizmoMode(int mode);
    void LocateEditorView();
    // One frame's zoom: direction 1 in, -1 out.
    void ZoomEditorView(float direction);
    // Applies a theme to the GUI style in place and remembers it.
    void SetTheme(std::int8_t newTheme);

    // ---- What the windows list ----
    // The ".xml" files of the levels folder without the editor's own three.
    std::vector<std::string> EditableLevelFiles() const;

    // ---- Object windows: the GUI calls these, so can anything else ----
    // The prefab names "Archetypes" offers: the prefab folder's ".xml" files
    // without the extension, in the listing's sorted order.
    std::vector<std::string> ArchetypeNames() const;
    // An instance at (0, 0), selected; null when none could be made.
    GameObject* InstantiateArchetype(const std::string& prefabName);
    // What "addingParent" offers: listed objects (created, no "##" name)
    // other than the selection and its descendants, which would make a loop.
    std::vector<GameObject*> ParentCandidates() const;
    // What "addingChild" offers: listed objects other than the selection,
    // its present children and its ancestors.
    std::vector<GameObject*> ChildCandidates() const;
    // What "removingChild" offers: every child, "##" names included.
    std::vector<GameObject*> RemovableChildren() const;
    void ChooseParent(GameObject* parent);
    void ChooseChild(GameObject* child);
    void ChooseChildToRemove(GameObject* child);
    // "selectTexture": textureTarget takes the catalogue image at frame (0, 0).
    void ChooseLibraryTexture(const std::string& imageName);
    // "selectParticleTexture": the selection's particle renderer takes it.
    void ChooseParticleTexture(const std::string& imageName);
    // The pickers' "New Texture".
    void OpenTextureLibraryFromPicker();

    // A label of "Add Component" or "Add Behaviour" and the class it adds.
    struct AddEntry
    {
        const char* label;
        const char* className;
    };
    static const std::array<AddEntry, 9> ComponentEntries;
    static const std::array<AddEntry, 78> BehaviourEntries;
    // The entry's component on the selection (get or add, with the entry's
    // set-up); null for an unknown label, no selection or a refused camera.
    Component* AddComponentByLabel(const std::string& label);
    // The entry's behaviour on the selection (get or add); null for an
    // unknown label, no selection, or a class nothing has registered.
    ScriptableBehaviour* AddBehaviourByLabel(const std::string& label);
    // "Generate Object": the selection saved as the prefab archetypeName.
    bool GenerateObject();
    // "Delete Object": the selection and its descendants removed at once.
    void DeleteSelectedObject();
    // "Clone Object": the copy becomes the selection; null when none was made.
    GameObject* CloneSelectedObject();

    // ---- Scene view ----
    // Gizmo handles: what dragHandle holds.
    enum Handle : int
    {
        NoHandle = 0,
        CentreHandle = 1,
        XHandle = 2,
        YHandle = 3,
    };
    // The centre panel of the 1920 x 1080 mouse space (y up) the editor view
    // is drawn into.
    static bool InScenePanel(const Vector2& mouse);
    // A mouse position of that space to editor-view units (world x 100).
    Vector2 MouseToView(const Vector2& mouse) const;
    // What a left press at p (view units) hits: the last drawn world sprite
    // that holds p, objects named "##..." passed over; null when none.
    GameObject* PickAt(const Vector2& p) const;
    // The left press: a gizmo handle starts a drag, anything else is selected
    // (nothing hit: nothing selected).
    void PressAt(const Vector2& p);
    // One frame of a drag of dragHandle to p (view units) in the gizmo mode.
    void DragTo(const Vector2& p);
    // Puts the gizmo on the selection (hides it without one).
    void PlaceGizmo();
    // The zoom factor: the view's size over its unzoomed size.
    float ZoomFactor() const;
    GameObject* GizmoObject(int index) const { return gizmoObjects[index].get(); }

    // ---- Texture catalogue ----
    // Rebuilds the texture picker's lists of the asset folders and files.
    void RefreshTextureFileList();
    // Adds (or updates) the catalogue entry of an image; columns and rows are
    // stored only when not (1, 1). While the editor is on, the entry is also
    // selected and shown in the viewer.
    // With decode false (the catalogue's read at start, which names every
    // game's pictures) the picture is decoded later, when a sprite or the
    // editor first takes it from the entry.
    void AddTextureToLibrary(bool alpha, const std::string& name, const std::string& path,
                             const Vector2& columnsRows, bool decode = true);
    // The name of the selected entry, empty when none is.
    const std::string& SelectedTextureName() const { return selectedTextureName; }
    // Drops a catalogue entry, deselecting it first when it is selected.
    void EraseLibraryTexture(const std::string& name);
    // "Deselect": the viewer hidden, no entry selected.
    void DeselectTexture();
    // "UV": the selected entry cut into columns x rows (each at least 1).
    void SetSelectedSlicing(int columns, int rows);
    // The selected entry's animations, null when none is selected.
    std::vector<AnimationFrame>* SelectedAnimations() const { return selectedAnimations; }
    void EraseAnimation(std::size_t index);
    void AddAnimation();

    // ---- Item rectangles, for scripted runs that click through real events ----
    struct DrawnItem
    {
        std::string window;
        std::string label;
        float minX, minY, maxX, maxY; // client pixels, y down
    };
    // The label a window's own rectangle is recorded under (dialog windows).
    static constexpr const char* windowItem = "##window";
    // While on, every item the editor draws is recorded each frame.
    bool recordItems = false;
    const std::vector<DrawnItem>& DrawnItems() const { return drawnItems; }
    // The last item of that label (in that window when one is given) drawn
    // in the last frame; null when none was.
    const DrawnItem* FindDrawnItem(const std::string& label, const std::string& window = "") const;

    // ---- State ----
    int newObjectCounter = 0;
    TextureLibraryEntry* selectedTexture = nullptr;
    GameObject* selectedObject = nullptr;
    std::vector<std::pair<std::string, std::string>> buildOrder; // {label, filename}
    // Whether the level order could be read: the build order is not written
    // over a file that could not.
    bool buildOrderReadable = false;
    Vector2 panAnchor;
    Vector2 panCurrent;
    Vector2* editorViewPosition = nullptr;
    Vector2* editorViewSize = nullptr;
    Vector2* editorViewBaseSize = nullptr;
    bool justEntered = false;
    bool reloadPending = false;
    std::string reloadPath;
    bool playMode = false;
    bool viewerPrepared = false;
    bool mainWindowsOpen = true;
    bool hierarchyOpen = true;
    bool textureWindowsOpen = true;
    bool exitWindowOpen = false;
    bool saveDialogOpen = false;
    // The question the save dialog asks before it replaces another level's
    // file: the name typed and the file it would replace.
    bool overwriteWindowOpen = false;
    std::string overwriteName;
    std::string overwriteFile;
    float menuBarHeight = 50.0f;
    float archetypesHeight = 0.0f;
    // The height "Texture UI" took last frame; "Select Texture" stands below it.
    float textureUIHeight = 40.0f;
    bool levelSelectionOpen = false;
    bool buildOrderOpen = false;
    bool drawAllColliders = false;
    UIRenderer* textureViewer = nullptr;
    UIRenderer* viewerBackdrop = nullptr;
    SpriteRenderer* gizmoSprites[3] = {};
    enum class GizmoMode : int
    {
        Translate = 0,
        Scale = 1,
        Rotate = 2,
    };
    GizmoMode gizmoMode = GizmoMode::Translate;
    int dragHandle = 0;
    bool messageOpen = false;
    std::string message;
    std::int8_t theme = 2;
    char archetypeName[255] = "Archetype Name";
    char levelName[255] = "LevelName";
    bool levelNameGiven = false;
    std::string currentLevelName;
    // The level file (without ".xml") the scene was loaded from or last saved
    // as; empty for a new level. Saving under its name replaces it unasked.
    std::string editedLevelFile;
    float clientWidth = 0.0f;
    float clientHeight = 0.0f;
    // What the tool bar offers: the scene's tools, or the texture library's.
    enum class ViewMode : int
    {
        Scene = 0,
        TextureLibrary = 1,
    };
    // What Back does from the scene view: ask to leave the editor, or only
    // come back from the level list or a play.
    enum class BackState : int
    {
        LeavesEditor = 0,
        ReturnsToScene = 2,
    };
    ViewMode viewMode = ViewMode::Scene;
    BackState backState = BackState::LeavesEditor;
    std::vector<std::string> textureFolders;
    // Entry i: the ".png" (".jpg") file names directly in textureFolders[i].
    std::vector<std::vector<std::string>> pngFiles;
    std::vector<std::vector<std::string>> jpgFiles;
    std::vector<AnimationFrame>* selectedAnimations = nullptr;
    int uvSliceInput[2] = {1, 1};
    SpriteComponent* textureTarget = nullptr;

    // The build-order editor's inputs; they outlive any one editor.
    static char levelLabelInput[256];
    static std::string selectedLevelFile;

private:
    void ReadBuildOrder();
    void PrepareEmbeddedObjects();
    void HideTextureViewer();
    void HideGizmo();
    // Every service reset, the views and split screen back, edit or play
    // mode entered again; the GUI frame is ended when one is open.
    void ResetSequence();
    // Ends the GUI frame when one is open, without drawing it.
    void EndOpenGuiFrame();
    // The selection dropped, every service reset, the views and one screen back.
    void ResetServicesAndViews();
    void EnterEditFrame();
    void EnterPlayFrame();
    // Loads the level objects of a level document; false (with a message)
    // when it is not fit to load.
    bool LoadLevelDocument(const std::string& path);
    // Whether the level document is fit to load; when not, says so.
    bool CheckLevelDocument(const std::string& path);
    // Writes "LastSave", the one found at the run's first write kept first.
    bool WriteLastSave();
    bool KeepPreviousLastSave();
    void EditFrame();
    void PlayFrame();
    // False when a deferred command ended the frame in place of its drawing.
    bool FinishGuiFrame();
    // The windows of the view shown: the scene's or the texture library's.
    void DrawViewWindows();
    // Tool keys, the wheel zoom and the scene view's mouse, after the GUI.
    void SceneViewInput();
    // Runs a switch after the frame's windows are closed: the GUI refuses to
    // end a frame inside a window.
    void Defer(std::function<void()> command);

    // ---- The GUI layer ----
    void DrawMenuBar();
    void DrawSaveDialog();
    void DrawOverwriteWindow();
    void DrawLevelSelection();
    void DrawBuildOrder();
    void DrawExitWindow();
    void DrawMessageWindow();
    void ApplyErase();
    void DrawArchetypes();
    void DrawInspector();
    void DrawPanelPopups();
    void DrawHierarchy();
    void DrawHierarchyNode(const std::vector<GameObject*>& children);
    void DrawCameraFrames();
    void DrawTextureUI();
    void DrawSelectTexture();
    void DrawAnimationData();
    // The scene view's mouse, after the GUI has been rendered.
    void HandleSceneMouse();
    void ZoomWithWheel();
    bool Selectable(const char* label, bool selected = false, bool enabled = true);
    void RecordItem(const char* label);
    // Records the current window itself, under the label windowItem.
    void RecordWindow();
    bool Button(const char* label, float width = 0.0f, float height = 0.0f);
    bool MenuItem(const char* label, bool enabled = true);
    // ImGui::BeginMenu with the menu's title recorded; EndMenu follows when true.
    bool BeginMenu(const char* label);

    std::unique_ptr<GameObject> textureViewerObject;
    std::unique_ptr<GameObject> viewerBackdropObject;
    std::unique_ptr<GameObject> gizmoObjects[3];
    bool entryRequested = false;
    bool guiFrameOpen = false;
    bool ownsGuiContext = false;
    ImGuiContext* guiContext = nullptr;
    bool catalogueLoaded = false;
    bool previousLastSaveKept = false;
    std::function<void()> pendingCommand;
    std::vector<DrawnItem> drawnItems;
    int eraseRow = -1;
    std::string selectedTextureName;
};

// EditorSystem::SetActive (true) on the editor, with the system cursor shown.
void EnterEditorMode();
