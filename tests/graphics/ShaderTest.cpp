// Building the main and other shaders, and the fatal errors of each failure.
#include "GraphicsTestSupport.h"

#include <fstream>

using namespace gfxtest;

namespace
{
// Turns the outcome of a Shader build into a text to compare. Only DebugExcept is caught, so an
// exception of another type leaves the helper and fails the calling test. A build that throws
// nothing reaches the return at the end.
std::string FatalText(const std::string& vertex, const std::string& fragment)
{
    try
    {
        Shader shader(vertex, fragment);
    }
    catch (const DebugExcept& e)
    {
        return e.what();
    }
    return "";
}

void Write(const std::string& path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
}

// Smallest pair that compiles and links. It has no uniforms, so it serves for building and loading
// but not for location checks.
const char* const vertexOk = "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
const char* const fragmentOk = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n";
}

TEST_F(GraphicsTest, ShaderFailuresAreFatalWithTheirOwnText)
{
    // The two "missing" paths in the table below are never written, which is what makes the read
    // fail.
    const std::string vs = Picture("ok.vs"), fs = Picture("ok.fs"), broken = Picture("broken.fs");
    const std::string unlinked = Picture("unlinked.vs");
    Write(vs, vertexOk);
    Write(fs, fragmentOk);
    Write(broken, "#version 330 core\nvoid main() { this is not glsl }\n");
    // A vertex shader without main compiles but cannot be linked.
    Write(unlinked, "#version 330 core\nvoid helper() {}\n");
    struct Case
    {
        std::string vertex, fragment, message;
    };
    // Each row pairs one bad file with a good one, so the message can only come from the bad one.
    // The broken file stands once in each position with the same text, which shows that the
    // message follows the stage and not the file.
    const Case cases[] = {
        {vs, Picture("missing.fs"), "Failed to read shader file"},
        {Picture("missing.vs"), fs, "Failed to read shader file"},
        {broken, fs, "Vertex shader failed to compile. More information in the log file."},
        {vs, broken, "Fragment shader failed to compile. More information in the log file."},
        {unlinked, fs, "Shader program linking failed. More information in the log file."},
    };
    for (const Case& c : cases)
    {
        ::testing::internal::CaptureStdout();
        const std::string text = FatalText(c.vertex, c.fragment);
        ::testing::internal::GetCapturedStdout();
        // A substring search, because the exception's text may hold more than the message.
        EXPECT_NE(text.find(c.message), std::string::npos) << c.vertex << " + " << c.fragment << ": " << text;
    }
    ::testing::internal::CaptureStdout();
    // The counter-check: the same good files build together, so the failures above come from their
    // partners.
    EXPECT_EQ(FatalText(vs, fs), "");
    ::testing::internal::GetCapturedStdout();
}

TEST_F(GraphicsTest, MainShaderLooksItsUniformsUpOnce)
{
    Shader* main = graphics->MainShader();
    ASSERT_NE(main, nullptr);
    const Shader::Uniforms& u = main->MainUniforms();
    // The GL gives -1 for a name that is no active uniform, so a location of 0 or more shows that
    // the linked program really uses it.
    for (int location : {u.projection, u.colorSwitch, u.uv, u.vertexSwitch, u.tex})
        EXPECT_GE(location, 0);
    EXPECT_EQ(main->Location("projection"), u.projection);
    EXPECT_EQ(main->Location("noSuchUniform"), -1);
    // LoadShader appends and returns the new index.
    Write(Picture("a.vs"), vertexOk);
    Write(Picture("a.fs"), fragmentOk);
    // DataFolder is shared by the whole program. It points at the test's folder only while
    // LoadShader runs and is put back before the expectations.
    const std::string saved = DataFolder;
    DataFolder = folder.string() + "/";
    std::filesystem::create_directories(folder / "Shaders");
    std::filesystem::copy_file(Picture("a.vs"), folder / "Shaders" / "a.vs");
    std::filesystem::copy_file(Picture("a.fs"), folder / "Shaders" / "a.fs");
    ::testing::internal::CaptureStdout();
    const int index = graphics->LoadShader("a.vs", "a.fs");
    ::testing::internal::GetCapturedStdout();
    DataFolder = saved;
    // The main shader already holds index 0, so the first one appended gets 1.
    EXPECT_EQ(index, 1);
    EXPECT_NE(graphics->GetShader(index).program, 0u);
}

namespace
{
int uniformLookups = 0;
PFNGLGETUNIFORMLOCATIONPROC realGetUniformLocation = nullptr;
// Counts and passes the call on, so callers still get true locations. GLAPIENTRY keeps the calling
// convention that the GL function pointer type demands.
GLint GLAPIENTRY CountingGetUniformLocation(GLuint program, const GLchar* name)
{
    ++uniformLookups;
    return realGetUniformLocation(program, name);
}
}

// Drawing asks the GL for no uniform location: they were looked up when the
// program was linked.
TEST_F(GraphicsTest, DrawingLooksUpNoUniformLocations)
{
    for (int i = 0; i < 20; ++i)
    {
        GameObject* object = MakeObject("sprite " + std::to_string(i));
        object->AddComponent<SpriteRenderer>();
        MakeObject("ui " + std::to_string(i))->AddComponent<UIRenderer>();
    }
    graphics->views.SetSplitScreen(4);
    // GLEW's glGetUniformLocation is a macro for the pointer __glewGetUniformLocation, so
    // replacing that pointer catches each call made through GLEW. The real one must be saved
    // first, or the counting function would end up calling itself.
    realGetUniformLocation = glGetUniformLocation;
    __glewGetUniformLocation = CountingGetUniformLocation;
    uniformLookups = 0;
    const std::uint64_t before = GraphicsSystem::drawCalls;
    graphics->BeginFrame();
    graphics->EarlyUpdate();
    graphics->Update();
    __glewGetUniformLocation = realGetUniformLocation;
    EXPECT_EQ(uniformLookups, 0);
    // The 20 world sprites draw once in each of 4 views and the 20 UI renderers at least once: 80
    // + 20 = 100 calls. Without this check, a frame that drew nothing would also pass with zero
    // lookups.
    EXPECT_GE(GraphicsSystem::drawCalls - before, 20u * 4u + 20u);
}

TEST_F(GraphicsTest, QuadShowsTheWholeTextureUprightWithPlainUniforms)
{
    // 2 x 2 blocks: red green on the top row, blue yellow below.
    WriteBlocks(Picture("quad.png"), {{red, green}, {blue, yellow}}, 32);
    GameObject* object = MakeObject("quad");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetTexture(false, true, Picture("quad.png"), 1, 1);
    object->transform.SetLocalScale({15.0f, 15.0f}); // 64 * 15 = 960 pixels: half the window
    DrawLists();
    // The 1920 pixel wide view shows on a 320 pixel window, so 960 pixels cover 160: x 80 to 240
    // and y 10 to 170 around (160, 90). Each probe lies in the middle of one block.
    EXPECT_PIXEL(120, 60, red);
    EXPECT_PIXEL(200, 60, green);
    EXPECT_PIXEL(120, 120, blue);
    EXPECT_PIXEL(200, 120, yellow);
}

TEST(ShaderWithoutContext, GlewDies)
{
    ASSERT_TRUE(EnsureContext());
    // The context is shared by the tests, so it is taken away only for this build and made again
    // at the end for those that follow.
    GLContext::Destroy();
    try
    {
        Shader shader("Data/Shaders/mainVertexShader.vs", "Data/Shaders/mainFragmentShader.fs");
        ADD_FAILURE() << "a shader was built without a context";
    }
    catch (const DebugExcept& e)
    {
        EXPECT_NE(std::string(e.what()).find("Glew died"), std::string::npos);
    }
    std::string error;
    ASSERT_TRUE(GLContext::Create(error)) << error;
}

// Without a window the context cannot be made, and the fatal error says so
// instead of a later "Glew died".
TEST(ShaderWithoutContext, ContextFailureNamesItsCause)
{
    ASSERT_TRUE(EnsureContext());
    GLContext::Destroy();
    PlatformWindow::Destroy();
    {
        // The inner block ends the service's life before the window and the context are made
        // again.
        GraphicsSystem graphics;
        try
        {
            graphics.Initialize();
            ADD_FAILURE() << "initialized without a window";
        }
        catch (const DebugExcept& e)
        {
            EXPECT_NE(std::string(e.what()).find("Could not create the OpenGL context: no game window"),
                      std::string::npos)
                << e.what();
        }
    }
    std::string error;
    // The window comes first, because the context cannot be created without one.
    ASSERT_TRUE(PlatformWindow::Create("graphics tests", testWindowWidth, testWindowHeight, false, true));
    ASSERT_TRUE(GLContext::Create(error)) << error;
}
