#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"

#include <functional>
#include <string>
#include <vector>

// What the window's update drives of the level's cursor object. The
// renderer side builds the object and attaches these; ResetSystem forgets them.
struct CursorHooks
{
    std::function<void(const std::string& animation)> play;
    std::function<void(bool active)> setActive;
    std::function<void(const Vector2& uiPosition)> setPosition;
};

// Window state, one for the process, in one struct so WindowSystem::ResetState
// puts all of it back at once. windowWidth x windowHeight is the configured
// resolution from "Window.xml", taken as the client size; it never changes
// at run time. Other code holds a pointer to fullscreen (the options menu's
// toggle flips it and calls WindowSystem::ApplyFullscreen).
struct WindowState
{
    int windowWidth = 0;
    int windowHeight = 0;
    bool fullscreen = false;
    bool focused = true;       // the window had the focus at the last Update
    bool previousFocus = true; // at the Update before
    // What a new program run starts the cursor from.
    struct Cursor
    {
        bool visible = true;   // the cursor object is shown
        float timer = 0.0f;    // seconds of cursor display left; every mouse record sets 1.5
        float clickTimer = 0.0f; // raw seconds before the cursor returns to "Idle" after a click
        Vector2 offset;
        CursorHooks hooks;
        bool attached = false;
    } cursor;
};
extern WindowState windowState;

// The program's names for the state's fields.
extern int& windowWidth;
extern int& windowHeight;
extern bool& fullscreen;
extern bool& focused;
extern bool& cursorVisible;
extern float& cursorTimer;
extern float& clickTimer;
extern Vector2& cursorOffset;

// Owns the game window: creation from "Window.xml", full screen switching,
// the per-frame event pump, focus messages, file drops and typed characters.
class WindowSystem : public System
{
public:
    WindowSystem();
    ~WindowSystem() override;

    // Focus messages, the event pump, the cursor, F11.
    void Update() override;
    // Writes "Window.xml" to the user folder.
    void End() override;
    // Forgets the cursor object; the level switch deletes it.
    void ResetSystem() override;
    std::string GetName() override;

    static WindowSystem* Get();
    // The window state as a fresh process has it (windowState = {}), typed
    // characters included; the registered hooks stay.
    static void ResetState();

    // Reads the window settings (copying the shipped default to the user
    // folder on a first start) and creates the window, hidden until
    // DisplayWindow; false when it cannot be created.
    static bool CreateMainWindow();
    // Shows the window once the services are initialized, applies the
    // full-screen setting and enables input.
    static void DisplayWindow();
    static void SetFullscreen(bool fullscreenOn);
    static void ApplyFullscreen();

    // The menus' pointer mode: the window has the focus and the pointer moved
    // within the cursor's 1.5 s (counted in scaled time, so a pointer moved
    // during a pause keeps it on until play resumes). True before the first
    // Update.
    static bool IsPointerActive();

    // Called after every level switch. The renderer side registers the
    // function that builds the cursor object; that function hands back its
    // hooks and the cursor's hot-spot offset through AttachCursor.
    static void CreateCursor();
    static void SetCursorFactory(std::function<void()> factory);
    static void AttachCursor(CursorHooks hooks, const Vector2& offset);

    // Typed characters (code points 1..65535) waiting for the editor's text
    // fields, oldest first; the editor empties it.
    static std::vector<unsigned>& TypedCharacters();
    // The editor's key hook, called with the virtual key of every keyboard
    // record after the key table has taken it.
    static void SetKeyHook(std::function<void(unsigned virtualKey)> hook);

    // Imports one dropped file: ".png"/".jpg" into the assets folder while
    // the image hooks accept images (the editor is active), ".ogg"/".wav"
    // into the audio folder; never overwrites. The extension is compared
    // case-sensitively.
    static void ImportDroppedFile(const std::string& path);

    // ---- Hooks the game registers ----
    // The window knows nothing of the game above it: the service that
    // answers a hook registers it (from its constructor) and clears it (from
    // its destructor). An empty hook does nothing.

    // Called when the window loses the focus (the menus open the pause menu),
    // unless the editing query answers true.
    static void SetFocusLostHook(std::function<void()> hook);
    // True while a tool holds the scene in an edit mode that has no pause to
    // open (the editor's edit mode).
    static void SetEditingQuery(std::function<bool()> query);
    // Dropped images: accepting says whether an image may be imported now;
    // imported is told of each image copied into the assets folder.
    static void SetImageDropHooks(std::function<bool()> accepting,
                                  std::function<void(bool png, const std::string& name)> imported);

    // Reads a window settings file into windowWidth, windowHeight and
    // fullscreen; false when the file is missing or unreadable.
    static bool ReadSettings(const std::string& path);
};
