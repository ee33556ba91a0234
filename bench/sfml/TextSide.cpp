// One side of the text comparison alone in its process: 20 texts of 100
// printable characters at 24 px in one or four views of a 1920 x 1080
// window, drawn by our engine or by SFML 2.5's sf::Text, frame after frame.
// bench_TextBench runs it twice a round, once a side, so that neither side
// shares its process, its rasteriser threads or its window's buffers with the
// other (bench_DrawingOverSfml runs both in one process).
//
//   bench_TextSide ours|sfml VIEWS SFML_DEPTH FRAMES
//
// SFML_DEPTH 0 gives SFML its own default window (no depth or stencil
// buffer), 1 the buffers our window has. Prints one line, "text-side" and
// the median frame (clear to the end of the swap) and median drawing time
// (clear to glFinish) in milliseconds, before anything the engine's pools
// print at exit.
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <SFML/Graphics.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int Width = 1920;
constexpr int Height = 1080;
constexpr int TextCount = 20;
constexpr int TextLength = 100;
constexpr int TextPixels = 24;
constexpr int WarmUpFrames = 5;
const sf::Color Clear(77, 77, 77);
// Our blending on colour and alpha alike.
const sf::BlendMode SameBlend(sf::BlendMode::SrcAlpha, sf::BlendMode::OneMinusSrcAlpha);

using Clock = std::chrono::steady_clock;

// The same texts as bench_DrawingOverSfml's: printable characters from one generator.
std::vector<std::string> MakeTexts()
{
    std::uint32_t s = 12345u;
    std::vector<std::string> texts;
    for (int i = 0; i < TextCount; ++i)
    {
        std::string text;
        for (int k = 0; k < TextLength; ++k)
        {
            s = s * 1664525u + 1013904223u;
            const float u = static_cast<float>(s >> 8) / 16777216.0f;
            text.push_back(static_cast<char>(32 + static_cast<int>(u * 95)));
        }
        texts.push_back(text);
    }
    return texts;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Timings
{
    std::vector<double> frames;
    std::vector<double> drawn;
};

int RunOurs(int views, int frames, Timings& times)
{
    // On the X server SFML draws to, whatever driver the caller's own context used.
    if (std::getenv("DISPLAY") != nullptr)
        setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    if (!PlatformWindow::Create("ours", Width, Height, false, false) || !GLContext::Create(error))
        return 1;
    {
        auto graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        graphics->views.SetSplitScreen(views);
        auto fonts = std::make_unique<FontSystem>();
        fonts->Initialize();
        fonts->Update();
        const std::vector<std::string> texts = MakeTexts();
        std::vector<std::unique_ptr<GameObject>> objects;
        for (int i = 0; i < TextCount; ++i)
        {
            objects.push_back(std::make_unique<GameObject>("text"));
            GameObject* object = objects.back().get();
            // As in bench_DrawingOverSfml: the same lines where SFML puts them,
            // half the size because text that follows its object is drawn at
            // twice its size in a view at full scale.
            const float top = 40.0f + 50.0f * static_cast<float>(i);
            object->transform.SetLocalPosition({(60.0f - Width / 2.0f) / 100.0f,
                                                (Height / 2.0f - top - 0.75f * TextPixels) / 100.0f +
                                                    TextPixels / 400.0f});
            auto* text = object->AddComponent<TextRenderer>();
            text->fontSize = TextPixels / 2.0f;
            std::fill(text->fontColour, text->fontColour + 4, 1.0f);
            text->SetText(texts[static_cast<std::size_t>(i)]);
        }
        for (int f = 0; f < WarmUpFrames + frames; ++f)
        {
            const auto start = Clock::now();
            glClearColor(Clear.r / 255.0f, Clear.g / 255.0f, Clear.b / 255.0f, 1.0f);
            graphics->BeginFrame();
            graphics->Update();
            glFinish();
            const auto drawn = Clock::now();
            graphics->SwapBuffers();
            const auto end = Clock::now();
            if (f < WarmUpFrames)
                continue;
            times.frames.push_back(Milliseconds(end - start));
            times.drawn.push_back(Milliseconds(drawn - start));
        }
        objects.clear();
        fonts.reset();
        graphics.reset();
    }
    GLContext::Destroy();
    PlatformWindow::Destroy();
    return 0;
}

int RunSfml(int views, bool depth, int frames, Timings& times)
{
    if (std::getenv("DISPLAY") == nullptr)
        return 1;
    sf::RenderWindow window(sf::VideoMode(Width, Height), "SFML", sf::Style::Titlebar | sf::Style::Close,
                            sf::ContextSettings(depth ? 24 : 0, depth ? 8 : 0));
    window.setPosition({0, 0});
    window.setVerticalSyncEnabled(false);
    sf::Font font;
    if (!font.loadFromFile(DataFolder + "Fonts/BerlinSans.ttf"))
        return 1;
    std::vector<sf::View> viewList;
    const sf::Vector2f centre(Width / 2.0f, Height / 2.0f);
    if (views == 1)
        viewList.emplace_back(centre, sf::Vector2f(Width, Height));
    else
        for (int i = 0; i < 4; ++i)
        {
            sf::View view(centre, sf::Vector2f(Width, Height));
            view.setViewport(
                sf::FloatRect(0.5f * static_cast<float>(i % 2), 0.5f * static_cast<float>(i / 2), 0.5f, 0.5f));
            viewList.push_back(view);
        }
    const std::vector<std::string> strings = MakeTexts();
    std::vector<sf::Text> texts;
    for (int i = 0; i < TextCount; ++i)
    {
        sf::Text text(strings[static_cast<std::size_t>(i)], font, TextPixels);
        text.setFillColor(sf::Color::White);
        text.setPosition(60.0f, 40.0f + 50.0f * static_cast<float>(i));
        texts.push_back(text);
    }
    window.setActive(true);
    for (int f = 0; f < WarmUpFrames + frames; ++f)
    {
        const auto start = Clock::now();
        window.clear(Clear);
        for (const sf::View& view : viewList)
        {
            window.setView(view);
            for (const sf::Text& text : texts)
                window.draw(text, SameBlend);
        }
        glFinish();
        const auto drawn = Clock::now();
        window.display();
        const auto end = Clock::now();
        if (f < WarmUpFrames)
            continue;
        times.frames.push_back(Milliseconds(end - start));
        times.drawn.push_back(Milliseconds(drawn - start));
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: %s ours|sfml VIEWS SFML_DEPTH FRAMES\n", argv[0]);
        return 2;
    }
    const std::string side = argv[1];
    const int views = std::atoi(argv[2]) == 4 ? 4 : 1;
    const bool depth = std::atoi(argv[3]) != 0;
    const int frames = std::max(1, std::atoi(argv[4]));
    Timings times;
    const int status = side == "sfml" ? RunSfml(views, depth, frames, times) : RunOurs(views, frames, times);
    if (status != 0)
    {
        std::fprintf(stderr, "%s: could not open the %s window (needs an X display and Data/)\n", argv[0],
                     side.c_str());
        return status;
    }
    std::printf("text-side %.4f %.4f\n", Median(times.frames), Median(times.drawn));
    std::fflush(stdout);
    return 0;
}
