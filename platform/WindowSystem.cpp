/*
 * Runs the game window from start to end. CreateMainWindow loads the size and full-screen choice
 * and opens a hidden window, DisplayWindow reveals it, Update handles each frame's focus, SDL
 * events and pointer, and End writes the settings back. Events are passed on as input records,
 * typed characters or dropped files. The state lives in the global windowState, while callbacks
 * installed by other code sit in file-level functions that are tested before they are called.
 */
#include "platform/WindowSystem.h"

#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "graphics/Background.h"
#include "graphics/GraphicsSystem.h"
#include "platform/EventTranslation.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"

#include <SDL.h>
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

WindowState windowState;

// These names are references into windowState, so both spellings reach the same value. They must
// come after windowState, and resetting it has to assign in place, as ResetState does, to keep
// them valid.
int& windowWidth = windowState.windowWidth;
int& windowHeight = windowState.windowHeight;
bool& fullscreen = windowState.fullscreen;
bool& focused = windowState.focused;
bool& cursorVisible = windowState.cursor.visible;
float& cursorTimer = windowState.cursor.timer;
float& clickTimer = windowState.cursor.clickTimer;
Vector2& cursorOffset = windowState.cursor.offset;

namespace
{
const char* const windowTitle = "Hotel Vellmoor!";
const char* const shippedWindowSettings = "Data/Configurations/Window.xml";
// Used for any resolution the settings do not give soundly.
constexpr int defaultWidth = 1280;
constexpr int defaultHeight = 720;

// The first WindowSystem built and not yet destroyed; a second one alive at the same time does not
// replace it.
WindowSystem* instance = nullptr;
// The hooks from here down are kept outside windowState, so ResetState leaves them installed.
std::function<void()> cursorFactory;
std::function<void(unsigned)> keyHook;
std::function<void()> focusLostHook;
std::function<bool()> editingQuery;
std::function<bool()> imageDropAccepting;
std::function<void(bool, const std::string&)> imageDropImported;

// Holds code points in typing order until a reader of TypedCharacters removes them; nothing in
// Update empties it.
std::vector<unsigned>& CharacterQueue()
{
    static std::vector<unsigned> queue;
    return queue;
}

std::string SettingsPath() { return FileSystem::UserFilePath("Window.xml"); }

void QuitEngine()
{
    // Just clears the running flag, so the rest of the current Update still runs.
    if (Engine* engine = Engine::Get())
        engine->running = false;
}

// "true"/"false", or a decimal integer (non-zero is true).
bool ParseFullscreenText(const char* text, bool& value)
{
    // An element without text gives a null pointer; value then keeps what the caller put in it, as
    // it does on the other failures.
    if (text == nullptr)
        return false;
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "false") == 0)
    {
        // One of the two words has matched exactly, so the first letter is enough to tell them
        // apart.
        value = text[0] == 't';
        return true;
    }
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    // Refuses text with no digits, trailing characters and overflow: "1" passes, while "1x" stops
    // at the x and fails.
    if (end == text || *end != '\0' || errno != 0)
        return false;
    value = number != 0;
    return true;
}

// Code points of a UTF-8 text; malformed bytes are skipped.
void QueueUtf8(const char* text)
{
    // Read as unsigned, because the byte comparisons below would go wrong for bytes from 0x80 up
    // where char is signed.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        // The lead byte gives the top bits and the number of bytes to follow. For the bytes C3 A9,
        // 0xC3 & 0x1F is 3 with one more to come; (3 << 6) | 0x29 then makes 233.
        unsigned code = 0;
        int extra = 0;
        if (*p < 0x80)
            code = *p;
        else if ((*p & 0xE0) == 0xC0)
            code = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0)
            code = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0)
            code = *p & 0x07, extra = 3;
        else
        {
            ++p;
            continue;
        }
        ++p;
        bool valid = true;
        for (int i = 0; i < extra; ++i)
        {
            // The byte that breaks a sequence is not consumed, so the outer loop looks at it
            // afresh as a possible lead byte. The closing zero fails this test too, which keeps a
            // cut-off sequence from running past the end of the text.
            if ((*p & 0xC0) != 0x80)
            {
                valid = false;
                break;
            }
            code = (code << 6) | (*p & 0x3F);
            ++p;
        }
        // Code points above 65535 are dropped: F0 9F 98 80 decodes to 128512 and is not queued.
        if (valid && code >= 1 && code <= 65535)
            CharacterQueue().push_back(code);
    }
}

void HandleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_QUIT:
        QuitEngine();
        break;
    // Focus is just recorded here. Update has already compared the focus for this frame, so a
    // change is acted on in the next one.
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            PlatformWindow::SetFocus(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            PlatformWindow::SetFocus(false);
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            QuitEngine();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    {
        RawKeyboard record;
        if (EventTranslation::ToKeyboardRecord(event, record))
        {
            InputSystem::HandleRawKeyboard(record);
            // Runs for releases as well as presses, after the input system has had the record.
            if (keyHook)
                keyHook(record.virtualKey);
        }
        break;
    }
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    {
        int width = 0;
        int height = 0;
        // Asked anew for each mouse event, so the record carries the window's current size.
        PlatformWindow::GetClientSize(width, height);
        RawMouse record;
        if (EventTranslation::ToMouseRecord(event, width, height, record))
            InputSystem::HandleRawMouse(record);
        break;
    }
    case SDL_TEXTINPUT:
        QueueUtf8(event.text.text);
        break;
    case SDL_DROPFILE:
        if (event.drop.file != nullptr)
        {
            WindowSystem::ImportDroppedFile(event.drop.file);
            // SDL hands over ownership of the path, so it is freed once the import has finished
            // with it.
            SDL_free(event.drop.file);
        }
        break;
    case SDL_DROPTEXT:
        // Dragged text is no file to import, but its copy is ours to free.
        SDL_free(event.drop.file);
        break;
    default:
        break;
    }
}

bool CopyWithoutOverwrite(const std::string& from, const std::string& to)
{
    std::error_code error;
    // With copy_options::none an existing target is an error, and the error_code overload turns
    // failures into a false result instead of an exception.
    return std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, error);
}
}

// ---- Construction ----

WindowSystem::WindowSystem()
{
    if (instance == nullptr)
    {
        instance = this;
        // A new program run starts with the cursor state of a fresh process.
        windowState.cursor = {};
    }
}

WindowSystem::~WindowSystem()
{
    // An object that never became the instance must not clear the one that did.
    if (instance == this)
        instance = nullptr;
}

WindowSystem* WindowSystem::Get() { return instance; }

std::string WindowSystem::GetName() { return ClassNameFromFunction("WindowSystem::GetName"); }

// ---- Settings ----

bool WindowSystem::ReadSettings(const std::string& path)
{
    tinyxml2::XMLDocument document;
    // False means there is no usable document at all. Missing or refused values still return true
    // and leave the globals as they were, so the caller must set defaults first.
    if (document.LoadFile(FileSystem::ResolvePath(path).c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    // The first node is the root whatever its name.
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (root == nullptr)
        return false;
    if (const tinyxml2::XMLElement* resolution = root->FirstChildElement("Resolution"))
    {
        // A size the window cannot be created at would end every start
        // before the settings are written again, so it is ignored like zero.
        const auto readSize = [&](const char* name, int& size) {
            const char* text = resolution->Attribute(name);
            if (text == nullptr)
                return;
            int value = 0;
            // Text that is no integer is logged as it was written; a number out of range is logged
            // as parsed. Width "20000" is above 16384, so the earlier width stays.
            if (!ParseInt(text, value))
                DebugSystem::LogAndPrint("WindowSystem::ReadSettings: " + path + ": ignoring " + name + " \"" +
                                         text + "\"");
            else if (value > 0 && value <= PlatformWindow::maxWindowSize)
                size = value;
            else
                DebugSystem::LogAndPrint("WindowSystem::ReadSettings: " + path + ": ignoring " + name + " " +
                                         std::to_string(value));
        };
        // The two sizes are judged separately: a bad width does not discard a good height.
        readSize("Width", windowWidth);
        readSize("Height", windowHeight);
    }
    if (const tinyxml2::XMLElement* flag = root->FirstChildElement("Fullscreen"))
        ParseFullscreenText(flag->GetText(), fullscreen);
    return true;
}

// ---- Window ----

bool WindowSystem::CreateMainWindow()
{
    // ReadSettings overwrites these only with values it accepts, so what the file leaves out falls
    // back to 1280 x 720 windowed.
    windowWidth = defaultWidth;
    windowHeight = defaultHeight;
    fullscreen = false;
    const std::string userPath = SettingsPath();
    // Copies the shipped file over a missing or unparsable user file.
    FileSystem::EnsureUserCopy("Window.xml");
    if (!ReadSettings(userPath))
    {
        DebugSystem::LogAndPrint("WindowSystem::CreateMainWindow: " + userPath +
                                 " is unreadable; using the shipped default");
        if (!ReadSettings(shippedWindowSettings))
            DebugSystem::LogAndPrint(std::string("WindowSystem::CreateMainWindow: ") + shippedWindowSettings +
                                     " is unreadable; using 1280 x 720 windowed");
    }
    // Created windowed and hidden whatever the settings say; DisplayWindow applies the stored
    // full-screen choice once the window is shown.
    if (!PlatformWindow::Create(windowTitle, windowWidth, windowHeight, false, true))
        return false;
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    return true;
}

void WindowSystem::DisplayWindow()
{
    PlatformWindow::Show();
    SetFullscreen(fullscreen);
    // The previous, the current and the platform's focus are set alike, so the first Update sees
    // no change and does not call the focus-lost hook by mistake.
    windowState.previousFocus = true;
    focused = true;
    PlatformWindow::SetFocus(true);
    windowInputEnabled = true;
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        if (graphics->views.background != nullptr)
            graphics->views.background->SetTexture(true, true, "Data/Assets/Menus/Splash Page.png", 1.0f, 1.0f);
}

void WindowSystem::SetFullscreen(bool fullscreenOn)
{
    // Remembers the choice as well as applying it: ApplyFullscreen reuses it, F11 inverts it and
    // End saves it.
    fullscreen = fullscreenOn;
    PlatformWindow::SetFullscreen(fullscreen, windowWidth, windowHeight);
}

void WindowSystem::ApplyFullscreen() { SetFullscreen(fullscreen); }

bool WindowSystem::IsPointerActive() { return focused && cursorVisible; }

// ---- Cursor ----

void WindowSystem::CreateCursor()
{
    // Without a factory no cursor is made, and the system pointer stays as it is.
    if (cursorFactory)
        cursorFactory();
}

void WindowSystem::SetCursorFactory(std::function<void()> factory) { cursorFactory = std::move(factory); }

void WindowSystem::AttachCursor(CursorHooks hooks, const Vector2& offset)
{
    windowState.cursor.hooks = std::move(hooks);
    // Lets Update drive the hooks. The system pointer is hidden below so that it does not show
    // together with the attached cursor.
    windowState.cursor.attached = true;
    cursorOffset = offset;
    PlatformWindow::ShowSystemCursor(false);
}

void WindowSystem::ResetSystem()
{
    // Drops the hooks so that Update no longer calls into the old cursor. The offset, the timers
    // and the system pointer's visibility are left alone.
    windowState.cursor.hooks = CursorHooks{};
    windowState.cursor.attached = false;
}

// ---- Typed characters and keys for the editor ----

std::vector<unsigned>& WindowSystem::TypedCharacters() { return CharacterQueue(); }

void WindowSystem::ResetState()
{
    // Assigns into the existing object, so the reference names above stay bound and read the
    // default values from here on. The attached cursor's hooks go with it.
    windowState = {};
    CharacterQueue().clear();
}

// Replaces the earlier hook; passing an empty function turns it off, since it is tested before the
// call.
void WindowSystem::SetKeyHook(std::function<void(unsigned)> hook) { keyHook = std::move(hook); }

void WindowSystem::SetFocusLostHook(std::function<void()> hook) { focusLostHook = std::move(hook); }

void WindowSystem::SetEditingQuery(std::function<bool()> query) { editingQuery = std::move(query); }

void WindowSystem::SetImageDropHooks(std::function<bool()> accepting,
                                     std::function<void(bool png, const std::string& name)> imported)
{
    imageDropAccepting = std::move(accepting);
    imageDropImported = std::move(imported);
}

// ---- Dropped files ----

void WindowSystem::ImportDroppedFile(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = path.find_last_of('.');
    // The dot is kept and case counts, so "photo.png" gives ".png", while "photo.PNG" matches
    // neither group below and is ignored.
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    // The name is joined to a data folder: one the file layer would read as
    // a path ("..\\x.png" turns into "../x.png") would reach outside it.
    if (!FileSystem::IsPlainFileName(name))
    {
        // A path ending in a slash leaves an empty name, which is dropped without a message.
        if (!name.empty())
            DebugSystem::LogAndPrint("WindowSystem: dropped file \"" + name + "\" is not a plain file name; not imported");
        return;
    }
    if (extension == ".png" || extension == ".jpg")
    {
        // Images belong to the texture catalogue, which only the editor edits.
        if (!imageDropAccepting || !imageDropAccepting())
            return;
        const std::string target = (std::filesystem::path(FileSystem::ResolvePath(AssetsFolder)) / name).string();
        std::error_code error;
        // Checked before the copy, because a failed copy alone does not tell a name already taken
        // from a real error.
        const bool present = std::filesystem::exists(target, error);
        if (!CopyWithoutOverwrite(path, target))
        {
            // An image of that name is kept as it is, and is what gets catalogued.
            DebugSystem::LogAndPrint(present ? "WindowSystem: " + name + " is already in " + AssetsFolder + "; kept"
                                             : "WindowSystem: could not copy " + path + " into " + AssetsFolder);
            // A name already taken goes on to the hook with the existing image; a real copy
            // failure ends here, so no missing file is catalogued.
            if (!present)
                return;
        }
        if (imageDropImported)
            imageDropImported(extension == ".png", name);
    }
    else if (extension == ".ogg" || extension == ".wav")
    {
        // Sounds load at the next start.
        const std::filesystem::path audioFolder = FileSystem::ResolvePath(DataFolder + "Audio");
        // A sound already stored under that name is left as it is.
        CopyWithoutOverwrite(path, (audioFolder / name).string());
    }
}

// ---- Frame ----

void WindowSystem::Update()
{
    // Read before the events are polled, so the whole frame works with one focus value.
    focused = PlatformWindow::HasFocus();
    if (focused != windowState.previousFocus)
    {
        // The editor's edit mode has no pause menu to open (its reset took
        // them away), and a pause would freeze the scene with nothing to resume.
        if (!focused && !(editingQuery && editingQuery()) && focusLostHook)
            focusLostHook();
        // Sent on a gain (2) and on a loss (1), in edit mode too; the editing query holds back
        // just the hook.
        SendControllerMessage(focused ? 2 : 1, 0);
    }
    windowState.previousFocus = focused;

    SDL_Event event;
    // Empties the queue, so the cursor code and the F11 test below come after this frame's input.
    while (SDL_PollEvent(&event) != 0)
        HandleEvent(event);

    // The countdown uses raw time: a pointer resting on a paused menu must
    // not hold the menu's selection (and so its keys) for the whole pause.
    if (focused)
    {
        // Without focus the countdown stands still and the visibility keeps its last value. The
        // frame in which the timer crosses zero still shows the cursor; the next one hides it.
        if (cursorTimer > 0.0f)
        {
            cursorTimer -= Time::frameTime;
            cursorVisible = true;
        }
        else
        {
            cursorVisible = false;
        }
    }

    if (windowState.cursor.attached)
    {
        if (cursorVisible)
        {
            if (Input::IsKeyDown(KeyCode::Mouse0))
            {
                if (windowState.cursor.hooks.play)
                    windowState.cursor.hooks.play("Click");
                // Keeps the click image for about two frames after the button was last seen down.
                // At a steady 16 ms the timer goes 32, 16, 0, and "Idle" plays when it reaches 0.
                clickTimer = 2.0f * Time::frameTime;
            }
            else if (clickTimer > 0.0f)
            {
                clickTimer -= Time::frameTime;
                // Plays once per click, because a timer at or below zero no longer enters this
                // branch.
                if (clickTimer <= 0.0f && windowState.cursor.hooks.play)
                    windowState.cursor.hooks.play("Idle");
            }
            if (windowState.cursor.hooks.setActive)
                windowState.cursor.hooks.setActive(true);
            // mousePosition lives in the 1920 x 1080 UI grid whatever the
            // window size, so its centre is the UI origin.
            if (windowState.cursor.hooks.setPosition)
                windowState.cursor.hooks.setPosition(mousePosition - Vector2(960.0f, 540.0f) + cursorOffset);
        }
        else if (windowState.cursor.hooks.setActive)
        {
            // The position and the click timer are not updated while the cursor is hidden, so an
            // unfinished click goes on when it shows again.
            windowState.cursor.hooks.setActive(false);
        }
    }

    // Reacts to the Pressed state, and not before DisplayWindow has enabled window input. The new
    // mode is also what End will save.
    if (keyStates[static_cast<int>(KeyCode::F11)] == KeyState::Pressed && windowInputEnabled)
        SetFullscreen(!fullscreen);
}

void WindowSystem::End()
{
    const std::string path = SettingsPath();
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(path);
    // Empties the old content first; otherwise a second Window element would be added behind the
    // one loaded before.
    document->Clear();
    // The document owns the elements it creates, so none is freed here. The child and attribute
    // names must match those ReadSettings looks for; the root's own name is not checked there.
    tinyxml2::XMLElement* root = document->NewElement("Window");
    document->InsertEndChild(root);
    tinyxml2::XMLElement* resolution = document->NewElement("Resolution");
    // Saves the configured windowed size, even when full screen is on, so leaving full screen in a
    // later run returns to it.
    resolution->SetAttribute("Width", std::to_string(windowWidth).c_str());
    resolution->SetAttribute("Height", std::to_string(windowHeight).c_str());
    root->InsertEndChild(resolution);
    tinyxml2::XMLElement* flag = document->NewElement("Fullscreen");
    // Written as one of the two words ParseFullscreenText accepts.
    flag->SetText(fullscreen ? "true" : "false");
    root->InsertEndChild(flag);
    // A failed write is logged and otherwise ignored, so shutting down goes on.
    if (!FileSystem::SaveDocument(*document, path))
        DebugSystem::LogAndPrint("WindowSystem::End: could not write " + path);
}
