#pragma once
// The GUI library's platform side and renderer for the editor: window size,
// time, mouse and keys come from the engine's own window, clock and input
// service; the renderer draws the GUI's lists with one GLSL 330 program.
// Without a GL context the renderer half does nothing, so the editor's
// frames also run where no window exists.

struct ImDrawData;

// Sets up the GUI's input/output record on the current GUI context: the key
// map (GUI keys to virtual keys), the render callback, an empty clipboard,
// no settings file.
void InitImGuiBackend();
// Feeds client size, frame time, mouse, keys and typed characters, then
// starts a GUI frame. A button or key that changed more than once since the
// last GUI frame shows one change a frame, so a press and release within one
// engine frame still reach the GUI. Device objects are made on the first
// frame that has a context.
void BeginImGuiFrame();
// Draws a frame's lists, leaving the GL state as it found it; nothing (and no
// GL error) while the GUI's program has failed to link.
void RenderImGuiDrawData(ImDrawData* drawData);
// The window's key hook: queues the key table's new state of one virtual key
// for the next GUI frame, and sets the Ctrl, Shift and Alt flags. Only while
// input is on.
void FeedImGuiKeyEvent(unsigned virtualKey);
// Lets go of every GUI key and modifier: keys are not fed while the window
// has no focus, so a key held when it was lost would otherwise stay down.
void ReleaseImGuiKeys();
// Hands the window's typed characters to the GUI and empties the queue;
// codes outside 1..65534 are dropped.
void FeedTypedCharacters();

void CreateImGuiDeviceObjects();
void CreateImGuiFontsTexture();
void InvalidateImGuiDeviceObjects();

// The client size the GUI lays itself out in: the window's, or the size a
// window-less run set with OverrideImGuiClientSize (0 x 0 gives the window
// back). An override also counts as a window for the mouse.
void GetImGuiClientSize(int& width, int& height);
void OverrideImGuiClientSize(int width, int height);

// The GUI's time step from the engine's accumulated scaled time: the
// difference from the previous frame's value, 1/60 s on the first frame, and
// the raw frame time whenever the difference is not positive (time scale 0),
// since the GUI refuses a step of 0. previous is updated.
float ImGuiFrameStep(double now, double& previous, float rawFrameTime);
// Forgets the previous frame's time, so the next step is a first one.
void ResetImGuiFrameClock();

// ---- Seam for tests ----
// The fragment shader the next device objects are made from, in place of the
// built-in one; null gives that back. A failure of the new source is
// reported again.
void SetImGuiFragmentSource(const char* source);
