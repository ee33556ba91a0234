/*
 * Joins Dear ImGui to the engine's window, input, clock and OpenGL. InitImGuiBackend() needs a GUI
 * context and comes first; then each frame BeginImGuiFrame() builds missing device objects, fills
 * the GUI's input state and starts the frame, and RenderImGuiDrawData() draws the finished lists
 * and puts the caller's GL state back. Key events arrive between frames through
 * FeedImGuiKeyEvent() and wait in queues that BeginImGuiFrame() empties one state at a time. The
 * GL names live in file-level variables where 0 means not created, and
 * InvalidateImGuiDeviceObjects() returns them to 0 so that the next frame builds them again.
 */
#include "editor/ImGuiBackend.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "platform/GLContext.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

#include <GL/glew.h>
#include <imgui.h>

#include <cfloat>
#include <cstdint>
#include <string>

namespace
{
// ---- Back-end state ----

void* windowHandle = nullptr;
// Also the sign that the device objects exist: BeginImGuiFrame() creates them whenever this is 0.
GLuint fontTexture = 0;
GLuint shaderProgram = 0;
GLuint vertexShader = 0;
GLuint fragmentShader = 0;
// A program that did not link is never made current: the call would fail and
// leave the caller's program to draw the GUI with.
bool programLinked = false;
// The locations are looked up again after each link, and are -1 when the program did not link or
// the linker dropped the name.
GLint textureLocation = 0;
GLint projectionLocation = 0;
GLint positionLocation = 0;
GLint uvLocation = 0;
GLint colourLocation = 0;
GLuint vertexBuffer = 0;
GLuint indexBuffer = 0;
GLuint vertexArray = 0;
// The clock reading at the last GUI frame; 0 means there was none, and the next step is then a
// fixed 1/60 second.
double previousTime = 0.0;
// Either both are positive or both are 0, which OverrideImGuiClientSize() ensures, so testing one
// of them is enough.
int overrideWidth = 0;
int overrideHeight = 0;
// A broken shader is reported once, not every time the objects are rebuilt.
bool shaderFailureLogged = false;
// Set by tests in place of the fragment shader below; null in the program.
const char* fragmentSourceOverride = nullptr;

// The GUI reads one state of each key and button per frame and keeps no
// queue of its own, so a press and its release within one engine frame (a
// quick click in a slow frame, a touchpad tap) would cancel out before it
// looks. Each key and button keeps the states it went through since the GUI
// last looked, and the GUI is shown one of them a frame: the press in one,
// the release in the next.
class StateQueue
{
public:
    // A state equal to the last one queued (or shown) is no change.
    void Push(bool down, bool shown)
    {
        // The comparison is with the newest waiting state, not with what the GUI shows. With up
        // shown and down waiting, a new up is a change and must be queued, or the release would be
        // lost.
        const bool last = count > 0 ? states[count - 1] : shown;
        if (down == last)
            return;
        // Example: up is shown and down, up, down, up are waiting when another down comes. The
        // four shrink to the last up, and the new down follows it, leaving up, down.
        if (count == capacity)
        {
            // Only the latest state matters once the GUI is this far behind.
            states[0] = states[count - 1];
            count = 1;
            if (down == states[0])
                return;
        }
        states[count++] = down;
    }
    // The next state to show; false when nothing is queued.
    bool Take(bool& down)
    {
        // An empty queue leaves the caller's variable untouched, so it keeps the state already
        // shown.
        if (count == 0)
            return false;
        // Oldest first: the rest move down one place, at most three of them.
        down = states[0];
        for (int i = 1; i < count; ++i)
            states[i - 1] = states[i];
        --count;
        return true;
    }
    // The old states stay in the array but are not read again, since count bounds each read.
    void Clear() { count = 0; }

private:
    // Room for two full clicks, as a click takes two states.
    static constexpr int capacity = 4;
    bool states[capacity] = {};
    int count = 0;
};

// Indexed by virtual key code, the same index the GUI's KeysDown uses. The button queues follow
// the GUI's button order: left, right, middle.
StateQueue keyQueues[256];
StateQueue buttonQueues[3];
// Whether each button was down in the key table when the GUI last looked:
// a release seen without a press before it means both came in one frame.
bool buttonsWereDown[3] = {};

// A stand-in texture id for the atlas where no GL texture can exist: the
// GUI wants one before it lays out text.
ImTextureID const noTexture = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(1));

// Moves vertices from GUI coordinates to clip space and passes texture coordinate and colour
// through. The uniform and input names must match the strings that CreateImGuiDeviceObjects()
// looks up.
const char* const vertexSource = "#version 330\n"
                                 "uniform mat4 ProjMtx;\n"
                                 "in vec2 Position;\n"
                                 "in vec2 UV;\n"
                                 "in vec4 Color;\n"
                                 "out vec2 Frag_UV;\n"
                                 "out vec4 Frag_Color;\n"
                                 "void main()\n"
                                 "{\n"
                                 "    Frag_UV = UV;\n"
                                 "    Frag_Color = Color;\n"
                                 "    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);\n"
                                 "}\n";

// Multiplies the vertex colour by the texture, so one program serves both text and images.
const char* const fragmentSource = "#version 330\n"
                                   "uniform sampler2D Texture;\n"
                                   "in vec2 Frag_UV;\n"
                                   "in vec4 Frag_Color;\n"
                                   "out vec4 Out_Color;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    Out_Color = Frag_Color * texture(Texture, Frag_UV.st);\n"
                                   "}\n";

const char* ClipboardText(void*) { return ""; }
void SetClipboardText(void*, const char*) {}

// A size override counts as a window, which lets the pointer position reach the GUI when there is
// no real one.
bool HasWindow() { return overrideWidth > 0 || PlatformWindow::Handle() != nullptr; }

bool KeyDown(int virtualKey) { return Input::IsKeyDown(static_cast<KeyCode>(virtualKey)); }

// Called after each compile and link whether it worked or not, and asks GL for the result itself.
// A broken fragment shader makes the link fail too, but only the first failure is printed, which
// is the one that names the cause. SetImGuiFragmentSource() arms the report again.
void LogShaderFailure(GLuint object, bool program, const char* what)
{
    if (shaderFailureLogged)
        return;
    GLint ok = GL_FALSE;
    if (program)
        glGetProgramiv(object, GL_LINK_STATUS, &ok);
    else
        glGetShaderiv(object, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return;
    // GL cuts a longer log to fit and ends it with a null character, so the buffer can be used as
    // a string.
    char log[1024] = {};
    if (program)
        glGetProgramInfoLog(object, sizeof log, nullptr, log);
    else
        glGetShaderInfoLog(object, sizeof log, nullptr, log);
    shaderFailureLogged = true;
    DebugSystem::LogAndPrint(std::string("GUI renderer: the ") + what + " failed: " + log);
}

// Runs before the first list and again whenever a list asks for a reset, so everything a draw
// callback may have changed has to be set here. It expects texture unit 0 to be active already.
void SetUpRenderState(ImDrawData* drawData, int framebufferWidth, int framebufferHeight)
{
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // The GUI's lists are painted back to front, so order alone decides what is on top.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    const float w = drawData->DisplaySize.x;
    const float h = drawData->DisplaySize.y;
    const float l = drawData->DisplayPos.x;
    const float t = drawData->DisplayPos.y;
    // Column by column, this maps the display rectangle to -1..1 and turns y over, since the GUI
    // counts y downwards. With l = 0 and w = 800, x = 0 gives -1, 400 gives 0 and 800 gives 1;
    // with t = 0 and h = 600, y = 0 gives 1 and 600 gives -1. Subtracting l and t lets the display
    // start away from the origin.
    const float projection[16] = {
        2.0f / w, 0.0f, 0.0f, 0.0f, 0.0f, -2.0f / h, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f,
        -1.0f - 2.0f * l / w, 1.0f + 2.0f * t / h, 0.0f, 1.0f,
    };
    glUseProgram(shaderProgram);
    glUniform1i(textureLocation, 0);
    glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, projection);
    // A sampler object left on the unit would override the filters set on the font texture.
    glBindSampler(0, 0);
    // The array must be bound before the index buffer, because the index buffer binding is stored
    // in the bound array.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
}

void SetCapability(GLenum capability, GLboolean on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}
}

// ---- Set-up ----

void InitImGuiBackend()
{
    // GetIO() needs a current GUI context, so one must exist before this call.
    ImGuiIO& io = ImGui::GetIO();
    windowHandle = PlatformWindow::Handle();
    io.BackendPlatformName = "engine window";
    io.BackendRendererName = "opengl3 (GLSL 330)";
    // Lists longer than 64K vertices are drawn from a base vertex, which
    // keeps the indices 16 bits wide.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // The working folder holds the game's data; window positions are set by
    // the editor every frame anyway.
    io.IniFilename = nullptr;
    // Each entry tells the GUI which index of KeysDown stands for its key. The numbers are virtual
    // key codes, the same ones FeedImGuiKeyEvent() uses to pick a queue, so the two must stay in
    // step.
    io.KeyMap[ImGuiKey_Tab] = 9;
    io.KeyMap[ImGuiKey_LeftArrow] = 37;
    io.KeyMap[ImGuiKey_RightArrow] = 39;
    io.KeyMap[ImGuiKey_UpArrow] = 38;
    io.KeyMap[ImGuiKey_DownArrow] = 40;
    io.KeyMap[ImGuiKey_PageUp] = 33;
    io.KeyMap[ImGuiKey_PageDown] = 34;
    io.KeyMap[ImGuiKey_Home] = 36;
    io.KeyMap[ImGuiKey_End] = 35;
    io.KeyMap[ImGuiKey_Delete] = 46;
    io.KeyMap[ImGuiKey_Backspace] = 8;
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeyMap[ImGuiKey_Escape] = 27;
    io.KeyMap[ImGuiKey_A] = 65;
    io.KeyMap[ImGuiKey_C] = 67;
    io.KeyMap[ImGuiKey_V] = 86;
    io.KeyMap[ImGuiKey_X] = 88;
    io.KeyMap[ImGuiKey_Y] = 89;
    io.KeyMap[ImGuiKey_Z] = 90;
    // Copy and paste do nothing in the editor's fields.
    io.GetClipboardTextFn = ClipboardText;
    io.SetClipboardTextFn = SetClipboardText;
    // Both clipboard functions ignore this pointer.
    io.ClipboardUserData = &windowHandle;
    io.ImeWindowHandle = windowHandle;
    previousTime = 0.0;
    // Changes left from an earlier set-up would otherwise be played to the new GUI as fresh input.
    for (StateQueue& queue : keyQueues)
        queue.Clear();
    for (int button = 0; button < 3; ++button)
    {
        buttonQueues[button].Clear();
        buttonsWereDown[button] = false;
    }
}

void GetImGuiClientSize(int& width, int& height)
{
    // With an override the window is not asked at all.
    if (overrideWidth > 0 && overrideHeight > 0)
    {
        width = overrideWidth;
        height = overrideHeight;
        return;
    }
    PlatformWindow::GetClientSize(width, height);
}

void OverrideImGuiClientSize(int width, int height)
{
    // One bad value clears both: 800 by 0 becomes 0 by 0, which turns the override off.
    overrideWidth = width > 0 && height > 0 ? width : 0;
    overrideHeight = width > 0 && height > 0 ? height : 0;
}

// Returns a step above zero as long as the clock gives ordinary numbers, because the GUI asserts
// on a zero or negative one after its first frame. The caller owns previous, and it is moved to
// now on each call.
float ImGuiFrameStep(double now, double& previous, float rawFrameTime)
{
    // The subtraction is done in double and only the small difference is narrowed, so precision
    // holds up after a long run.
    float step = previous > 0.0 ? static_cast<float>(now - previous) : 1.0f / 60.0f;
    previous = now;
    // Reached when the clock stood still or went back. With previous and now both 10.0 and a raw
    // frame time of 0.016 the step is 0.016; if the raw time is 0 as well it is 1/60. Written as a
    // negation so that a NaN step lands here too.
    if (!(step > 0.0f))
        step = rawFrameTime > 0.0f ? rawFrameTime : 1.0f / 60.0f;
    return step;
}

// Makes the next step 1/60 second instead of the whole gap since the last GUI frame.
void ResetImGuiFrameClock() { previousTime = 0.0; }

// Keeps the pointer, not a copy, so the text must live until the shaders have been built from it.
// It takes effect at the next CreateImGuiDeviceObjects(); null goes back to the built-in shader.
void SetImGuiFragmentSource(const char* source)
{
    fragmentSourceOverride = source;
    shaderFailureLogged = false;
}

// ---- Frame ----

void BeginImGuiFrame()
{
    ImGuiIO& io = ImGui::GetIO();
    // Must come before NewFrame(), which needs a built font atlas. Without a GL context
    // fontTexture stays 0, so this runs each frame and only sets up the atlas.
    if (fontTexture == 0)
        CreateImGuiDeviceObjects();

    int width = 0;
    int height = 0;
    GetImGuiClientSize(width, height);
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);

    io.DeltaTime = ImGuiFrameStep(Time::totalScaledTime, previousTime, Time::frameTime);

    // The GUI reads -FLT_MAX as no pointer at all, so nothing is hovered. When the GUI has asked
    // to place the pointer itself, its position is left as it is.
    if (!HasWindow())
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    else if (!io.WantSetMousePos)
        // Pushed events never move the system pointer, so the position is the
        // one the last pointer record carried.
        io.MousePos = ImVec2(mouseClientPosition.x, mouseClientPosition.y);

    // Buttons are sampled from the key table once a frame, unlike keys, which are queued as their
    // events arrive. Missed changes are therefore worked out from the state now and the state at
    // the last look.
    for (int button = 0; button < 3; ++button)
    {
        static const int virtualKeys[3] = {1, 2, 4};
        const KeyState state = keyStates[virtualKeys[button]];
        // A held button counts as down only while window input is enabled, so disabling input in
        // mid-drag queues a release.
        const bool down = state == KeyState::Pressed || (state == KeyState::Held && windowInputEnabled);
        const bool wasDown = buttonsWereDown[button];
        StateQueue& queue = buttonQueues[button];
        // Example: a quick click leaves the table at Released with wasDown false. Down and up are
        // queued, the GUI is shown down in this frame, and the next frame, with nothing new to
        // add, shows up.
        if (state == KeyState::Released && !wasDown)
        {
            // Pressed and released since the last look.
            queue.Push(true, io.MouseDown[button]);
            queue.Push(false, io.MouseDown[button]);
        }
        else if (state == KeyState::Pressed && wasDown)
        {
            // Released and pressed again since the last look.
            queue.Push(false, io.MouseDown[button]);
            queue.Push(true, io.MouseDown[button]);
        }
        else
        {
            queue.Push(down, io.MouseDown[button]);
        }
        // This records the table's state, not the shown one, which may lag behind while the queue
        // drains.
        buttonsWereDown[button] = down;
        bool shown = io.MouseDown[button];
        if (queue.Take(shown))
            io.MouseDown[button] = shown;
    }
    // The cast comes before the division, so fractions survive: 100 gives 2 and 25 gives 0.5.
    io.MouseWheel = static_cast<float>(mouseWheel) / 50.0f;

    // Comes before the key queues are read. A release that happens while the window is not
    // listening may not be reported, and the key would otherwise stay down in the GUI.
    if (!focused || !windowInputEnabled)
        ReleaseImGuiKeys();
    // At most one change per key is shown each frame; the rest wait for later frames.
    for (int key = 0; key < 256; ++key)
    {
        bool shown = io.KeysDown[key];
        if (keyQueues[key].Take(shown))
            io.KeysDown[key] = shown;
    }
    // Typed text and all the input above must be in place before NewFrame(), which reads it for
    // the frame it starts.
    FeedTypedCharacters();
    ImGui::NewFrame();
}

// Reads the new state from the key table, so the table must already hold this event's change when
// this is called.
void FeedImGuiKeyEvent(unsigned virtualKey)
{
    if (!windowInputEnabled || ImGui::GetCurrentContext() == nullptr)
        return;
    ImGuiIO& io = ImGui::GetIO();
    // The key table keeps Shift and Ctrl under their left and right codes,
    // never under the generic ones the records carry.
    auto stateOf = [](unsigned key) {
        if (key == 16)
            return KeyDown(160) || KeyDown(161);
        if (key == 17)
            return KeyDown(162) || KeyDown(163);
        return KeyDown(static_cast<int>(key));
    };
    // Keeps larger codes away from arrays of 256 entries; the modifiers below are still refreshed
    // for them.
    if (virtualKey < 256)
    {
        // The change is shown at the next GUI frame, in its turn after any
        // change of this key still waiting there.
        const KeyState state = keyStates[virtualKey];
        StateQueue& queue = keyQueues[virtualKey];
        // Generic Shift and Ctrl are judged from both sides. Letting go of left Shift while right
        // Shift is down pushes down again, which the queue ignores, so Shift stays held.
        if (virtualKey == 16 || virtualKey == 17)
            queue.Push(stateOf(virtualKey), io.KeysDown[virtualKey]);
        else if (state == KeyState::Pressed)
            queue.Push(true, io.KeysDown[virtualKey]);
        else if (state == KeyState::Released)
            queue.Push(false, io.KeysDown[virtualKey]);
    }
    // The modifiers skip the queues and take effect at once, each time an event comes in.
    io.KeyCtrl = stateOf(17);
    io.KeyShift = stateOf(16);
    io.KeyAlt = KeyDown(18);
}

// Takes effect at once, without showing releases one by one. Mouse buttons are left alone, as
// BeginImGuiFrame() works those out itself.
void ReleaseImGuiKeys()
{
    if (ImGui::GetCurrentContext() == nullptr)
        return;
    ImGuiIO& io = ImGui::GetIO();
    for (bool& key : io.KeysDown)
        key = false;
    // A press still waiting here would otherwise show up in a later frame, after the keys were let
    // go.
    for (StateQueue& queue : keyQueues)
        queue.Clear();
    io.KeyCtrl = false;
    io.KeyShift = false;
    io.KeyAlt = false;
    io.KeySuper = false;
}

// Empties the window system's own list through the reference, also when there is no GUI context,
// so old text is not typed into a GUI created later.
void FeedTypedCharacters()
{
    std::vector<unsigned>& queue = WindowSystem::TypedCharacters();
    if (ImGui::GetCurrentContext() != nullptr)
    {
        ImGuiIO& io = ImGui::GetIO();
        // Zero and codes above 65534 are dropped: 65 passes, 65535 and 128512 do not.
        for (unsigned code : queue)
            if (code >= 1 && code <= 65534)
                io.AddInputCharacter(code);
    }
    queue.clear();
}

// ---- Device objects ----

void CreateImGuiFontsTexture()
{
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Builds the atlas if that has not been done yet. The pixels belong to the atlas and must not
    // be freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!GLContext::Exists())
    {
        io.Fonts->SetTexID(noTexture);
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Zero means the rows are tightly packed. A row length left by other code would make GL read
    // the atlas skewed.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture id is simply the GL name, which RenderImGuiDrawData() casts back when it binds.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture)));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
}

// Expects no earlier objects to be alive, since the new names overwrite the old ones; call
// InvalidateImGuiDeviceObjects() before a rebuild. The bindings it changes are saved first and put
// back at the end.
void CreateImGuiDeviceObjects()
{
    if (!GLContext::Exists())
    {
        // Only the atlas: the GUI lays out text with it, nothing is drawn.
        CreateImGuiFontsTexture();
        return;
    }
    GLint lastTexture = 0;
    GLint lastArrayBuffer = 0;
    GLint lastVertexArray = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);

    shaderProgram = glCreateProgram();
    vertexShader = glCreateShader(GL_VERTEX_SHADER);
    fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(vertexShader, 1, &vertexSource, nullptr);
    const char* const fragment = fragmentSourceOverride != nullptr ? fragmentSourceOverride : fragmentSource;
    glShaderSource(fragmentShader, 1, &fragment, nullptr);
    glCompileShader(vertexShader);
    LogShaderFailure(vertexShader, false, "vertex shader");
    glCompileShader(fragmentShader);
    LogShaderFailure(fragmentShader, false, "fragment shader");
    glAttachShader(shaderProgram, vertexShader);
    glAttachShader(shaderProgram, fragmentShader);
    glLinkProgram(shaderProgram);
    LogShaderFailure(shaderProgram, true, "program");
    GLint linked = GL_FALSE;
    // Asked here again because LogShaderFailure() returns without looking once a failure has been
    // reported.
    glGetProgramiv(shaderProgram, GL_LINK_STATUS, &linked);
    programLinked = linked == GL_TRUE;

    // An unlinked program has no locations to ask for.
    textureLocation = programLinked ? glGetUniformLocation(shaderProgram, "Texture") : -1;
    projectionLocation = programLinked ? glGetUniformLocation(shaderProgram, "ProjMtx") : -1;
    positionLocation = programLinked ? glGetAttribLocation(shaderProgram, "Position") : -1;
    uvLocation = programLinked ? glGetAttribLocation(shaderProgram, "UV") : -1;
    colourLocation = programLinked ? glGetAttribLocation(shaderProgram, "Color") : -1;

    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glGenVertexArrays(1, &vertexArray);
    // The attribute settings below are recorded in this array, each with the vertex buffer bound
    // at that moment, so both must be bound first.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // A location of -1 (an attribute the linker dropped) is left alone.
    const auto attribute = [](GLint location, GLint count, GLenum type, GLboolean normalized, std::size_t offset) {
        if (location < 0)
            return;
        glEnableVertexAttribArray(static_cast<GLuint>(location));
        glVertexAttribPointer(static_cast<GLuint>(location), count, type, normalized, sizeof(ImDrawVert),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(positionLocation, 2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, pos));
    attribute(uvLocation, 2, GL_FLOAT, GL_FALSE, offsetof(ImDrawVert, uv));
    // The colour is four packed bytes. Normalizing turns 0..255 into 0..1, so 255 reaches the
    // shader as 1.0.
    attribute(colourLocation, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(ImDrawVert, col));

    CreateImGuiFontsTexture();

    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
}

// Without a context there is nothing to call, but the names are still forgotten, so a later
// context starts with new objects. May be called repeatedly, as each name is checked against 0.
void InvalidateImGuiDeviceObjects()
{
    if (GLContext::Exists())
    {
        if (vertexArray != 0)
            glDeleteVertexArrays(1, &vertexArray);
        if (vertexBuffer != 0)
            glDeleteBuffers(1, &vertexBuffer);
        if (indexBuffer != 0)
            glDeleteBuffers(1, &indexBuffer);
        // A shader that is still attached is only marked for deletion, so it is detached first.
        if (shaderProgram != 0 && vertexShader != 0)
            glDetachShader(shaderProgram, vertexShader);
        if (vertexShader != 0)
            glDeleteShader(vertexShader);
        if (shaderProgram != 0 && fragmentShader != 0)
            glDetachShader(shaderProgram, fragmentShader);
        if (fragmentShader != 0)
            glDeleteShader(fragmentShader);
        if (shaderProgram != 0)
            glDeleteProgram(shaderProgram);
        if (fontTexture != 0)
            glDeleteTextures(1, &fontTexture);
    }
    vertexArray = vertexBuffer = indexBuffer = 0;
    vertexShader = fragmentShader = shaderProgram = 0;
    programLinked = false;
    // This is what makes the next BeginImGuiFrame() build everything again.
    fontTexture = 0;
    // The atlas must not go on naming a deleted texture.
    if (ImGui::GetCurrentContext() != nullptr)
        ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// ---- Rendering ----

void RenderImGuiDrawData(ImDrawData* drawData)
{
    if (drawData == nullptr || !GLContext::Exists() || !programLinked)
        return;
    const int framebufferWidth = static_cast<int>(drawData->DisplaySize.x * drawData->FramebufferScale.x);
    const int framebufferHeight = static_cast<int>(drawData->DisplaySize.y * drawData->FramebufferScale.y);
    // An empty display, as with a minimised window, ends here, which also keeps the projection
    // from dividing by zero.
    if (framebufferWidth <= 0 || framebufferHeight <= 0)
        return;

    // Saved first, because the texture and sampler queries below answer for the active unit, and
    // unit 0 is the one the GUI draws with.
    GLint lastActiveTexture = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActiveTexture);
    glActiveTexture(GL_TEXTURE0);
    GLint lastProgram = 0;
    GLint lastTexture = 0;
    GLint lastSampler = 0;
    GLint lastArrayBuffer = 0;
    GLint lastElementBuffer = 0;
    GLint lastVertexArray = 0;
    GLint lastPolygonMode[2] = {};
    GLint lastViewport[4] = {};
    GLint lastScissor[4] = {};
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
    GLint blendEquationRgb = 0, blendEquationAlpha = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_SAMPLER_BINDING, &lastSampler);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);
    // The element buffer belongs to the vertex array: read it after the array.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &lastElementBuffer);
    glGetIntegerv(GL_POLYGON_MODE, lastPolygonMode);
    glGetIntegerv(GL_VIEWPORT, lastViewport);
    glGetIntegerv(GL_SCISSOR_BOX, lastScissor);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
    const GLboolean blendOn = glIsEnabled(GL_BLEND);
    const GLboolean cullOn = glIsEnabled(GL_CULL_FACE);
    const GLboolean depthOn = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);

    SetUpRenderState(drawData, framebufferWidth, framebufferHeight);

    const ImVec2 clipOffset = drawData->DisplayPos;
    const ImVec2 clipScale = drawData->FramebufferScale;
    for (int n = 0; n < drawData->CmdListsCount; ++n)
    {
        const ImDrawList* list = drawData->CmdLists[n];
        // Each list replaces the contents of the same two buffers, so it must be drawn before the
        // next one is uploaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list->CmdBuffer)
        {
            if (command.UserCallback != nullptr)
            {
                // The reset marker is no function to call: it asks for the
                // renderer's own state again.
                if (command.UserCallback == ImDrawCallback_ResetRenderState)
                    SetUpRenderState(drawData, framebufferWidth, framebufferHeight);
                else
                    command.UserCallback(list, &command);
                continue;
            }
            // Moves the clip rectangle from display to framebuffer coordinates. With an offset of
            // 10 and a scale of 2, an edge at 110 becomes 200.
            const float x1 = (command.ClipRect.x - clipOffset.x) * clipScale.x;
            const float y1 = (command.ClipRect.y - clipOffset.y) * clipScale.y;
            const float x2 = (command.ClipRect.z - clipOffset.x) * clipScale.x;
            const float y2 = (command.ClipRect.w - clipOffset.y) * clipScale.y;
            // An empty rectangle shows nothing, and GL rejects a negative scissor size.
            if (x2 <= x1 || y2 <= y1)
                continue;
            // GL counts from the bottom, so the lower edge gives the origin: in a framebuffer 600
            // high, a clip from y = 100 to 150 becomes origin 450 and height 50.
            glScissor(static_cast<int>(x1), static_cast<int>(static_cast<float>(framebufferHeight) - y2),
                      static_cast<int>(x2 - x1), static_cast<int>(y2 - y1));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
            // IdxOffset counts indices while GL wants bytes, so 300 becomes 600 with 16-bit
            // indices. VtxOffset is added to each index: 5 with an offset of 65536 picks vertex
            // 65541.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount),
                                     sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                     reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(command.VtxOffset));
        }
    }

    // Texture and sampler go back while unit 0 is still active; only then is the caller's unit
    // selected.
    glUseProgram(static_cast<GLuint>(lastProgram));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glBindSampler(0, static_cast<GLuint>(lastSampler));
    glActiveTexture(static_cast<GLenum>(lastActiveTexture));
    // The array comes back before its index buffer, otherwise the caller's index buffer would be
    // attached to the GUI's array.
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(lastElementBuffer));
    // Colour and alpha are restored separately, since the caller may have set them apart even
    // though the GUI uses one setting for both.
    glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb), static_cast<GLenum>(blendEquationAlpha));
    glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                        static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
    SetCapability(GL_BLEND, blendOn);
    SetCapability(GL_CULL_FACE, cullOn);
    SetCapability(GL_DEPTH_TEST, depthOn);
    SetCapability(GL_SCISSOR_TEST, scissorOn);
    glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(lastPolygonMode[0]));
    glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
    glScissor(lastScissor[0], lastScissor[1], lastScissor[2], lastScissor[3]);
}
