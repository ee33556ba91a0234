#pragma once
// One hidden window and GL context for the whole test binary, a fresh
// GraphicsSystem per test, pixel read-back and fixture pictures written to a
// temporary folder.
#include "engine/DebugExcept.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "platform/FileSystem.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image_write.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gfxtest
{
constexpr int testWindowWidth = 320;
constexpr int testWindowHeight = 180;

inline bool EnsureContext()
{
    static bool ready = [] {
        if (!PlatformWindow::Create("graphics tests", testWindowWidth, testWindowHeight, false, true))
            return false;
        std::string error;
        return GLContext::Create(error);
    }();
    return ready;
}

// A GUI context for drawing editor panels without a GUI back end: no
// settings file, a fixed frame time and a built font atlas.
inline void CreateGuiContext()
{
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->Build();
}

using Rgba = std::array<int, 4>;

// A pixel of the back buffer, x from the left and y from the top of the window.
inline Rgba ReadPixel(int x, int yFromTop)
{
    int w = 0;
    int h = 0;
    GraphicsSystem::GetClientSize(w, h);
    unsigned char p[4] = {};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, h - 1 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

// The whole back buffer, bottom row first, four bytes a pixel.
inline std::vector<unsigned char> ReadWholeBuffer()
{
    int w = 0;
    int h = 0;
    GraphicsSystem::GetClientSize(w, h);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

inline bool Near(const Rgba& a, const Rgba& b, int tolerance = 4)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

inline std::string Describe(const Rgba& c)
{
    std::string text(1, '(');
    for (std::size_t i = 0; i < 4; ++i)
        text.append(std::to_string(c[i])).append(i < 3 ? ", " : ")");
    return text;
}

#define EXPECT_PIXEL(x, y, expected)                                                                               \
    do                                                                                                             \
    {                                                                                                              \
        const gfxtest::Rgba seen_ = gfxtest::ReadPixel((x), (y));                                                  \
        EXPECT_TRUE(gfxtest::Near(seen_, (expected)))                                                              \
            << "pixel (" << (x) << ", " << (y) << ") is " << gfxtest::Describe(seen_) << ", expected "             \
            << gfxtest::Describe(expected);                                                                        \
    } while (0)

const Rgba black{0, 0, 0, 255};
const Rgba white{255, 255, 255, 255};
const Rgba red{255, 0, 0, 255};
const Rgba green{0, 255, 0, 255};
const Rgba blue{0, 0, 255, 255};
const Rgba yellow{255, 255, 0, 255};

// Writes a picture of blocks: colours[row][column], each block blockSize
// pixels square, first row at the top.
inline void WriteBlocks(const std::string& path, const std::vector<std::vector<Rgba>>& colours, int blockSize,
                        int channels = 4)
{
    const int rows = static_cast<int>(colours.size());
    const int columns = static_cast<int>(colours.front().size());
    const int w = columns * blockSize;
    const int h = rows * blockSize;
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h * channels));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const Rgba& c = colours[static_cast<std::size_t>(y / blockSize)][static_cast<std::size_t>(x / blockSize)];
            for (int k = 0; k < channels; ++k)
                pixels[static_cast<std::size_t>((y * w + x) * channels + k)] = static_cast<unsigned char>(c[k]);
        }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg")
        stbi_write_jpg(path.c_str(), w, h, channels, pixels.data(), 100);
    else
        stbi_write_png(path.c_str(), w, h, channels, pixels.data(), w * channels);
}

// A fresh graphics service on the shared context, the sprite time frozen
// unless a test advances it, and a temporary folder for pictures.
class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureContext()) << "no offscreen GL context";
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        Time::timeScale = 1.0f;
        Time::scaledFrameTime = 0.0f;
        Time::frameTime = 0.0f;
        folder = std::filesystem::temp_directory_path() /
                 ("hv_graphics_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }

    void TearDown() override
    {
        objects.clear();
        graphics.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    GameObject* MakeObject(const std::string& name, Vector2 position = {0.0f, 0.0f})
    {
        objects.push_back(std::make_unique<GameObject>(name));
        GameObject* object = objects.back().get();
        object->transform.SetLocalPosition(position);
        return object;
    }

    std::string Picture(const std::string& name) const { return (folder / name).string(); }

    // One frame of the world and UI lists over black, without the background.
    void DrawLists()
    {
        graphics->BeginFrame();
        graphics->Update();
    }

    std::unique_ptr<GraphicsSystem> graphics;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::filesystem::path folder;
};
}
