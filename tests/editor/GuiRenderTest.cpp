// The GUI renderer on a real (offscreen) GL context: what it draws, the GL
// state it leaves, and the editor opened on a shipped level, each with a
// screenshot in the test home for a look by eye.
#include "editor/EditorSystem.h"
#include "editor/ImGuiBackend.h"
#include "engine/Engine.h"
#include "program/Program.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Builds ImGui draw data, hands it to RenderImGuiDrawData and judges the result by single pixels
// read from the back buffer and by GL state snapshots taken before and after the call. The fixture
// creates window, GL context and GUI context in that order and destroys them in reverse, so GL
// objects are deleted while their context still exists. The last test stands outside the fixture:
// it runs the engine on a scratch copy of the data, with an extra system that picks the level,
// gathers the pixels and stops the run.
constexpr int width = 1280;
constexpr int height = 720;

using Rgb = std::array<int, 3>;

// Takes GUI coordinates, where y grows downwards, and drops the alpha byte.
Rgb Pixel(int x, int yFromTop)
{
    unsigned char p[4] = {};
    glFinish();
    // The read buffer and pack alignment set here stay set. GlState compares neither, so a call
    // between two snapshots would not show up as a difference.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: yFromTop 250 reads row 720 - 1 - 250 = 469.
    glReadPixels(x, height - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

// The tolerance is inclusive and applies to each channel alone: with 6, {38, 38, 38} accepts 32 to
// 44. A colour stops being near black as soon as one channel passes 6.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 6)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

// HOME is read at the time of the call, so a test that redirects HOME must ask for its path first.
std::string Screenshot(const std::string& name)
{
    const char* home = std::getenv("HOME");
    const fs::path folder = home != nullptr ? home : "/tmp";
    fs::create_directories(folder);
    return (folder / name).string();
}

// The GL state the renderer must put back, as far as a caller can see it.
struct GlState
{
    // The texture is the 2D binding of whichever unit is active when read, so it only means
    // something together with activeTexture.
    GLint program, texture, activeTexture, arrayBuffer, vertexArray, viewport[4], scissor[4];
    // Only the RGB half of the blend function and equation is held; a change to the alpha half
    // alone goes unnoticed.
    GLint blendSrc, blendDst, blendEquation;
    GLboolean blend, scissorTest, depthTest, cullFace;

    // Uses queries only, so taking a snapshot does not disturb the state it records.
    static GlState Read()
    {
        GlState s{};
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_SCISSOR_BOX, s.scissor);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &s.blendEquation);
        s.blend = glIsEnabled(GL_BLEND);
        s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.cullFace = glIsEnabled(GL_CULL_FACE);
        return s;
    }
};

// Uses EXPECT rather than ASSERT throughout, so one run lists every field that differs and not
// just the first.
void ExpectSameState(const GlState& a, const GlState& b)
{
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.activeTexture, b.activeTexture);
    EXPECT_EQ(a.arrayBuffer, b.arrayBuffer);
    EXPECT_EQ(a.vertexArray, b.vertexArray);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(a.viewport[i], b.viewport[i]) << "viewport " << i;
        EXPECT_EQ(a.scissor[i], b.scissor[i]) << "scissor " << i;
    }
    EXPECT_EQ(a.blendSrc, b.blendSrc);
    EXPECT_EQ(a.blendDst, b.blendDst);
    EXPECT_EQ(a.blendEquation, b.blendEquation);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.scissorTest, b.scissorTest);
    EXPECT_EQ(a.depthTest, b.depthTest);
    EXPECT_EQ(a.cullFace, b.cullFace);
}

// One GUI frame holding the known window (300 x 200 at 100, 120), with a
// line of text when given one, rendered into the frame's draw data.
void KnownWindowFrame(const char* text = nullptr)
{
    // Position and size have to be set before Begin, which consumes them. The window then covers x
    // 100 to 400 and y 120 to 320, the numbers the pixel checks rely on.
    BeginImGuiFrame();
    ImGui::SetNextWindowPos(ImVec2(100.0f, 120.0f));
    ImGui::SetNextWindowSize(ImVec2(300.0f, 200.0f));
    ImGui::Begin("Known window");
    if (text != nullptr)
        ImGui::TextUnformatted(text);
    // ImGui wants End for every Begin, whatever Begin returned.
    ImGui::End();
    // Render closes the frame and fills the draw data without touching GL. The data belongs to the
    // GUI context and holds until the next frame begins.
    ImGui::Render();
}

// A hidden window with its context and a GUI context on the back end.
class GuiRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PlatformWindow::Create("gui render tests", width, height, false, true));
        std::string error;
        ASSERT_TRUE(GLContext::Create(error)) << error;
        ImGui::CreateContext();
        InitImGuiBackend();
        // These tests do not advance the scaled clock, so when a test builds several frames the
        // later ones get their time step from frameTime.
        Time::frameTime = 1.0f / 60.0f;
        Time::totalScaledTime = 1.0;
        // A state of someone else's: a program-less draw with its own texture,
        // blending, scissor box and viewport.
        glGenTextures(1, &foreignTexture);
        // A non-zero name, so that a renderer leaving 0 bound is told apart from one that restores
        // the binding.
        glBindTexture(GL_TEXTURE_2D, foreignTexture);
        glEnable(GL_BLEND);
        // Plain replacement, unlike the alpha blending a GUI needs, so a forgotten restore shows
        // in the comparison.
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_SCISSOR_TEST);
        // An odd box that matches neither the window nor the viewport. The scissor test is off, so
        // the box does not clip the clear below.
        glScissor(3, 4, 50, 60);
        glViewport(0, 0, width, height);
        glEnable(GL_CULL_FACE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // Black is the background that the "nothing drawn here" checks compare against.
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void TearDown() override
    {
        glDeleteTextures(1, &foreignTexture);
        InvalidateImGuiDeviceObjects();
        // The replaced source outlives the GUI context. Passing null brings the built-in one back,
        // so a test that ends early does not hand its broken shader to the next.
        SetImGuiFragmentSource(nullptr);
        ImGui::DestroyContext();
        GLContext::Destroy();
        PlatformWindow::Destroy();
    }

    GLuint foreignTexture = 0;
};
}

TEST_F(GuiRenderTest, AKnownWindowIsDrawnAndTheStateIsLeftAsFound)
{
    KnownWindowFrame("Drawn by the editor's renderer");
    // Taken after the frame is built and compared before the screenshot, so that only the
    // renderer's own GL calls lie between the two snapshots.
    const GlState before = GlState::Read();
    RenderImGuiDrawData(ImGui::GetDrawData());
    ExpectSameState(before, GlState::Read());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GraphicsSystem::SaveScreenshot(Screenshot("gui_known_window.png"));

    const Rgb black{0, 0, 0};
    // With the window at x 100 to 400 and y 120 to 320, (250, 250) is well inside and (250, 125)
    // five pixels below the top edge, while (50, 50) and (450, 250) miss it by 50 pixels or more
    // sideways.
    EXPECT_FALSE(Near(Pixel(250, 250), black)) << "inside the window";
    EXPECT_FALSE(Near(Pixel(250, 125), black)) << "its title bar";
    EXPECT_TRUE(Near(Pixel(50, 50), black)) << "outside it";
    EXPECT_TRUE(Near(Pixel(450, 250), black)) << "outside it";
}

TEST_F(GuiRenderTest, AClientSizeOfZeroDrawsNothingAndChangesNoState)
{
    KnownWindowFrame();
    ImDrawData* data = ImGui::GetDrawData();
    // The size is overwritten after Render, so the lists still hold the window's triangles and the
    // zero size is the only reason not to draw them.
    data->DisplaySize = ImVec2(0.0f, 0.0f);
    const GlState before = GlState::Read();
    RenderImGuiDrawData(data);
    ExpectSameState(before, GlState::Read());
    EXPECT_TRUE(Near(Pixel(250, 250), Rgb{0, 0, 0}));
}

TEST_F(GuiRenderTest, ListsBeyond64KVerticesAndTheResetMarkerAreDrawn)
{
    BeginImGuiFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // Four vertices a rectangle: 17,000 of them pass 65,536 vertices.
    for (int i = 0; i < 17000; ++i)
        list->AddRectFilled(ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f), IM_COL32(0, 0, 255, 255));
    // The marker is a special value and not a function that can be called. The renderer has to
    // recognise it, set up its state again and go on with the commands that follow.
    list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    // These vertices start at 68,000. Where indices are 16 bits wide they are reached only through
    // the command's vertex offset; without it, index 68,000 would wrap to 2,464 and hit one of the
    // tiny blue rectangles.
    list->AddRectFilled(ImVec2(600.0f, 400.0f), ImVec2(640.0f, 440.0f), IM_COL32(255, 0, 0, 255));
    ImGui::Render();
    // Guards the premise: with fewer vertices the test would pass without exercising the offset.
    ASSERT_GT(list->VtxBuffer.Size, 65536);
    RenderImGuiDrawData(ImGui::GetDrawData());
    EXPECT_TRUE(Near(Pixel(620, 420), Rgb{255, 0, 0}));
}

// A fragment shader that fails to compile, or compiles and fails to link, is
// reported by the step that failed, once over frames and rebuilds of the
// objects; meanwhile the GUI draws nothing and leaves the state as found.
TEST_F(GuiRenderTest, ABrokenShaderIsReportedOnceAndNothingIsDrawn)
{
    struct Case
    {
        const char* name;
        const char* source;
        // The text the output must start with; it tells which build step gave up.
        const char* report;
    };
    // The first source uses an undeclared name, which the compiler rejects. The second is valid by
    // itself, and the missing main only comes out when the program is linked.
    const Case cases[] = {
        {"a compile error", "#version 330\nout vec4 Out_Color;\nvoid main() { Out_Color = undeclared; }\n",
         "GUI renderer: the fragment shader failed: "},
        {"a link error, no main", "#version 330\nout vec4 Out_Color;\nvoid paint() { Out_Color = vec4(1.0); }\n",
         "GUI renderer: the program failed: "},
    };
    const std::string prefix = "GUI renderer: ";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Dropping the objects makes the next draw build them from the new source. The order of
        // these two calls does not matter (the end of this test swaps them), as long as both come
        // before that draw.
        InvalidateImGuiDeviceObjects();
        SetImGuiFragmentSource(c.source);
        glClear(GL_COLOR_BUFFER_BIT);
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < 4; ++frame)
        {
            // Half way the objects are made again from the same source.
            if (frame == 2)
                InvalidateImGuiDeviceObjects();
            KnownWindowFrame();
            const GlState before = GlState::Read();
            RenderImGuiDrawData(ImGui::GetDrawData());
            ExpectSameState(before, GlState::Read());
        }
        const std::string output = testing::internal::GetCapturedStdout();
        // The info log after the prefix is the driver's and may span lines.
        EXPECT_EQ(output.rfind(c.report, 0), 0u) << output;
        // Counts the prefix common to both kinds of report, so a second message of either kind is
        // caught. A new source must be reported afresh, since each case expects its own single
        // report.
        std::size_t reports = 0;
        for (std::size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << output;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(Near(Pixel(250, 250), Rgb{0, 0, 0})) << "inside the window";
    }

    // The built-in source given back, the window is drawn again.
    SetImGuiFragmentSource(nullptr);
    // Without this the objects that failed to build would still be in place, and the restored
    // source would have nothing to trigger its use.
    InvalidateImGuiDeviceObjects();
    testing::internal::CaptureStdout();
    KnownWindowFrame();
    RenderImGuiDrawData(ImGui::GetDrawData());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(Near(Pixel(250, 250), Rgb{0, 0, 0}));
}

// ---- The editor on a shipped level, the whole program's services ----

TEST(EditorOnShippedLevel, ShowsTheMenuBarTheToolBarAndTheViewport)
{
    // Without the variable the working directory has to contain Data; the recursive copy below
    // throws if it is not there.
    const char* dataRoot = std::getenv("HV_DATA_DIR");
    const fs::path source = fs::path(dataRoot != nullptr ? dataRoot : fs::current_path().string());
    // The process id keeps test processes running side by side apart; remove_all clears what an
    // earlier process with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("hv-editor-gl-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "home");
    fs::copy(source / "Data", root / "Data", fs::copy_options::recursive);
    const fs::path previous = fs::current_path();
    // Copied into a string at once, because the pointer from getenv may not survive the setenv
    // below.
    const std::string previousHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    // Worked out before HOME is redirected, or the picture would land in the scratch folder and be
    // deleted with it.
    const std::string screenshot = Screenshot("editor_on_entry_level.png");
    fs::current_path(root);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv(EditorSystem::EntryVariable, "1", 1);
    // Relative paths now lead to the scratch copy, so documents cached under the same paths by
    // earlier tests must go.
    FileSystem::ClearDocumentCache();

    // Runs inside the engine's loop: Update picks the level on the third frame, LateUpdate
    // measures on the sixth and ends the run. Results are kept in members, so the expectations can
    // be checked after Run has returned.
    struct Scenario : System
    {
        void Update() override
        {
            ++frame;
            // The way in has opened an empty level; now a shipped one.
            if (frame == 3)
                EditorSystem::Get()->ChooseLevel("EntryLevel.xml");
        }
        void LateUpdate() override
        {
            // Leaves the chosen level three frames to be loaded and drawn before anything is
            // measured.
            if (frame < 6)
                return;
            EditorSystem* editor = EditorSystem::Get();
            // An item that was not drawn gives null. An empty DrawnItem takes its place, so a
            // missing button fails an expectation after the run instead of crashing inside it.
            play = editor->FindDrawnItem("Play") != nullptr ? *editor->FindDrawnItem("Play")
                                                            : EditorSystem::DrawnItem{};
            locate = editor->FindDrawnItem("Locate") != nullptr ? *editor->FindDrawnItem("Locate")
                                                                : EditorSystem::DrawnItem{};
            barHeight = editor->menuBarHeight;
            GraphicsSystem::SaveScreenshot(path);
            // Two pixels in from the corner, to hit the button's fill and not its edge or its
            // label.
            playPixel = Pixel(static_cast<int>(play.minX) + 2, static_cast<int>(play.minY) + 2);
            // Six pixels right of the last button looked up, at half the bar's height, where the
            // plain bar background is expected.
            barPixel = Pixel(static_cast<int>(locate.maxX) + 6, static_cast<int>(barHeight / 2.0f));
            // Samples every 20 pixels, keeping 40 clear of the bar and the window's edges: 60
            // columns, x 40 to 1220. The tight tolerance of 2 lets very dark colours count as lit
            // too.
            for (int y = static_cast<int>(barHeight) + 40; y < height - 40; y += 20)
                for (int x = 40; x < width - 40; x += 20)
                    if (!Near(Pixel(x, y), Rgb{0, 0, 0}, 2))
                        ++litBelowBar;
            Engine::Get()->running = false;
        }
        int frame = 0;
        std::string path;
        EditorSystem::DrawnItem play{}, locate{};
        float barHeight = 0.0f;
        Rgb playPixel{}, barPixel{};
        int litBelowBar = 0;
    };

    testing::internal::CaptureStdout();
    ASSERT_TRUE(WindowSystem::CreateMainWindow());
    {
        // The block ends the engine's life before PlatformWindow::Destroy below, so the systems
        // shut down while the window still exists. The scenario pointer is used only within it.
        Engine engine;
        AddProgramServices(engine);
        Scenario* scenario = engine.AddSystem<Scenario>();
        scenario->path = screenshot;
        ASSERT_TRUE(engine.Initialize());
        // Switched on before the first frame, since the scenario looks items up by label once they
        // have been drawn.
        EditorSystem::Get()->recordItems = true;
        WindowSystem::DisplayWindow();
        // A fixed step makes the six frames independent of the machine's speed. It is set back to
        // 0 after the run, because the setting is static and would reach later tests.
        TimeSystem::SetFixedFrameTime(1.0f / 60.0f);
        engine.Run();
        TimeSystem::SetFixedFrameTime(0.0f);

        EXPECT_TRUE(EditorSystem::Get()->IsEditing());
        EXPECT_EQ(EditorSystem::Get()->currentLevelName, "EntryLevel");
        EXPECT_GT(scenario->barHeight, 10.0f);
        EXPECT_GT(scenario->play.maxX, scenario->play.minX) << "no Play button drawn";
        // Dark theme: the bar is 0.15 grey, a button 40 % of its blue-grey over it.
        EXPECT_TRUE(Near(scenario->barPixel, Rgb{38, 38, 38}))
            << scenario->barPixel[0] << " " << scenario->barPixel[1] << " " << scenario->barPixel[2];
        // Over the bar's 38.25, a 40 % layer leaves 0.6 x 38.25 = 23 in each channel; the button's
        // own colour adds about 19, 49 and 61.
        EXPECT_TRUE(Near(scenario->playPixel, Rgb{42, 72, 84}))
            << scenario->playPixel[0] << " " << scenario->playPixel[1] << " " << scenario->playPixel[2];
        EXPECT_GT(scenario->litBelowBar, 100) << "the editor view shows nothing";
    }
    testing::internal::GetCapturedStdout();
    PlatformWindow::Destroy();
    unsetenv(EditorSystem::EntryVariable);
    // Documents cached from the scratch copy must not answer for the same relative paths later on.
    FileSystem::ClearDocumentCache();
    // The working directory is moved back before the folder it pointed to is removed.
    fs::current_path(previous);
    setenv("HOME", previousHome.c_str(), 1);
    fs::remove_all(root);
}
